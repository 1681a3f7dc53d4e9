#include "resources/EditionMenus.h"
#include "resources/Resources.h"

namespace resources {

int mainMenuResourceId(Edition edition) { return edition == Edition::Kelb ? 33442 : 128; }

platform::MenuTree mainMenu(Edition edition) {
    return edition == Edition::Kelb ? kelbMainMenu() : quorvixMainMenu();
}

}  // namespace resources
