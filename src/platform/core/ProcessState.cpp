/*
 * Keeps two process-wide flags in one function-local static, which every accessor reaches through
 * State().
 */
#include "platform/core/ProcessState.h"

namespace hideout {

namespace {
struct Facts {
    bool headless = false;
    bool quitRequested = false;
};

Facts& State() {
    // Constructed on first use, so even a call made during static initialisation finds it ready.
    static Facts facts;
    return facts;
}
}  // namespace

bool ProcessState::isHeadless() {
    return State().headless;
}
void ProcessState::SetHeadless(bool headless) {
    State().headless = headless;
}

void ProcessState::RequestQuit() {
    State().quitRequested = true;
}
bool ProcessState::isQuitRequested() {
    return State().quitRequested;
}
void ProcessState::CancelQuit() {
    State().quitRequested = false;
}

void ProcessState::Reset() {
    State() = Facts{};
}

}  // namespace hideout
