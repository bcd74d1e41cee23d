/*
 * Applies the stored volumes in Awake, through the function the settings code provides.
 */
#include "game/driving/saved_volumes.h"

#include "game/driving/settings_handler.h"

namespace game {

void SavedVolumes::Awake() { applySavedVolumes(engine()); }

}  // namespace game
