#include "resources/EditionMenus.h"
#include "resources/Resources.h"

namespace resources {

platform::MenuTree mainMenu(Edition edition) {
    return edition == Edition::Kelb ? kelbMainMenu() : quorvixMainMenu();
}

}  // namespace resources
