// Quorvix: the analyzer edition.
#include "shell/AppMain.h"

int main(int argc, char** argv) { return shell::RunApplication(appstate::kQuorvixBuild, argc, argv); }
