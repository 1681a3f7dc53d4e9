#pragma once
// Helpers the two editions' menu tables share: items named by command, and
// the popups both menus carry (memories, oscilloscope settings, edit).

#include "platform/core/MenuTree.h"
#include "resources/Commands.h"

#include <string>
#include <vector>

namespace resources {

class MenuWriter {
public:
    explicit MenuWriter(resources::Edition edition) : m_edition(edition) {}

    resources::Edition Edition() const { return m_edition; }

    platform::MenuEntry item(Cmd cmd, std::string text) const {
        return platform::MenuEntry::item(CommandId(m_edition, cmd), std::move(text));
    }
    static platform::MenuEntry popup(std::string text, std::vector<platform::MenuEntry> children) {
        return platform::MenuEntry::popup(std::move(text), std::move(children));
    }
    static platform::MenuEntry separator() { return platform::MenuEntry::separator(); }
    // A popup of a command family declared in a row, one item text per member.
    platform::MenuEntry Family(std::string title, Cmd first, std::initializer_list<const char*> texts,
                               const std::string& prefix = {}) const;

    // "Sa&ve to Memory", "S&how/Hide Memory", "C&lear Memory" and "Hide &All Memories".
    std::vector<platform::MenuEntry> MemoryItems() const;
    platform::MenuEntry TimePerDivision() const;
    platform::MenuEntry VoltsPerDivision() const;
    platform::MenuEntry TriggerSource() const;
    // Undo, Cut, Copy, Paste.
    std::vector<platform::MenuEntry> ClipboardItems() const;
    // New, Open, Save, Save As.
    std::vector<platform::MenuEntry> FileItems() const;
    // Print, Print Preview, Print Setup, the four recent files and Exit.
    std::vector<platform::MenuEntry> PrintAndExitItems() const;
    // Generator On/Off and the seven waveforms.
    std::vector<platform::MenuEntry> WaveformItems() const;

private:
    resources::Edition m_edition;
};

}  // namespace resources
