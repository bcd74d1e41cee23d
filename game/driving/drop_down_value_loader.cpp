/*
 * Chooses a saved key by the object's name and hands the stored number to the dropdown beside it.
 */
#include "game/driving/drop_down_value_loader.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/dropdown.h"
#include "game/flow/saved_keys.h"

namespace game {

void DropDownValueLoader::Start() {
    _dropDown = gameObject().getComponent<eng::Dropdown>();
    std::string_view key;
    if (gameObject().name() == "Controls") key = kControllerDPDV;
    else if (gameObject().name() == "Quality") key = kQualityDPDV;
    else return;
    // Checked after the name test, so an object with another name is left alone even without a
    // dropdown.
    if (!_dropDown) throw eng::ContentError("no Dropdown on this object");
    _dropDown->setValue(engine().get<eng::PrefsStore>().getInt(key));
}

}  // namespace game
