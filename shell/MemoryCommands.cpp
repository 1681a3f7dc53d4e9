/*
 * Menu commands for the Workbench (record 0) and memories 1 to 20 of the RTA and impedance
 * displays, each bound to the document with an update handler. The current display mode decides,
 * through kindOfMode and withRecord, whether a command works on the document's m_rta or m_z
 * records. In any other mode the record helpers touch nothing. Every command that changes what is
 * drawn invalidates the view, and all but SaveToMemory also set the warm-up count to kNoWarmup.
 */
#include "shell/MemoryCommands.h"

#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "resources/Resources.h"
#include "state/AppState.h"
#include "view/AppView.h"

#include <string>

namespace shell {
namespace {

// Which record array the current display works on; None means the display has no Workbench or
// memories here.
enum class Kind { None, Rta, Impedance };

// Display modes 3 and 7 use the RTA records and mode 4 the impedance records. Every other mode
// gives None, which turns the record helpers into no-ops.
Kind kindOfMode(const CAppDoc& doc) {
    switch (doc.m_pApp->m_displayMode) {
    case 3:
    case 7: return Kind::Rta;
    case 4: return Kind::Impedance;
    default: return Kind::None;
    }
}

// Runs `action` on record `slot` of the current mode's kind; nothing in the
// oscilloscope and FFT displays.
template <class Action>
void withRecord(CAppDoc& doc, int slot, Action&& action) {
    // The slot indexes the array directly, with 0 the Workbench and 1 to 20 the memories; no range
    // check is made here.
    switch (kindOfMode(doc)) {
    case Kind::Rta: action(doc.m_rta[static_cast<std::size_t>(slot)]); break;
    case Kind::Impedance: action(doc.m_z[static_cast<std::size_t>(slot)]); break;
    case Kind::None: break;
    }
}

bool hasData(CAppDoc& doc, int slot) {
    bool result = false;
    // In a None display no record is read, so the result stays false and the item is disabled.
    withRecord(doc, slot, [&](auto& record) { result = record.m_hasData != 0; });
    return result;
}

bool isShown(CAppDoc& doc, int slot) {
    bool result = false;
    // Any nonzero flag counts as shown here, unlike isMemoryShown.
    withRecord(doc, slot, [&](auto& record) { result = record.m_visible != 0; });
    return result;
}

// A memory counts as shown only with its flag exactly 1, as its toggle sees it.
bool isMemoryShown(CAppDoc& doc, int slot) {
    bool result = false;
    withRecord(doc, slot, [&](auto& record) { result = record.m_visible == 1; });
    return result;
}

void redrawAtOnce(CAppDoc& doc) {
    // The warm-up count is set to kNoWarmup before the view is invalidated, the same pair the
    // toggles use.
    doc.Context().setWarmupCount(CAppView::kNoWarmup);
    doc.Context().invalidateView();
}

bool inputRunning(const CAppDoc& doc) { return doc.m_pApp->m_inputRunning != 0; }

}  // namespace

void SaveToMemory(CAppDoc& doc, int memory) {
    // The Workbench is copied into the memory without making it visible. A None display copies
    // nothing but still invalidates the view.
    withRecord(doc, memory, [](auto& record) { record.CopyFromWorkbench(); });
    doc.Context().invalidateView();
}

void ShowWorkbench(CAppDoc& doc) {
    bool hidden = false;
    withRecord(doc, 0, [&](auto& workbench) {
        // hidden is true when the Workbench was shown before this call, so this call hides it. In
        // a None display it stays false and no flag changes.
        hidden = workbench.m_visible != 0;
        workbench.m_visible = hidden ? 0 : 1;
    });
    if (kindOfMode(doc) == Kind::None) return;
    doc.Context().invalidateView();
    // Hiding keeps what was typed in the notes bar with the Workbench.
    if (hidden) doc.Context().takeNotesBarText();
    doc.Context().setWarmupCount(CAppView::kNoWarmup);
}

void ShowMemory(CAppDoc& doc, int memory) {
    if (kindOfMode(doc) == Kind::None) return;
    withRecord(doc, memory, [](auto& record) {
        // Only exactly 1 counts as shown; any other value shows the memory.
        if (record.m_visible == 1) {
            record.m_visible = 0;
        } else {
            record.m_visible = 1;
            // Showing a memory also copies it into the Workbench, replacing what the Workbench
            // held; hiding leaves the Workbench as it is.
            record.CopyToWorkbench();
        }
    });
    doc.Context().invalidateView();
    doc.Context().setWarmupCount(CAppView::kNoWarmup);
}

void ClearWorkbench(CAppDoc& doc) {
    if (kindOfMode(doc) == Kind::None) return;
    withRecord(doc, 0, [](auto& workbench) { workbench.Clear(); });
    redrawAtOnce(doc);
}

void ClearMemory(CAppDoc& doc, int memory) {
    // The question is asked before the display check, so Cancel returns with nothing changed in
    // any display.
    if (platform::showMessage("Permanently Delete the Contents of this Memory?", platform::MsgButtons::OkCancel,
                              platform::MsgIcon::Question) != platform::MsgAnswer::Ok)
        return;
    if (kindOfMode(doc) == Kind::None) return;
    withRecord(doc, memory, [](auto& record) { record.Clear(); });
    redrawAtOnce(doc);
}

void HideAllMemories(CAppDoc& doc) {
    switch (kindOfMode(doc)) {
    case Kind::Rta:
        // Only memories 1 to 20 are hidden; the RTA Workbench keeps its visibility.
        for (int slot = 1; slot <= 20; ++slot) doc.m_rta[static_cast<std::size_t>(slot)].m_visible = 0;
        break;
    case Kind::Impedance:
        // The impedance display hides its Workbench too.
        for (int slot = 0; slot <= 20; ++slot) doc.m_z[static_cast<std::size_t>(slot)].m_visible = 0;
        break;
    case Kind::None:
        return;
    }
    redrawAtOnce(doc);
}

// Command ids come from the edition. The handlers keep a raw pointer to doc, so doc must outlive
// these bindings.
void bindMemoryCommands(CAppDoc& doc, resources::Edition edition) {
    using resources::Cmd;
    auto id = [edition](Cmd cmd) { return resources::commandId(edition, cmd); };
    CAppDoc* d = &doc;

    // Saving and hiding all are enabled in every display, only not while the input runs.
    auto enableWhileStopped = [d](platform::CmdUI& ui) { ui.enable(!inputRunning(*d)); };

    doc.onCommand(id(Cmd::ShowWorkbench), [d] { ShowWorkbench(*d); });
    doc.onUpdate(id(Cmd::ShowWorkbench), [d](platform::CmdUI& ui) {
        // The check mark and the Hide/Show label follow the Workbench flag as read at each update.
        const bool shown = isShown(*d, 0);
        ui.enable(hasData(*d, 0) && !inputRunning(*d));
        ui.setCheck(shown);
        ui.setText(shown ? "Hide Workbench Data  Ctrl+W" : "Show Workbench Data   Ctrl+W");
    });
    doc.onCommand(id(Cmd::ClearWorkbench), [d] { ClearWorkbench(*d); });
    doc.onCommand(id(Cmd::HideAllMemories), [d] { HideAllMemories(*d); });
    doc.onUpdate(id(Cmd::HideAllMemories), enableWhileStopped);

    // Each memory n gets three commands: save, show/hide and clear. The show label is built once
    // per n and captured by value.
    for (int n = 1; n <= 20; ++n) {
        doc.onCommand(id(resources::saveToMemory(n)), [d, n] { SaveToMemory(*d, n); });
        doc.onUpdate(id(resources::saveToMemory(n)), enableWhileStopped);

        doc.onCommand(id(resources::showMemory(n)), [d, n] { ShowMemory(*d, n); });
        // For n = 3 the label is "Memory 3   " followed by the edition's key text, and the item
        // then reads "Show Memory 3   ..." or "Hide Memory 3   ...".
        const std::string label = "Memory " + std::to_string(n) + "   " + resources::showMemoryKeyText(edition, n);
        doc.onUpdate(id(resources::showMemory(n)), [d, n, label](platform::CmdUI& ui) {
            const bool shown = isMemoryShown(*d, n);
            ui.enable(hasData(*d, n) && !inputRunning(*d));
            ui.setCheck(shown);
            ui.setText((shown ? "Hide " : "Show ") + label);
        });

        doc.onCommand(id(resources::clearMemory(n)), [d, n] { ClearMemory(*d, n); });
        doc.onUpdate(id(resources::clearMemory(n)),
                     [d, n](platform::CmdUI& ui) { ui.enable(hasData(*d, n) && !inputRunning(*d)); });
    }
}

}  // namespace shell
