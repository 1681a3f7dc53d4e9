// Kelb: the test-system edition.
#include "shell/AppMain.h"

int main(int argc, char** argv) { return shell::runApplication(shell::kKelbBuild, argc, argv); }
