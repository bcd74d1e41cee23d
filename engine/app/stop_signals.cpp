#include "engine/app/stop_signals.h"

#include <SDL.h>

namespace eng {

namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void onStopSignal(int signal) { gReceived = signal; }

}  // namespace

StopSignals::StopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    gReceived = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or sleep under way goes on; the loop looks at the flag
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

int StopSignals::received() const { return gReceived; }

}  // namespace eng
