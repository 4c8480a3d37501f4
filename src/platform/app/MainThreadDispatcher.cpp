/*
 * Carries work from other threads into the engine's frame: Enqueue appends under a mutex, and
 * Drain, hooked to the Dispatch stage by Attach, runs the gathered actions in order.
 */
#include "platform/app/MainThreadDispatcher.h"

#include "platform/core/Engine.h"

namespace hideout {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        // The swap keeps the lock short and empties the queue; actions added while the batch runs
        // wait for the next Drain.
        batch.swap(q.actions);
    }
    // Run outside the lock: an action may queue more.
    for (auto& action : batch) action();
}

size_t MainThreadDispatcher::Pending() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.actions.size();
}

void MainThreadDispatcher::Attach(Engine& engine) {
    engine.AddStageHook(FrameStage::Dispatch, [] { Drain(); });
}

}  // namespace hideout
