#pragma once
// The one application host of this test binary (Qt allows one application object at a time).

#include "platform/qt/AppHost.h"

#include <functional>

platform::AppHost& testHost();
// Handles events until `done` returns true or `timeoutMs` passed; returns done().
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 2000);
