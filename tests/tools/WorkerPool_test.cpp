#include "tools/WorkerPool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace hideout {
namespace {

// Job 1 stops itself (as `kill -STOP` would stop it) after leaving its pid in a file. If the
// pool waited for it, a watchdog lets it go on after a deadline so the test fails instead of
// hanging.
class StoppedWorker : public ::testing::Test {
protected:
    std::string Work(int job) {
        if (job == 1) {
            std::ofstream(pidFile()) << ::getpid() << "\n";
            ::raise(SIGSTOP);
        }
        return "answer " + std::to_string(job);
    }
    pid_t StoppedPid() const {
        pid_t pid = 0;
        std::ifstream(pidFile()) >> pid;
        return pid;
    }
    std::filesystem::path pidFile() const { return dir.Path() / "pid"; }

    void StartWatchdog() {
        watchdog = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!finished.wait_for(lock, std::chrono::seconds(30), [this] { return over; })) {
                rescued = true;
                if (const pid_t pid = StoppedPid(); pid > 0) ::kill(pid, SIGCONT);
            }
        });
    }
    void StopWatchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            over = true;
        }
        finished.notify_all();
        watchdog.join();
    }

    test::TempDir dir{"hideout-workers"};
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable finished;
    bool over = false;
    std::atomic<bool> rescued{false};
};

TEST_F(StoppedWorker, IsKilledOnceSilentForTheLimitAndCountedAsFailed) {
    std::map<int, std::pair<bool, std::string>> done;
    StartWatchdog();
    const bool complete = WorkerPool::Run(
        3, 3, [this](int job) { return Work(job); },
        [&done](int job, bool ok, const std::string& answer) {
            done[job] = {ok, answer};
        },
        std::chrono::milliseconds(1000));
    StopWatchdog();
    EXPECT_FALSE(rescued) << "the pool waited for the stopped worker";
    EXPECT_TRUE(complete);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[0], std::make_pair(true, std::string("answer 0")));
    EXPECT_EQ(done[1], std::make_pair(false, std::string())) << "killed, not let go on";
    EXPECT_EQ(done[2], std::make_pair(true, std::string("answer 2")));
    EXPECT_NE(::kill(StoppedPid(), 0), 0) << "no stopped process is left behind";
}

// Ctrl-C ended the workers with SIGTERM, which a stopped process keeps pending: the pool then
// waited on it for ever.
TEST_F(StoppedWorker, CtrlCEndsItAndReturns) {
    StartWatchdog();
    std::thread interrupt([this] {
        while (StoppedPid() <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(::getpid(), SIGINT);
    });
    const bool complete = WorkerPool::Run(
        2, 2, [this](int job) { return Work(job); }, [](int, bool, const std::string&) {});
    interrupt.join();
    StopWatchdog();
    EXPECT_FALSE(rescued) << "the pool waited for the stopped worker";
    EXPECT_FALSE(complete);
    EXPECT_NE(::kill(StoppedPid(), 0), 0) << "no stopped process is left behind";
}

}  // namespace
}  // namespace hideout
