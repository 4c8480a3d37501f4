#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace hideout {

class Engine;

/// Hands work from other threads to the main thread, where it runs at the start of the next
/// frame, in the order it was queued. Service answers (ads, analytics) come back this way.
class MainThreadDispatcher {
public:
    /// Queues `action`; safe from any thread.
    static void Enqueue(std::function<void()> action);
    /// Runs what is queued now; work queued meanwhile waits for the next call.
    static void Drain();
    /// Queued actions not yet run.
    static size_t Pending();
    /// Makes `engine` drain the queue at the start of each of its frames.
    static void Attach(Engine& engine);
};

}  // namespace hideout
