#pragma once
// A modal property sheet built from page templates (no Qt in this header), in
// the manner of the framework's, without an Apply button:
// - it opens on its start page; every time a page becomes active its
//   activation handler runs and its exchange shows the values;
// - leaving a page saves its values, each checked: a failed check stores
//   none of them and keeps the page (the check has told the user and put the
//   focus on the box);
// - OK saves the active page the same way, then runs the OK handler of every
//   page that was shown, in page order, and ends the sheet;
// - Cancel, Esc or the close button end it without saving the active page;
//   what leaving another page saved stays saved.
// Writing a control from code never reaches a page's change handlers.
//
// Tests drive sheets through a ScopedPropertySheetDriver instead of the event loop.

#include "platform/core/DialogTemplate.h"
#include "platform/qt/ControlHost.h"
#include "platform/qt/ModalRun.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

class PropertySheet;

class PropertyPage : public ControlHost {
public:
    ~PropertyPage() override;
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;

    void setExchange(std::function<void(DataExchange&)> exchange) { m_exchange = std::move(exchange); }
    // Runs each time the page becomes active, before its values are shown.
    void onActivate(std::function<void()> handler) { m_onActivate = std::move(handler); }
    // Runs at OK when the page was shown.
    void onOK(std::function<void()> handler) { m_onOK = std::move(handler); }
    // What the user's typing in an edit does.
    void onTextChanged(int id, std::function<void()> handler);

    // Runs the exchange; false when a saved value failed its check.
    bool UpdateData(bool save);
    bool WasShown() const { return m_shown; }

    bool hasControl(int id) const override;
    void setText(int id, std::string_view text) override;
    std::string text(int id) const override;
    void setCheck(int id, bool checked) override;
    bool isChecked(int id) const override;
    void setFocus(int id) override;
    void selectAllText(int id) override;
    QWidget* qtControl(int id) const;

private:
    friend class PropertySheet;
    struct Impl;
    PropertyPage(const DialogTemplate& tmpl, QWidget* parent);

    std::unique_ptr<Impl> m_impl;
    std::function<void(DataExchange&)> m_exchange;
    std::function<void()> m_onActivate, m_onOK;
    bool m_shown = false;
};

class PropertySheet {
public:
    enum class Result { Ok = kIdOk, Cancel = kIdCancel };

    explicit PropertySheet(const PropertySheetTemplate& tmpl);
    ~PropertySheet();
    PropertySheet(const PropertySheet&) = delete;
    PropertySheet& operator=(const PropertySheet&) = delete;

    int PageCount() const { return static_cast<int>(m_pages.size()); }
    PropertyPage& Page(int index) { return *m_pages.at(static_cast<std::size_t>(index)); }
    // The page the sheet opens on; an index out of range opens the first.
    void SetStartPage(int index) { m_startPage = index; }
    int ActivePage() const { return m_active; }

    // Runs the sheet; Cancel when it could not be shown.
    Result DoModal();

    QWidget* qtDialog() const;
    // The tab bar, whose current index the user's clicks set.
    QWidget* qtTabBar() const;
    QWidget* qtButton(int id) const;  // kIdOk or kIdCancel

private:
    struct Impl;
    void Activate(int index);
    // The user chose another tab: the active page saves first, or stays.
    void TabChosen(int index);
    void OnOK();

    // The pages go after the window that holds their widgets.
    std::vector<std::unique_ptr<PropertyPage>> m_pages;
    std::unique_ptr<Impl> m_impl;
    int m_startPage = 0;
    int m_active = -1;
};

// Acts on an open sheet in place of the user: gets it built and showing its
// start page, and switches tabs, types and clicks in it; a sheet it leaves
// open is cancelled.
using ScopedPropertySheetDriver = ScopedDriver<PropertySheet>;

}  // namespace platform
