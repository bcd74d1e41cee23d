#include "game/driving/drop_down_value_loader.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/dropdown.h"
#include "game/driving/settings_handler.h"
#include "game/flow/saved_keys.h"

namespace game {

void DropDownValueLoader::Start() {
    _dropDown = gameObject().getComponent<eng::Dropdown>();
    std::string_view key;
    if (gameObject().name() == "Controls") key = kControllerDPDV;
    else if (gameObject().name() == "Quality") key = kQualityDPDV;
    else return;
    if (!_dropDown) throw eng::ContentError("no Dropdown on this object");
    const int saved = engine().get<eng::PrefsStore>().getInt(key);
    if (key == kQualityDPDV) {
        // The list shows the quality the renderer runs at. When that is not the saved value
        // (nothing saved on a first start, a damaged value, a quality the launch asked for) it is
        // shown as it is, and nothing is applied or saved for it.
        const int running = applySavedQuality(engine());
        if (running != saved) {
            _dropDown->setValueWithoutNotify(running);
            return;
        }
    }
    _dropDown->setValue(saved);
}

}  // namespace game
