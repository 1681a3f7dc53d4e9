#pragma once
// A menu tree as plain data (no Qt): what resources/ describes and MenuBar builds.

#include "platform/core/Commands.h"

#include <string>
#include <vector>

namespace platform {

struct MenuEntry {
    enum class Kind { Item, Popup, Separator };

    Kind kind = Kind::Item;
    CommandId id = 0;                 // items only
    std::string text;                 // "&Save\tCtrl+S": & marks the mnemonic, \t starts the key text
    std::vector<MenuEntry> children;  // popups only

    static MenuEntry item(CommandId id, std::string text) { return {Kind::Item, id, std::move(text), {}}; }
    static MenuEntry popup(std::string text, std::vector<MenuEntry> children) {
        return {Kind::Popup, 0, std::move(text), std::move(children)};
    }
    static MenuEntry separator() { return {Kind::Separator, 0, {}, {}}; }
};

using MenuTree = std::vector<MenuEntry>;

}  // namespace platform
