// Quorvix: the analyzer edition.
#include "shell/app/AppMain.h"

int main(int argc, char** argv) { return shell::RunApplication(shell::kQuorvixWiring, argc, argv); }
