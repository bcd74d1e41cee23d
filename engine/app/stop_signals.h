// SIGINT and SIGTERM as a request to end the run: while a StopSignals lives, either signal sets a
// flag that the main loop reads once per frame, so the run ends after the current frame with the
// store and the log flushed. Made by runApp before anything initialises SDL, which would otherwise
// install handlers of its own that turn the signals into window events a headless run never reads.
// One at a time per process (signal dispositions are process-wide); the previous ones come back
// when it goes.
#pragma once

#include <csignal>

namespace eng {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0 while none has.
    int received() const;

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace eng
