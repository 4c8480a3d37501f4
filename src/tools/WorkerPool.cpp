#include "tools/WorkerPool.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace hideout {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) {
    g_interrupted = 1;
}

using Clock = std::chrono::steady_clock;

struct Running {
    pid_t pid = -1;
    int fd = -1;
    int job = 0;
    std::string answer;
    /// When it started or last sent something.
    Clock::time_point heard;
};

// Whole answer written even when the pipe takes it in pieces.
void WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

bool Start(int job, const std::function<std::string(int)>& work, Running& running) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return false;
    }
    if (pid == 0) {
        // The child: Ctrl-C reaches it from the terminal as well, and it simply dies. Its own
        // diagnostics would only repeat across hundreds of rounds.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        ::close(pipeEnds[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
        WriteAll(pipeEnds[1], work(job));
        // No destructors or exit handlers of the parent's state: they are the parent's.
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    running = Running{pid, pipeEnds[0], job, {}, Clock::now()};
    return true;
}

bool Finish(Running& running) {
    ::close(running.fd);
    int status = 0;
    while (::waitpid(running.pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool WorkerPool::Run(int count, int jobs, const std::function<std::string(int)>& work,
                     const std::function<void(int, bool, const std::string&)>& done,
                     std::chrono::milliseconds silence) {
    g_interrupted = 0;
    struct sigaction stop {};
    stop.sa_handler = OnInterrupt;
    sigemptyset(&stop.sa_mask);
    // No SA_RESTART: a Ctrl-C wakes the poll below at once.
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
    ::sigaction(SIGINT, &stop, &previousInt);
    ::sigaction(SIGTERM, &stop, &previousTerm);

    std::vector<Running> running;
    int next = 0;
    while (!g_interrupted && (next < count || !running.empty())) {
        while (!g_interrupted && next < count && static_cast<int>(running.size()) < jobs) {
            Running started;
            if (Start(next, work, started)) {
                running.push_back(std::move(started));
            } else {
                done(next, false, "");
            }
            ++next;
        }
        std::vector<pollfd> fds;
        for (const Running& r : running) fds.push_back({r.fd, POLLIN, 0});
        if (fds.empty()) continue;
        const int wait =
            static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(silence.count(), 1, 250));
        const int ready = ::poll(fds.data(), fds.size(), wait);
        const Clock::time_point now = Clock::now();
        // Backwards, so that a finished child can be taken out without skipping the next.
        for (size_t i = fds.size(); i-- > 0;) {
            if (ready <= 0 || fds[i].revents == 0) {
                if (g_interrupted || now - running[i].heard <= silence) continue;
                // A stopped child would keep its slot, and the run waiting, for ever: it goes
                // as a crashed one does. Only SIGKILL ends a stopped process.
                Running stuck = std::move(running[i]);
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                ::kill(stuck.pid, SIGKILL);
                Finish(stuck);
                done(stuck.job, false, "");
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].answer.append(buffer, static_cast<size_t>(n));
                running[i].heard = now;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The game in a child hears Ctrl-C too and ends its round early: once interrupted,
            // what comes back is no round's result.
            if (g_interrupted) break;
            Running finished = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            const bool ok = Finish(finished);
            done(finished.job, ok, finished.answer);
        }
    }
    const bool interrupted = g_interrupted != 0;
    // SIGKILL: a stopped child keeps a SIGTERM pending, and waiting for it would never end.
    for (Running& r : running) {
        ::kill(r.pid, SIGKILL);
        Finish(r);
    }
    ::sigaction(SIGINT, &previousInt, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    return !interrupted;
}

}  // namespace hideout
