// An input script, parsed and fed to an input for a few hundred frames.
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        eng::InputScript script = eng::InputScript::parse(fuzz::text(data, size));
        eng::Input input;
        for (long long frame = 0; frame < 300 && !script.finished(); ++frame) {
            script.feed(input, frame, frame / 60.0);
            (void)input.beginFrame();
        }
    } catch (const eng::DataError&) {
    }
    return 0;
}
