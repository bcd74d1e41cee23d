/*
 * Fills an engine's class table with the game's component types, each under a text name, so that a
 * class can be found by that name and not only by its C++ type. The one function goes through a
 * flat list and keeps no state of its own. Each name is spelled exactly like its type, odd
 * spellings and lower-case initials included, so renaming a type and renaming its entry are two
 * separate changes.
 */
#include "game/game_classes.h"

#include "engine/core/engine.h"
#include "game/driving/animation_test.h"
#include "game/driving/autopilot.h"
#include "game/driving/boost_handler.h"
#include "game/driving/brake_adon.h"
#include "game/driving/camera_focus_handler.h"
#include "game/driving/camera_handler.h"
#include "game/driving/camera_orbit.h"
#include "game/driving/drop_down_value_loader.h"
#include "game/driving/edge_assist.h"
#include "game/driving/fps60.h"
#include "game/driving/key_bindings_panel.h"
#include "game/driving/action_keys_label.h"
#include "game/driving/look_at_camera.h"
#include "game/driving/saved_volumes.h"
#include "game/driving/settings_handler.h"
#include "game/driving/doorhandler.h"
#include "game/driving/driver_pickup_handler.h"
#include "game/driving/hurdle_mover.h"
#include "game/driving/mass_changer.h"
#include "game/driving/mission_point.h"
#include "game/driving/player_down_force.h"
#include "game/driving/player_extra_task_handler.h"
#include "game/driving/test_script.h"
#include "game/driving/track_path.h"
#include "game/flow/load_level_async.h"
#include "game/flow/splash_handler.h"
#include "game/flow/splash_hnadler.h"
#include "game/ghost/ghost_racer.h"
#include "game/level/gameplay_handler.h"
#include "game/level/level_complete_handler.h"
#include "game/level/level_failed_rewarded_video.h"
#include "game/level/level_goal_banner.h"
#include "game/level/modification_loader.h"
#include "game/level/speedometer.h"
#include "game/level/vehicle_spawner.h"
#include "game/level/watch_video_handler.h"
#include "game/menu/customizer.h"
#include "game/menu/menu_loading_screen.h"
#include "game/menu/shown_for_item.h"
#include "game/menu/shown_with_panels.h"
#include "game/menu/ui_handler.h"
#include "game/menu/user_cash_updater.h"
#include "game/scenery/clouds_generator.h"
#include "game/scenery/level_look.h"
#include "game/scenery/tile_baker.h"
#include "game/services/ad_initialize.h"
#include "game/services/ads_manager.h"
#include "game/services/initialize_firebase.h"
#include "game/services/play_services_script.h"
#include "game/services/remote_config_handler.h"

namespace game {

// A new component class needs its header included above and a line here; without that line this
// function gives the table no entry for it. No entry depends on a condition, so each engine passed
// in is given the same set.
void registerGameClasses(eng::Engine& engine) {
    // Held by reference, so the entries go into the engine's own table and not into a local copy
    // that would be lost on return.
    auto& c = engine.classes();
    c.add<LoadLevelAsync>("LoadLevelAsync");
    c.add<GameplayHandler>("GameplayHandler");
    c.add<GhostRacer>("GhostRacer");
    c.add<LevelCompleteHandler>("LevelCompleteHandler");
    c.add<WatchVideoHandler>("WatchVideoHandler");
    c.add<LevelFailedRewardedVideo>("LevelFailedRewardedVideo");
    c.add<ModificationLoader>("ModificationLoader");
    c.add<LevelGoalBanner>("LevelGoalBanner");
    c.add<Speedometer>("Speedometer");
    c.add<VehicleSpawner>("VehicleSpawner");
    c.add<PlayerExtraTaskHandler>("PlayerExtraTaskHandler");
    c.add<HurdleMover>("HurdleMover");
    // Level data with no per-frame work of its own, but still a component, so it needs an entry
    // just as the active classes do.
    c.add<TrackPath>("TrackPath");
    c.add<EdgeAssist>("EdgeAssist");
    c.add<Autopilot>("Autopilot");
    c.add<CameraHandler>("CameraHandler");
    c.add<CameraOrbit>("CameraOrbit");
    c.add<LookAtCamera>("LookAtCamera");
    c.add<AnimationTest>("AnimationTest");
    c.add<SettingsHandler>("SettingsHandler");
    c.add<DropDownValueLoader>("DropDownValueLoader");
    c.add<FPS60>("FPS60");
    c.add<SavedVolumes>("SavedVolumes");
    c.add<KeyBindingsPanel>("KeyBindingsPanel");
    c.add<ActionKeysLabel>("ActionKeysLabel");
    c.add<DriverPickupHandler>("DriverPickupHandler");
    c.add<MissionPoint>("MissionPoint");
    c.add<TestScript>("TestScript");
    c.add<BoostHandler>("BoostHandler");
    c.add<BrakeAdon>("BrakeAdon");
    c.add<MassChanger>("MassChanger");
    c.add<PlayerDownForce>("PlayerDownForce");
    // The type itself is written in lower case and the string follows it; a capital letter here
    // would make a different name.
    c.add<doorhandler>("doorhandler");
    c.add<CloudsGenerator>("CloudsGenerator");
    c.add<TileBaker>("TileBaker");
    c.add<LevelLook>("LevelLook");
    c.add<UIHandler>("UIHandler");
    c.add<UserCashUpdater>("UserCashUpdater");
    c.add<Customizer>("Customizer");
    c.add<MenuLoadingScreen>("MenuLoadingScreen");
    c.add<ShownWithPanels>("ShownWithPanels");
    c.add<ShownForItem>("ShownForItem");
    c.add<CameraFocusHandler>("CameraFocusHandler");
    c.add<AdsManager>("AdsManager");
    c.add<adInitialize>("adInitialize");
    // This class and the next differ in name only by two swapped letters, but behave differently:
    // this one records consent and goes on to the menu, the next one only shows its panel.
    // Exchanging the strings would put the wrong controller under each name.
    c.add<SplashHnadler>("SplashHnadler");
    c.add<SplashHandler>("SplashHandler");
    c.add<RemoteConfigHandler>("RemoteConfigHandler");
    c.add<InitializeFirebase>("InitializeFirebase");
    c.add<playServicesScript>("playServicesScript");
}

}  // namespace game
