/*
 * Finds the text widget beside it once, then rewrites it from the store; without a widget, uc is
 * null and Update does nothing.
 */
#include "game/menu/user_cash_updater.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/text.h"
#include "game/flow/saved_keys.h"
#include "game/menu/menu_rules.h"

namespace game {

void UserCashUpdater::Start() { uc = gameObject().getComponent<eng::Text>(); }

void UserCashUpdater::Update() {
    if (uc) uc->setText(cashText(engine().get<eng::PrefsStore>().getInt(kPlayerCash)));
}

}  // namespace game
