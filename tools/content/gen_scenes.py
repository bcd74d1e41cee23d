#!/usr/bin/env python3
"""Writes the scene files (splash 0, menu 1, level 2) under assets/scenes/.

The scenes are data; this script is where their layout is kept readable. Run it after a change
and commit what it writes: python3 tools/content/gen_scenes.py  (--check: fail when a committed
scene differs from what it would write)
"""
import json
import os
import sys

from content_io import Output, generated_note

from menu_scene import menu_scene
from ui_kit import GH, bind, button, image, node, panel, rect, settings_panel, stretch, text

ASSETS = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

ADS = node("AdsManager", [
    {"type": "AdsManager"},
    {"type": "adInitialize", "BannerId": "tarvolt-house/banner", "InterstitialId": "tarvolt-house/interstitial",
     "vidid": "tarvolt-house-video", "admobRewardedVideo": "tarvolt-house/rewarded"},
])

LOOK = node("Sky", [{"type": "RenderSettings"}])


def canvas(children):
    return node("Canvas", [{"type": "Canvas", "referenceResolution": [1280, 720]}, stretch()], children)


def loading_panel(level_no, active):
    return node("LoadingPanel", [stretch(), {"type": "Image", "sprite": "Rect", "color": "#0b1633"},
                                 {"type": "LoadLevelAsync", "loadingSlider": "Canvas/LoadingPanel/Bar", "levelNo": level_no}], [
        text("Title", "TARVOLT", (0.5, 0.4), (900, 140), font=120, color="accent"),
        text("Hint", "Loading…", (0.5, 0.62), (600, 50), font=32),
        node("Bar", [rect((0.5, 0.72), (640, 34)), {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 0, "showKnob": False,
                                                    "interactable": False}]),
    ], active=active)


