/*
 * Forks the process, runs the body in the child against two string streams, and sends the result
 * back through a pipe as one framed message. The parent collects bytes until end of file or the
 * deadline, kills a child that ran out of time, reaps it, and only then parses what arrived.
 */
#include "support/ChildRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

namespace hideout::test {

namespace {

// One write may take only part of the text, so it goes on from the first unsent byte. An
// interrupted call is retried.
void WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

}  // namespace

ChildRun RunInChild(const std::function<int(std::ostream& out, std::ostream& err)>& body,
                    std::chrono::seconds deadline) {
    ChildRun run;
    int ends[2];
    if (::pipe(ends) != 0) return run;
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        ::close(ends[0]);
        std::ostringstream out, err;
        const int code = body(out, err);
        // The code, the length of out, then both streams' text.
        WriteAll(ends[1], std::to_string(code) + " " + std::to_string(out.str().size()) + "\n" +
                              out.str() + err.str());
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string answer;
    const auto until = std::chrono::steady_clock::now() + deadline;
    bool ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd fd{ends[0], POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        // A poll that timed out goes back to the top, where the remaining time is recomputed and
        // ends the loop.
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) {
            answer.append(buffer, static_cast<size_t>(n));
        } else {
            // End of file needs every copy of the write end closed, which is why the parent closed
            // its own before reading.
            ended = true;
        }
    }
    ::close(ends[0]);
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const size_t space = answer.find(' ');
    const size_t newline = answer.find('\n');
    // A child that died before writing gives end of file with no header, so `finished` stays
    // false.
    if (!ended || space == std::string::npos || newline == std::string::npos) return run;
    run.finished = true;
    run.code = std::stoi(answer.substr(0, space));
    // For code 3, out "ab" and err "c" the message is "3 2\nabc": the 2 splits the text after the
    // newline into "ab" and "c".
    const size_t outSize = std::stoul(answer.substr(space + 1, newline - space - 1));
    run.out = answer.substr(newline + 1, outSize);
    run.err = answer.substr(newline + 1 + outSize);
    return run;
}

}  // namespace hideout::test
