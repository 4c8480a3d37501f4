#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace hideout {

/// Runs numbered jobs in child processes, a few at a time: each job gets a process of its own,
/// forked from this one before any game ran in it, so its answer never depends on which jobs
/// ran before it or beside it. Ctrl-C (or SIGTERM) stops the running children and returns.
class WorkerPool {
public:
    /// How long a child may send nothing before it is taken for stuck (stopped, or waiting on
    /// something that never comes) and killed: far beyond a bot round's frame bound, even
    /// under the sanitizers with every core busy.
    static constexpr std::chrono::milliseconds kSilence = std::chrono::minutes(5);

    /// Runs jobs 0..count-1, at most `jobs` at once. `work(i)` runs in the child and returns
    /// its answer; `done(i, ok, answer)` runs here as each child ends, in the order they end
    /// (`ok` false when the child died, could not start, or sent nothing for `silence` and
    /// was killed). False when interrupted: the jobs not reported by then were stopped or
    /// never started.
    static bool Run(int count, int jobs, const std::function<std::string(int)>& work,
                    const std::function<void(int, bool, const std::string&)>& done,
                    std::chrono::milliseconds silence = kSilence);
};

}  // namespace hideout