def level_scene():
    pause = panel("PausePanel", "PAUSED", (560, 520), [
        button("Resume", "Resume", [bind("GenericButtonHandler", string="Resume")], (0.5, 0.0), pos=(0, 190), style="success", icon="Play"),
        button("Restart", "Restart", [bind("GenericButtonHandler", string="Restart")], (0.5, 0.0), pos=(0, 290), icon="Restart"),
        button("Settings", "Settings", [bind("GenericButtonHandler", string="SettingsButton")], (0.5, 0.0), pos=(0, 390), icon="Gear"),
        button("Home", "Home", [bind("GenericButtonHandler", string="Home")], (0.5, 0.0), pos=(0, 490), style="danger", icon="Home"),
        ghost_toggle(),
    ])
    offer = panel("WatchVideoPanel", "CONTINUE?", (620, 630), [
        image("RingBack", "Ring", (0.5, 0.0), (170, 170), (0, 205), color="track", thickness=16),
        image("Ring", "Ring", (0.5, 0.0), (170, 170), (0, 205), color="accent", thickness=16, fillMethod="Radial"),
        text("Seconds", "10", (0.5, 0.0), (160, 80), (0, 205), font=64),
        text("Offer", "Watch a video for +30 s", (0.5, 0.0), (560, 50), (0, 325), font=30),
        button("Watch", "Watch video", [bind("WatchVideoForRespawn")], (0.5, 0.0), (360, 90), (0, 400), style="success", icon="Play"),
        # Starting again is always at hand, from the offer's first second, as on the pause panel.
        button("Retry", "Retry (R)", [bind("GenericButtonHandler", string="Restart")], (0.5, 0.0), (300, 76), (0, 492), icon="Restart",
               font=30, extra=[{"type": "ActionKeysLabel", "action": "Retry", "caption": "Retry",
                                "padHint": "Canvas/WatchVideoPanel/Card/RetryPad"}]),
        text("RetryPad", "or LB on a controller", (0.5, 0.0), (400, 30), (0, 552), font=22),
        button("Close", "", [bind("CloseButtonHandler", target="Canvas/WatchVideoPanel", component="WatchVideoHandler")],
               (1.0, 0.0), (72, 72), (-50, 50), style="danger", icon="Close", active=False),
        text("NoVideo", "No video available right now", (0.5, 1.0), (560, 40), (0, -22), font=26, color="danger"),
        text("Skipped", "Video skipped: no continue given", (0.5, 1.0), (560, 40), (0, -22), font=26, color="danger"),
    ], extra=[{"type": "WatchVideoHandler", "timerText": "Canvas/WatchVideoPanel/Card/Seconds",
               "timer_Image": "Canvas/WatchVideoPanel/Card/Ring", "closeButton": "Canvas/WatchVideoPanel/Card/Close"}])
    # The no-video and skipped notices start hidden.
    for notice in offer["children"][0]["children"][-2:]:
        notice["active"] = False
    failed = panel("LevelFailPanel", "LEVEL FAILED", (560, 400), [
        text("Sub", "Out of luck this time", (0.5, 0.0), (500, 50), (0, 150), font=30),
        button("Restart", "Restart", [bind("GenericButtonHandler", string="Restart")], (0.5, 0.0), pos=(0, 240), style="success", icon="Restart"),
        button("Home", "Home", [bind("GenericButtonHandler", string="Home")], (0.5, 0.0), pos=(0, 340), icon="Home"),
    ], color="panel")
    star_x = [-150, 0, 150]
    complete = panel("LevelCompletePanel", "LEVEL COMPLETE!", (760, 660), [
        *[image(f"StarBack{i}", "Star", (0.5, 0.0), (120, 120), (x, 185), color="starEmpty") for i, x in enumerate(star_x)],
        *[image(f"Star{i}", "Star", (0.5, 0.0), (120, 120), (x, 185), color="star", active=False) for i, x in enumerate(star_x)],
        image("CoinIcon", "Coin", (0.5, 0.0), (48, 48), (-170, 300), color="gold"),
        text("CoinsLabel", "Coins", (0.5, 0.0), (200, 48), (-35, 300), font=30, align="Left"),
        text("Coins", "0", (0.5, 0.0), (200, 48), (150, 300), font=40, extra=[{"type": "LevelCompleteHandler"}]),
        image("CashIcon", "Coin", (0.5, 0.0), (48, 48), (-170, 360), color="success"),
        text("CashLabel", "Cash", (0.5, 0.0), (200, 48), (-35, 360), font=30, align="Left"),
        text("Cash", "0", (0.5, 0.0), (200, 48), (150, 360), font=40, extra=[{"type": "LevelCompleteHandler"}]),
        image("ClockIcon", "Clock", (0.5, 0.0), (48, 48), (-170, 420), color="accent"),
        text("TimeLabel", "Time left", (0.5, 0.0), (200, 48), (-35, 420), font=30, align="Left"),
        text("Time", "", (0.5, 0.0), (200, 48), (150, 420), font=40),
        *run_time_rows(),
        button("Home", "Home", [bind("GenericButtonHandler", string="Home")], (0.5, 1.0), (200, 84), (-230, -70), icon="Home", interactable=False),
        button("Restart", "Retry", [bind("GenericButtonHandler", string="Restart")], (0.5, 1.0), (200, 84), (0, -70), icon="Restart", interactable=False),
        button("Next", "Next", [bind("GenericButtonHandler", string="Next")], (0.5, 1.0), (200, 84), (230, -70), style="success", icon="Next", interactable=False),
    ])
    hud = node("GameplayPanel", [stretch()], [
        node("CoinBox", [rect((0.0, 0.0), (220, 76), (130, 56)), {"type": "Image", "sprite": "RoundedRect", "color": "track"}], [
            image("Icon", "Coin", (0.0, 0.5), (52, 52), (40, 0), color="gold"),
            text("Count", "0/0", (0.0, 0.5), (140, 60), (130, 0), font=40),
        ]),
        node("TimerBox", [rect((0.5, 0.0), (220, 76), (0, 112)), {"type": "Image", "sprite": "RoundedRect", "color": "track"}], [
            image("Icon", "Clock", (0.0, 0.5), (50, 50), (40, 0), color="accent"),
            text("Seconds", "0", (0.0, 0.5), (140, 60), (130, 0), font=44),
            node("TimerAnimated", [rect((0.5, 0.5), (220, 76)), {"type": "Image", "sprite": "RoundedRect", "color": "#36c95a55"},
                                   {"type": "Animation", "playOnStart": "pulse", "clips": [
                                       {"name": "pulse", "tracks": [
                                           {"property": "scale", "keys": [[0, [1.25, 1.25, 1]], [0.6, [1, 1, 1]]]},
                                           {"property": "alpha", "keys": [[0, 1], [0.6, 0]]}]}]}], active=False),
        ]),
        button("Pause", "", [bind("Paused")], (1.0, 0.0), (84, 84), (-70, 56), icon="Pause"),
        button("CameraButton", "", [bind("ChangeCamera", target="ZephCamera", component="CameraHandler")], (1.0, 0.0), (84, 84), (-170, 56), icon="Camera"),
        drive_controls(),
        speedometer(),
        goal_banner(),
        split_box(),
    ])
    controller = node(GH, [{
        "type": "GameplayHandler",
        "pausePanel": "Canvas/PausePanel", "levelFailPanel": "Canvas/LevelFailPanel",
        "levelCompletePanel": "Canvas/LevelCompletePanel", "gameplaypanel": "Canvas/GameplayPanel",
        "watchVideoPanel": "Canvas/WatchVideoPanel", "settingsPanel": "Canvas/SettingsPanel",
        "loadingPanel": "Canvas/LoadingPanel", "coinsText": "Canvas/GameplayPanel/CoinBox/Count",
        "timerText": "Canvas/GameplayPanel/TimerBox/Seconds",
        "coinsCollectedText": "Canvas/LevelCompletePanel/Card/Coins", "totalCashText": "Canvas/LevelCompletePanel/Card/Cash",
        "remainingTimeText": "Canvas/LevelCompletePanel/Card/Time",
        "stars": [f"Canvas/LevelCompletePanel/Card/Star{i}" for i in range(3)],
        "levels_Data": LEVEL_RECORDS,
        "timerAnimated": "Canvas/GameplayPanel/TimerBox/TimerAnimated", "endingPoint": "Finish",
        "levelCompleteButtons": [f"Canvas/LevelCompletePanel/Card/{b}" for b in ("Home", "Restart", "Next")],
        "completeCollider": "Finish/EndVolume", "starAnimationSound": "star", "musicAudioSource": "Music",
        "winParticleEffect": "WinEffect", "noVideoFound": "Canvas/WatchVideoPanel/Card/NoVideo",
        "videoSkippedNotice": "Canvas/WatchVideoPanel/Card/Skipped",
    }, GHOST_RACER])
    # The finish line's volume, as wide as the widest road and its margins; the gate that marks it
    # is each level's own (gen_levels.py), sized to its road.
    finish = node("Finish", [], [
        node("EndVolume", [{"type": "BoxCollider", "isTrigger": True, "size": [20, 6, 2]}], tag="EndTrigger"),
    ])
    place(finish, {"EndVolume": [0, 3, 0]})
    objects = [
        ADS, LOOK, node("GameSettings", [{"type": "FPS60"}, {"type": "SavedVolumes"}]), controller,
        # The boost button's flames ride on the car ("boost_particles" of every vehicle template).
        node("BoostHandler", [{"type": "BoostHandler", "nosButton": f"{HUD}/DriveControls/Pedals/Boost"}]),
        node("ZephCamera", [{"type": "Camera", "fieldOfView": 62}, {"type": "DriveCamera"}, {"type": "AudioListener"},
                                  {"type": "CameraHandler", "zephCam": "ZephCamera"}]),
        node("CoinAudioSource", [{"type": "AudioSource", "clip": "coin"}]),
        node("Music", [{"type": "AudioSource", "clip": "music_level", "loop": True, "playOnAwake": True, "group": "Music", "volume": 0.6}]),
        finish,
        node("WinEffect", [{"type": "ParticleSystem", "preset": "confetti", "burst": 160}], active=False),
        canvas([hud, pause, {"template": "SettingsPanel"}, offer, failed, complete, loading_panel(1, False)]),
    ]
    return {"objects": objects}


