#pragma once
// The one application host of a test binary (Qt allows one application object
// at a time): made on first use, ended when the tests end.

#include "platform/qt/AppHost.h"

platform::AppHost& testHost();
