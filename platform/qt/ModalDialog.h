#pragma once
// A small modal dialog built from a template (no Qt in this header), in the
// manner of the framework's dialogs: its data exchange runs when it opens
// (showing the values) and at OK (saving them, each checked; a failed check
// stores none of them and keeps the dialog open), handlers react to the user's clicks and typing, and
// Cancel, Esc or the close button end it without saving.
//
// Tests drive dialogs through a ScopedModalDriver instead of the event loop.

#include "platform/core/DialogTemplate.h"
#include "platform/core/DrawingContext.h"
#include "platform/qt/ControlHost.h"
#include "platform/qt/ModalRun.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace platform {

class DataExchange;

// How a label's text looks when it must stand out (a verdict): a font by
// family and cell height in pixels, bold or not, and a colour of its own;
// its background stays the dialog's.
struct TextStyle {
    std::string family = "Arial";
    int pixelHeight = 0;  // 0: the dialog's size
    bool bold = false;
    std::optional<Rgb> color;
};

class ModalDialog : public ControlHost {
public:
    enum class Result { Ok = kIdOk, Cancel = kIdCancel };

    explicit ModalDialog(const DialogTemplate& tmpl);
    ~ModalDialog() override;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // The dialog's data exchange.
    void setExchange(std::function<void(DataExchange&)> exchange) { m_exchange = std::move(exchange); }
    // Runs once the opening exchange has shown the values.
    void setInit(std::function<void()> init) { m_init = std::move(init); }
    // What the user's click on a button or check box does. For OK the handler
    // replaces the default, which saves and ends the dialog when that passes
    // (OnOK); for Cancel it runs before the dialog ends.
    void onClicked(int id, std::function<void()> handler);
    // What the user's typing in an edit does.
    void onTextChanged(int id, std::function<void()> handler);
    // Asked before Cancel, Esc or the close button end the dialog; while it
    // answers false the dialog stays open (a measurement it started runs).
    void setCancelGuard(std::function<bool()> mayCancel);

    // Runs the exchange; false when a saved value failed its check.
    bool UpdateData(bool save);
    // The default OK: save, and end the dialog as OK when that passed.
    bool OnOK();
    void EndDialog(Result result);

    // Runs the dialog; Cancel when it could not be shown.
    Result DoModal();

    bool hasControl(int id) const override;
    void setText(int id, std::string_view text) override;
    std::string text(int id) const override;
    void setCheck(int id, bool checked) override;
    bool isChecked(int id) const override;
    void setFocus(int id) override;
    void selectAllText(int id) override;
    bool isEnabled(int id) const;
    void enable(int id, bool enabled);
    void setTextStyle(int id, const TextStyle& style);

    QWidget* qtControl(int id) const;
    QWidget* qtDialog() const;
    int TemplateId() const { return m_templateId; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_templateId;
    std::function<void(DataExchange&)> m_exchange;
    std::function<void()> m_init;
};

// Acts on an open dialog in place of the user: gets it built and initialised,
// and clicks and types into it; a dialog it leaves open is cancelled.
using ScopedModalDriver = ScopedDriver<ModalDialog>;

}  // namespace platform