HUD = "Canvas/GameplayPanel"
# The driving controls float over sky, cloud and road alike: a dark translucent disc shows against
# white cloud, its light rim against the dark road, and the glyph sits on the disc.
CONTROL_BACKING = "#0b1633a6"
CONTROL_RIM = "#ffffffb3"


def drive_button(name, action, sprite, anchor, pos, size=130, color="#ffffff"):
    glyph = round(size * 0.62)
    return node(name, [rect(anchor, (size, size), pos), {"type": "Image", "sprite": "Circle", "color": CONTROL_BACKING},
                       {"type": "DriveButton", "action": action}], [
        image("Rim", "Ring", size=(size, size), color=CONTROL_RIM, thickness=4, raycastTarget=False),
        image("Glyph", sprite, size=(glyph, glyph), color=color, raycastTarget=False),
    ])


def drive_controls():
    """The on-screen driving controls, shown to a touch player; the layout shows the pedals and the
    group of the chosen controller type."""
    base = f"{HUD}/DriveControls"
    return node("DriveControls", [stretch(), {"type": "DriveControlsLayout", "pedals": f"{base}/Pedals", "buttons": f"{base}/Buttons",
                                              "tilt": f"{base}/Tilt", "steeringWheel": f"{base}/Wheel"}], [
        node("Pedals", [stretch()], [
            drive_button("Accelerate", "Accelerate", "ArrowUp", (1.0, 1.0), (-100, -110), color="#4ee06f"),
            drive_button("Brake", "Brake", "ArrowDown", (1.0, 1.0), (-250, -90), 110, color="#ff5d6c"),
            drive_button("Boost", "Boost", "Flame", (1.0, 1.0), (-110, -260), 110, color="#ffb02e"),
        ]),
        node("Buttons", [stretch()], [
            drive_button("Left", "Left", "ArrowLeft", (0.0, 1.0), (100, -110)),
            drive_button("Right", "Right", "ArrowRight", (0.0, 1.0), (260, -110)),
        ]),
        node("Tilt", [stretch()], [text("Hint", "Tilt to steer", (0.0, 1.0), (300, 50), (190, -60), font=28)], active=False),
        node("Wheel", [stretch()], [
            node("Rim", [rect((0.0, 1.0), (220, 220), (170, -150)),
                         {"type": "Image", "sprite": "Ring", "color": CONTROL_BACKING, "thickness": 36}, {"type": "SteeringWheel"}], [
                image("Ring", "Ring", size=(204, 204), color="#ffffffd9", thickness=16, raycastTarget=False),
                image("SpokesShade", "Rect", size=(180, 24), color=CONTROL_BACKING, raycastTarget=False),
                image("ColumnShade", "Rect", (0.5, 0.5), (24, 90), (0, 45), color=CONTROL_BACKING, raycastTarget=False),
                image("Spokes", "Rect", size=(176, 10), color="#ffffffd9", raycastTarget=False),
                image("Column", "Rect", (0.5, 0.5), (10, 88), (0, 44), color="#ffffffd9", raycastTarget=False),
                image("Hub", "Circle", size=(58, 58), color="#0b1633e6", raycastTarget=False),
            ]),
        ], active=False),
    ])


