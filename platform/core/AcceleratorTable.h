#pragma once
// Keyboard accelerators as plain data (no Qt), and the rule that matches a key
// press against them.
//
// A chord names the physical key, never the character it types: Ctrl+Shift+1
// is the "1" key with Ctrl and Shift held, whatever the keyboard layout makes
// of Shift+1 ("!" on a US layout, "&" or "1" on others).

#include "platform/core/Commands.h"

#include <optional>
#include <string_view>
#include <vector>

namespace platform {

enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// Keys by code: letters and digits are their upper-case ASCII code ('A', '0');
// the others have their own codes.
enum class Key : int {
    None = 0,
    Space = ' ',
    Backspace = 0x100,
    Escape,
    Delete,
    Insert,
    Left,
    Right,
    F1,
    F5,
};

constexpr Key letterKey(char upper) { return static_cast<Key>(upper); }
constexpr Key digitKey(int digit) { return static_cast<Key>('0' + digit); }

struct KeyChord {
    Key key = Key::None;
    unsigned modifiers = kNoModifier;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

struct Accelerator {
    KeyChord chord;
    CommandId id = 0;
};

using AcceleratorTable = std::vector<Accelerator>;

// The command bound to `chord`, if any.
inline std::optional<CommandId> findAccelerator(const AcceleratorTable& table, const KeyChord& chord) {
    for (const Accelerator& accelerator : table)
        if (accelerator.chord == chord) return accelerator.id;
    return std::nullopt;
}

// The digit key a shifted digit-row character comes from on a US layout
// ('!' -> '1', ... ')' -> '0'); Key::None for any other character. A fallback
// for platforms that report no physical key position.
inline Key digitKeyForShiftedCharacter(char32_t character) {
    constexpr std::u32string_view kShiftedDigits = U"!@#$%^&*()";
    const auto position = kShiftedDigits.find(character);
    if (position == std::u32string_view::npos) return Key::None;
    return digitKey(static_cast<int>((position + 1) % 10));
}

}  // namespace platform
