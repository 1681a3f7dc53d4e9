/*
 * Picks the main menu by edition: Kelb gets its own, others Quorvix's.
 */
#include "resources/EditionMenus.h"
#include "resources/Resources.h"

namespace resources {

platform::MenuTree MainMenu(Edition edition) { return edition == Edition::Kelb ? KelbMainMenu() : QuorvixMainMenu(); }

}  // namespace resources
