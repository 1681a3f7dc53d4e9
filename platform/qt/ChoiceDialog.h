#pragma once
// A small modal dialog of drop-down lists: a caption, a line of text, one
// titled list per group and OK / Cancel. Qt-free interface; the tests of the
// layers above replace the runner instead of showing it.

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ChoiceGroup {
    std::string title;
    std::vector<std::string> items;
    int selected = -1;  // -1: none
};

struct ChoiceDialogRequest {
    std::string caption;
    std::string prompt;
    std::vector<ChoiceGroup> groups;
};

// The chosen item of each group after OK, or nothing after Cancel or Esc.
std::optional<std::vector<int>> runChoiceDialog(const ChoiceDialogRequest& request);

}  // namespace platform
