#pragma once
// A toolbar of the frame built from a toolbar table (no Qt in this header).
// Its buttons run their commands only while their update handlers enable
// them; updateUi() runs those handlers (the frame calls it when idle).

#include "platform/core/Commands.h"
#include "platform/core/ToolbarTable.h"
#include "platform/qt/MenuBar.h"

#include <memory>

class QToolBar;

namespace platform {

class FrameWindow;

class Toolbar {
public:
    Toolbar(FrameWindow& frame, const CommandRouter& router, const ToolbarTable& table);
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    // Pointing at a button shows its prompt through the sink (the status
    // bar); leaving the toolbar sends an empty prompt.
    void setPrompts(MenuBar::PromptProvider provider, MenuBar::PromptSink sink);

    void setVisible(bool visible);
    bool isVisible() const;

    void updateUi();
    CommandItemState buttonState(CommandId id) const;
    // Clicks the button as the user would; false when it is disabled or missing.
    bool click(CommandId id);

    QToolBar* qtToolBar() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
