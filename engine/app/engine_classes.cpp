#include "engine/app/application.h"
#include "engine/core/engine.h"

namespace eng {

void registerEngineClasses(Engine&) {}

}  // namespace eng
