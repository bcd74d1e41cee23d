// A clip recipe file: every recipe read and synthesised as the audio service does at start-up.
#include "engine/audio/clip_library.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Log log;
    log.setEchoToStderr(false);
    eng::ClipLibrary library(log);
    library.loadText(fuzz::text(data, size), "fuzz.json");
    return 0;
}
