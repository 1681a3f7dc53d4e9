/*
 * Each command picks the record array from the display mode and acts through WithRecord on slot 0,
 * the Workbench, or on a memory slot, so one generic lambda serves RTA and impedance records
 * alike. Data changes (save, clear) run inside the document's RunEdit, naming the slots they
 * touch, while visibility changes write the flags directly. Afterwards the view is invalidated.
 * Every command but Save to Memory also has the view skip its warm-up where something changed. The
 * update handlers bound here read the same flags and disable their items while the input runs.
 */
#include "shell/commands/MemoryCommands.h"

#include "memories/AppDoc.h"
#include "platform/core/MessageService.h"
#include "resources/Resources.h"
#include "state/AppState.h"
#include "view/AppView.h"

#include <string>

namespace shell {
namespace {

// Which record array a display mode works on; None stands for the displays where WithRecord
// touches no record.
enum class Kind { None, Rta, Impedance };

Kind KindOfMode(const CAppDoc& doc) {
    switch (doc.m_pApp->m_displayMode) {
        case kRtaDisplay:
        case kArraySimDisplay:
            return Kind::Rta;
        case kImpedanceDisplay:
            return Kind::Impedance;
        default:
            return Kind::None;
    }
}

// Runs `action` on record `slot` of the current mode's kind; nothing in the
// oscilloscope and FFT displays.
template <class Action>
void WithRecord(CAppDoc& doc, int slot, Action&& action) {
    switch (KindOfMode(doc)) {
        case Kind::Rta:
            // Slot 0 is the Workbench and 1 .. 20 are the memories; callers must keep the slot
            // within the array.
            action(doc.m_rta[static_cast<std::size_t>(slot)]);
            break;
        case Kind::Impedance:
            action(doc.m_z[static_cast<std::size_t>(slot)]);
            break;
        case Kind::None:
            break;
    }
}

// Both readers start from false, so in a display of kind None every memory reads as empty and
// hidden, which disables its menu items.
bool HasData(CAppDoc& doc, int slot) {
    bool result = false;
    WithRecord(doc, slot, [&](auto& record) { result = record.m_hasData != 0; });
    return result;
}

// The Workbench's test: any nonzero flag counts as shown, unlike IsMemoryShown.
bool IsShown(CAppDoc& doc, int slot) {
    bool result = false;
    WithRecord(doc, slot, [&](auto& record) { result = record.m_visible != 0; });
    return result;
}

// A memory counts as shown only with its flag exactly 1, as its toggle sees it.
bool IsMemoryShown(CAppDoc& doc, int slot) {
    bool result = false;
    WithRecord(doc, slot, [&](auto& record) { result = record.m_visible == 1; });
    return result;
}

// Skips the view's warm-up before invalidating, so the change is drawn at once.
void RedrawAtOnce(CAppDoc& doc) {
    doc.Context().SkipViewWarmup();
    doc.Context().InvalidateView();
}

bool InputRunning(const CAppDoc& doc) { return doc.m_pApp->m_inputRunning != 0; }

}  // namespace

// Names both the Workbench and the memory as edited parts, since the copy writes into the
// Workbench too; the view is invalidated even in displays where no copy took place.
void SaveToMemory(CAppDoc& doc, int memory) {
    // The copy takes the notes bar's text into the Workbench first.
    doc.RunEdit(memories::ProjectParts::Records({0, memory}),
                [&] { WithRecord(doc, memory, [](auto& record) { record.CopyFromWorkbench(); }); });
    doc.Context().InvalidateView();
}

void ShowWorkbench(CAppDoc& doc) {
    // Set true when the Workbench was visible, that is, when this call hides it.
    bool hidden = false;
    WithRecord(doc, 0, [&](auto& workbench) {
        hidden = workbench.m_visible != 0;
        workbench.m_visible = hidden ? 0 : 1;
    });
    // In displays without records the flag was not touched, so nothing is redrawn.
    if (KindOfMode(doc) == Kind::None) return;
    doc.Context().InvalidateView();
    // Hiding keeps what was typed in the notes bar with the Workbench.
    if (hidden) doc.Context().TakeNotesBarText();
    doc.Context().SkipViewWarmup();
}

void ShowMemory(CAppDoc& doc, int memory) {
    if (KindOfMode(doc) == Kind::None) return;
    WithRecord(doc, memory, [](auto& record) {
        // Only exactly 1 counts as shown; any other value shows the memory.
        if (record.m_visible == 1) {
            record.m_visible = 0;
        } else {
            record.m_visible = 1;
            // Showing a memory also copies it into the Workbench, so the Workbench then holds that
            // memory's data.
            record.CopyToWorkbench();
        }
    });
    doc.Context().InvalidateView();
    doc.Context().SkipViewWarmup();
}

void ClearWorkbench(CAppDoc& doc) {
    if (KindOfMode(doc) == Kind::None) return;
    doc.RunEdit(memories::ProjectParts::Workbench(),
                [&] { WithRecord(doc, 0, [](auto& workbench) { workbench.Clear(); }); });
    RedrawAtOnce(doc);
}

void ClearMemory(CAppDoc& doc, int memory) {
    if (platform::showMessage("Permanently Delete the Contents of this Memory?", platform::MsgButtons::OkCancel,
                              platform::MsgIcon::Question) != platform::MsgAnswer::Ok)
        return;
    if (KindOfMode(doc) == Kind::None) return;
    // Only the cleared memory is named as edited, unlike Save to Memory, which names the Workbench
    // too.
    doc.RunEdit(memories::ProjectParts::Records({memory}),
                [&] { WithRecord(doc, memory, [](auto& record) { record.Clear(); }); });
    RedrawAtOnce(doc);
}

void HideAllMemories(CAppDoc& doc) {
    switch (KindOfMode(doc)) {
        case Kind::Rta:
            // The RTA loop starts at 1, leaving the Workbench's flag as it was.
            for (int slot = 1; slot <= 20; ++slot) doc.m_rta[static_cast<std::size_t>(slot)].m_visible = 0;
            break;
        case Kind::Impedance:
            // The impedance display hides its Workbench too.
            for (int slot = 0; slot <= 20; ++slot) doc.m_z[static_cast<std::size_t>(slot)].m_visible = 0;
            break;
        case Kind::None:
            return;
    }
    RedrawAtOnce(doc);
}

void BindMemoryCommands(CAppDoc& doc, resources::Edition edition) {
    using resources::Cmd;
    // Command ids depend on the edition, so every binding looks them up through this.
    auto id = [edition](Cmd cmd) { return resources::CommandId(edition, cmd); };
    CAppDoc* d = &doc;

    // Saving and hiding all are enabled in every display, only not while the input runs.
    auto enableWhileStopped = [d](platform::CmdUI& ui) { ui.enable(!InputRunning(*d)); };

    doc.onCommand(id(Cmd::ShowWorkbench), [d] { ShowWorkbench(*d); });
    doc.onUpdate(id(Cmd::ShowWorkbench), [d](platform::CmdUI& ui) {
        const bool shown = IsShown(*d, 0);
        ui.enable(HasData(*d, 0) && !InputRunning(*d));
        ui.setCheck(shown);
        ui.setText(shown ? "Hide Workbench Data  Ctrl+W" : "Show Workbench Data   Ctrl+W");
    });
    doc.onCommand(id(Cmd::ClearWorkbench), [d] { ClearWorkbench(*d); });
    doc.onCommand(id(Cmd::HideAllMemories), [d] { HideAllMemories(*d); });
    doc.onUpdate(id(Cmd::HideAllMemories), enableWhileStopped);

    // Three commands per memory, each with its own id from the resources tables, for n = 1 .. 20.
    for (int n = 1; n <= 20; ++n) {
        doc.onCommand(id(resources::SaveToMemory(n)), [d, n] { SaveToMemory(*d, n); });
        doc.onUpdate(id(resources::SaveToMemory(n)), enableWhileStopped);

        doc.onCommand(id(resources::ShowMemory(n)), [d, n] { ShowMemory(*d, n); });
        // Built once per memory, e.g. for n = 3 "Memory 3   " followed by the edition's key text;
        // the update handler only puts Show or Hide in front.
        const std::string label = "Memory " + std::to_string(n) + "   " + resources::ShowMemoryKeyText(edition, n);
        doc.onUpdate(id(resources::ShowMemory(n)), [d, n, label](platform::CmdUI& ui) {
            const bool shown = IsMemoryShown(*d, n);
            ui.enable(HasData(*d, n) && !InputRunning(*d));
            ui.setCheck(shown);
            ui.setText((shown ? "Hide " : "Show ") + label);
        });

        doc.onCommand(id(resources::ClearMemory(n)), [d, n] { ClearMemory(*d, n); });
        doc.onUpdate(id(resources::ClearMemory(n)),
                     [d, n](platform::CmdUI& ui) { ui.enable(HasData(*d, n) && !InputRunning(*d)); });
    }
}

}  // namespace shell