def speedometer():
    """Bottom centre, between the steering buttons and the pedals, below the car."""
    path = f"{HUD}/Speedometer"
    return node("Speedometer", [rect((0.5, 1.0), (250, 96), (0, -64)), {"type": "Image", "sprite": "RoundedRect", "color": "track", "raycastTarget": False},
                                {"type": "Speedometer", "speedText": f"{path}/Value", "speedBar": f"{path}/Bar"}], [
        text("Value", "0", (0.5, 0.0), (150, 60), (-38, 38), font=52, align="Right"),
        text("Unit", "km/h", (0.5, 0.0), (80, 30), (86, 46), font=24, color="#ffffffb3", align="Left"),
        image("BarBack", "RoundedRect", (0.5, 1.0), (212, 12), (0, -17), color="#ffffff29", cornerRadius=6, raycastTarget=False),
        image("Bar", "RoundedRect", (0.5, 1.0), (212, 12), (0, -17), color="accent", cornerRadius=6, raycastTarget=False,
              fillMethod="Horizontal", fillAmount=0),
    ])


def goal_banner():
    """The level's goals while the level starts, compact, in the sky at the top between the coins
    and the buttons (no ad banner is drawn there while driving), so the road ahead stays in view;
    the banner hides itself."""
    path = f"{HUD}/GoalBanner"
    return node("GoalBanner", [rect((0.5, 0.0), (600, 58), (0, 38)), {"type": "Image", "sprite": "RoundedRect", "color": "track", "raycastTarget": False},
                               {"type": "LevelGoalBanner", "headlineText": f"{path}/Headline", "starsText": f"{path}/Stars"}], [
        text("Headline", "", (0.5, 0.0), (580, 30), (0, 17), font=26),
        text("Stars", "", (0.5, 0.0), (580, 24), (0, 42), font=20, color="star"),
    ])


GHOST_RACER = {
    "type": "GhostRacer", "splitPanel": "Canvas/GameplayPanel/Split",
    "splitTimeText": "Canvas/GameplayPanel/Split/Time", "splitDeltaText": "Canvas/GameplayPanel/Split/Delta",
    "runTimeText": "Canvas/LevelCompletePanel/Card/RunTime", "newBestText": "Canvas/LevelCompletePanel/Card/NewBest",
    "ghostToggle": "Canvas/PausePanel/Card/Ghost",
}


def split_box():
    """A checkpoint's split time and its difference to the best run, under the timer for two seconds."""
    return node("Split", [rect((0.5, 0.0), (340, 60), (0, 196)), {"type": "Image", "sprite": "RoundedRect", "color": "track"}], [
        text("Time", "0:00.00", (0.0, 0.5), (170, 56), (95, 0), font=36),
        text("Delta", "", (1.0, 0.5), (150, 56), (-85, 0), font=36, color="success"),
    ], active=False)


