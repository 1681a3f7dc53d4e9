// Kelb: the test-system edition.
#include "editions/test_system/TestSystemFeatures.h"
#include "shell/app/AppMain.h"

int main(int argc, char** argv) {
    return shell::RunApplication(appstate::kKelbBuild, argc, argv, testsystem::BindTestSystemFeatures);
}
