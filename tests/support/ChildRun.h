#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>

namespace hideout::test {

/// How a call run in a child process went.
struct ChildRun {
    /// It returned before the deadline; otherwise it was killed there (it hung), or it died.
    bool finished = false;
    /// What it returned.
    int code = -1;
    /// What it wrote to its two streams.
    std::string out;
    std::string err;
};

/// Runs `body(out, err)` in a forked copy of this process and waits for it at most
/// `deadline`: a call that would block for ever (on a FIFO, say) fails its test instead of
/// hanging the run. Call it from a test's own thread, with no other threads running.
ChildRun RunInChild(const std::function<int(std::ostream& out, std::ostream& err)>& body,
                    std::chrono::seconds deadline = std::chrono::seconds(60));

}  // namespace hideout::test
