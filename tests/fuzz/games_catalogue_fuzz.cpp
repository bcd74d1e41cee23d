// The games services' catalogue of leaderboards and achievements.
#include "engine/core/log.h"
#include "engine/platform/games_catalogue.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Log log;
    log.setEchoToStderr(false);
    (void)eng::parseGamesCatalogue(fuzz::text(data, size), "fuzz.json", log);
    return 0;
}
