// The ad networks' settings file.
#include "engine/core/log.h"
#include "engine/platform/ads/ad_settings.h"
#include "tests/fuzz/fuzz_support.h"

// The result is dropped: any text may be refused, but none may crash or throw.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Log log;
    log.setEchoToStderr(false);
    (void)eng::parseAdSettings(fuzz::text(data, size), "fuzz.json", log);
    return 0;
}
