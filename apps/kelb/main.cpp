// Kelb: the test-system edition.
#include "editions/test_system/TestSystemFeatures.h"

int main(int argc, char** argv) { return shell::RunApplication(testsystem::kKelbWiring, argc, argv); }
