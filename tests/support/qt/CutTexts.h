#pragma once
// Texts that their controls cut: a label, a button's caption, a group's
// title, a tab, a list's item or a docked bar's title given less room than
// its text takes in its own font (a wrapped label: less height).

#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

// One line per cut text of `root` and its shown descendants: its kind, the
// text, the room it has and the room it needs.
std::vector<std::string> cutTexts(const QWidget& root);

}  // namespace testsupport
