#pragma once
// Long work off the UI thread: the work runs on a worker thread while a modal
// progress window shows how far it got and offers Cancel. The UI thread keeps
// handling events (painting, the render tick) but the user cannot reach the
// other windows until the work ends. The work must not touch what the UI
// thread uses: it computes into its own storage, and the caller takes the
// result once RunWithProgress returns true.

#include <functional>
#include <string>

namespace platform {

// Tells how many steps are done; false once the user asked to stop.
using ProgressReport = std::function<bool(int done)>;

// Runs `work(report)` on a worker thread with a progress window of `steps`
// steps labelled `label`; returns when the work returned: true when it ran to
// its end (it returned true), false when it stopped after a Cancel.
bool RunWithProgress(const std::string& label, int steps, const std::function<bool(const ProgressReport&)>& work);

}  // namespace platform
