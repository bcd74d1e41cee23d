#include "game/driving/drop_down_value_loader.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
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
    const auto& prefs = engine().get<eng::PrefsStore>();
    if (key == kQualityDPDV) {
        // The list shows the quality the renderer runs at: with nothing usable saved (a first
        // start, a damaged value) or with a quality the launch asked for, that is not the saved
        // value, and nothing is saved.
        const int running = applySavedQuality(engine());
        const int saved = prefs.getInt(key);
        if (!prefs.hasKey(key) || saved < 0 || saved > 2 || engine().get<eng::RenderSystem>().qualityFromLaunch()) {
            _dropDown->setValueWithoutNotify(running);
            return;
        }
    }
    _dropDown->setValue(prefs.getInt(key));
}

}  // namespace game
