#pragma once
// A dialog bar: a dockable panel of controls built from a template (no Qt in
// this header). Code sets and reads the controls by id; the user's actions
// reach the owner as notices. Setting a value from code never produces a
// notice: only the user's typing, choosing, clicking and stepping do.
// Operations on an id the template lacks do nothing (read: empty, -1, false).

#include "platform/core/Commands.h"
#include "platform/core/DialogBarTemplate.h"
#include "platform/qt/ControlHost.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QDockWidget;
class QWidget;

namespace platform {

class FrameWindow;

class DialogBar : public ControlHost {
public:
    using NoticeHandler = std::function<void(const ControlNotice&)>;

    // Buttons that carry command ids run them through `router` while enabled.
    DialogBar(FrameWindow& frame, const CommandRouter& router, const DialogBarTemplate& tmpl);
    ~DialogBar() override;
    DialogBar(const DialogBar&) = delete;
    DialogBar& operator=(const DialogBar&) = delete;

    void setNoticeHandler(NoticeHandler handler);
    // Runs when the user closes the floating bar with its own close button.
    void setUserCloseHook(std::function<void()> hook);

    // Whether the bar has a close button when it floats.
    void setClosable(bool closable);

    // Shown or hidden within the frame (whether or not the frame is on screen).
    void setVisible(bool visible);
    bool isVisible() const;

    bool hasControl(int id) const override;
    void setText(int id, std::string_view text) override;
    std::string text(int id) const override;
    void setCheck(int id, bool checked) override;
    bool isChecked(int id) const override;
    void setItems(int id, const std::vector<std::string>& items);
    void select(int id, int index);  // -1: no selection
    int selection(int id) const;
    void setSliderRange(int id, int minimum, int maximum);
    void setSliderPosition(int id, int position);
    int sliderPosition(int id) const;
    void setLampLit(int id, bool lit);
    void enable(int id, bool enabled);
    bool isEnabled(int id) const;
    void setFocus(int id) override;
    void selectAllText(int id) override;
    // The id of the bar's control that has the keyboard focus, or 0.
    int focusedControl() const;
    void editAction(int id, EditAction action);

    // Runs the update handlers of the controls that carry command ids.
    void updateUi();

    QDockWidget* qtDock() const;
    QWidget* qtControl(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
