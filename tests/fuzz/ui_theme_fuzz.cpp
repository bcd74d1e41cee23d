// A UI theme file, and the colours it names looked up.
#include "engine/core/json_file.h"
#include "engine/ui/ui_theme.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const eng::UiTheme theme = eng::UiTheme::fromJson(eng::parseJsonText(fuzz::text(data, size)));
        (void)theme.color("panel");
    } catch (const eng::DataError&) {
    }
    return 0;
}
