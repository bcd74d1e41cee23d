// A best-run file: read as found, and again with its checksum made right, so that the fuzzer
// reaches the counts, the splits and the sample stream behind the checksum.
#include <vector>

#include "game/ghost/run_file.h"
#include "game/ghost/split_rules.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    (void)game::parseRun(bytes, std::nullopt, std::nullopt, std::nullopt);
    if (bytes.size() >= 8) {
        const uint32_t c = game::crc32(std::span<const uint8_t>(bytes).first(bytes.size() - 4));
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = uint8_t(c >> (8 * i));
        const auto r = game::parseRun(bytes, std::nullopt, std::nullopt, std::nullopt);
        if (r.run) {
            (void)game::serialiseRun(*r.run);
            // Every split a file holds is read against this run's own splits, as the split view does.
            for (int split : r.run->splitSteps) (void)game::splitView(r.run->finishStep, split);
        }
    }
    return 0;
}
