#pragma once
// The one application host of a test binary (Qt allows one application object
// at a time): made on first use, ended when the tests end.

#include "platform/qt/AppHost.h"

#include <chrono>
#include <functional>

platform::AppHost& testHost();

// Handles the host's events until `done` holds or `limit` has passed; whether it held.
bool processEventsUntil(const std::function<bool()>& done,
                        std::chrono::duration<double> limit = std::chrono::seconds(2));
