#include "engine/platform/store_persistence.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

#ifdef __EMSCRIPTEN__

// The page's script (web/shell.js) owns the IDBFS mount and serialises the write-backs.
void persistDataFolder() {
    EM_ASM({ if (Module.persistData) Module.persistData(); });
}

#else

void persistDataFolder() {}

#endif

}  // namespace eng