def run_time_rows():
    """The complete panel's time used against the best run, and the new-best note."""
    return [
        text("RunTime", "", (0.5, 0.0), (700, 44), (0, 478), font=30),
        text("NewBest", "New best!", (0.5, 0.0), (400, 44), (0, 522), font=34, color="gold", extra=[]),
    ]


def ghost_toggle():
    """The best run's ghost on or off, saved under GhostOn."""
    return node("Ghost", [rect((1.0, 0.0), (170, 40), (-110, 124)),
                          {"type": "Toggle", "label": "Ghost", "fontSize": 22, "isOn": True,
                           "onValueChanged": [bind("GhostToggle", component="GhostRacer")]}])


def place(tree, positions):
    for child in tree.get("children", []):
        if child["name"] in positions:
            child["position"] = positions[child["name"]]


SPLASH = "SplashController"
PRIVACY_LINK = "https://tarvolt.example.org/privacy"


def privacy_panel():
    """Asked at every launch until consent is given. Accept records the choice and goes on, as a
    player expects of it; decline only records, and the close button goes on from there."""
    return panel("PrivacyPanel", "YOUR PRIVACY", (820, 560), [
        text("Line1", "Tarvolt shows ads to stay free.", (0.5, 0.0), (760, 44), (0, 150), font=30),
        text("Line2", "May our ad partners use your data to choose them?", (0.5, 0.0), (760, 44), (0, 194), font=30),
        button("Accept", "Accept", [bind("OnAcceptClicked", target=SPLASH), bind("ClosePrivacyPanel", target=SPLASH)], (0.5, 0.0), (300, 84), (-170, 290), style="success", icon="Check"),
        button("Decline", "Decline", [bind("OnDeclinedClicked", target=SPLASH)], (0.5, 0.0), (300, 84), (170, 290), style="danger", icon="Close"),
        button("Policy", "Read the privacy policy", [bind("OpenPrivacyURL", target=SPLASH)], (0.5, 0.0), (460, 64), (0, 390), font=28),
        text("Hint", "Your choice is kept. Close this panel to play.", (0.5, 1.0), (760, 40), (0, -50), font=24, color="#ffffffb3"),
        button("Close", "", [bind("ClosePrivacyPanel", target=SPLASH)], (1.0, 0.0), (72, 72), (-50, 50), icon="Close"),
    ])


def splash_scene():
    backdrop = node("Splash", [stretch(), {"type": "Image", "sprite": "Rect", "color": "#0b1633"}], [
        text("Title", "TARVOLT", (0.5, 0.4), (900, 140), font=120, color="accent"),
        text("Tagline", "Stunt driving in the sky", (0.5, 0.56), (700, 50), font=34),
    ])
    controller = node(SPLASH, [{"type": "SplashHnadler", "PrivacyPanel": "Canvas/PrivacyPanel",
                                "loadingPanel": "Canvas/LoadingPanel", "privacyLink": PRIVACY_LINK}])
    remote = node("RemoteConfig", [{"type": "RemoteConfigHandler"}, {"type": "InitializeFirebase"}])
    return {"objects": [ADS, remote, LOOK, node("SplashCamera", [{"type": "Camera"}]), controller,
                        canvas([backdrop, privacy_panel(), loading_panel(1, False)])]}


LEVEL_RECORDS = json.load(open(os.path.join(os.path.dirname(__file__), "levels.json")))["records"]

ENUM_KEYS = ("sprite", "icon", "fillMethod", "align", "valign")


def enum_case(tree):
    """Enumerations are written in lower camel case ("roundedRect", "radial")."""
    if isinstance(tree, dict):
        for k, v in tree.items():
            if k in ENUM_KEYS and isinstance(v, str):
                tree[k] = v[:1].lower() + v[1:]
            else:
                enum_case(v)
    elif isinstance(tree, list):
        for v in tree:
            enum_case(v)
    return tree


if __name__ == "__main__":
    check = "--check" in sys.argv[1:]
    out = Output(check, "gen_scenes.py")
    out.write(os.path.join(ASSETS, "templates", "SettingsPanel.json"),
              {"comment": generated_note("gen_scenes.py", "ui_kit.py"), **enum_case(settings_panel())})
    for name, scene in (("splash", splash_scene()), ("menu", menu_scene(ADS, canvas, LEVEL_RECORDS)), ("level", level_scene())):
        out.write(os.path.join(ASSETS, "scenes", name + ".json"),
                  {"comment": generated_note("gen_scenes.py", "levels.json, catalogue.json and the scene modules"), **enum_case(scene)})
    out.finish()
