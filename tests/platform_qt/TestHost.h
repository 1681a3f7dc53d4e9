#pragma once

#include "tests/support/qt/TestHost.h"

#include <functional>

// Handles events until `done` returns true or `timeoutMs` passed; returns done().
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 2000);
