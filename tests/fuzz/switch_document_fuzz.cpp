// The remote switch document: anything a server (or a kept file) may hold. An accepted document
// reads back as the same switches when written out again; a refused one says why.
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/remote_config.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto switches = eng::parseSwitchDocument(fuzz::text(data, size), why);
    if (!switches) {
        if (why.empty()) std::abort();
        return 0;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, on] : *switches) out[key] = on;
    std::string again;
    const auto reread = eng::parseSwitchDocument(out.dump(), again);
    if (!reread || *reread != *switches) std::abort();
    return 0;
}
