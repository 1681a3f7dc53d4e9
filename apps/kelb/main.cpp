// Kelb: the test-system edition.
#include "shell/AppMain.h"

int main(int argc, char** argv) { return shell::RunApplication(appstate::kKelbBuild, argc, argv); }
