"""The menu scene (index 1): the showroom in the clouds, the camera rig and the six panels of the menu
with its extra panels, generated from the garage catalogue (catalogue.json) and the level records.

Panels, in flow order: 0 quit, 1 main, 2 garage, 3 paint (modification 0), 4 parts (modification 1),
5 level map. Extra panels: 0 short of cash, 1 more games (may show an interstitial), 2 settings,
3 the cash bar and 4 the corner buttons (shown from the main panel on), 5 the loading screen.
"""
import math

from car_model import car_children, ground_depth, load_catalogue, modification_records
from ui_kit import bind, button, image, node, panel, rect, stretch, text

MENU = "Menu"  # the object carrying UIHandler
GAMES = "PlayServices"  # the object carrying playServicesScript
TURNTABLE_TOP = 19.42  # metres: where a shown model stands (the garage lifts it there)
HIDDEN_Y = 17.0  # metres: where the models not shown wait, under the turntable
PIVOT = [0.0, 19.75, 0.0]  # what the camera rig looks at and orbits: the middle of the car
PANELS = ["QuitPanel", "MainPanel", "GaragePanel", "PaintPanel", "PartsPanel", "LevelMapPanel"]
EXTRAS = ["NoCashPanel", "MoreGamesPanel", "SettingsPanel", "CashBar", "CornerButtons", "LoadingScreen"]
SHOP = "Canvas/ShopBar"


def c(path):
    return "Canvas/" + path


def look_at(eye, target):
    """Euler degrees [pitch, yaw, 0] of a rig at `eye` facing `target` (+Z forward, pitch down positive)."""
    d = [t - e for t, e in zip(target, eye)]
    flat = math.hypot(d[0], d[2])
    return [round(math.degrees(math.atan2(-d[1], flat)), 3), round(math.degrees(math.atan2(d[0], d[2])), 3), 0]


def viewpoint(eye, target=PIVOT):
    return {"position": eye, "rotation": look_at(eye, target)}


# The rig's viewpoints: 0 the paint (the side and front of the car), 1 the rear, 2 the parts (high at
# the rear quarter, over spoilers, wings and roof racks). The garage's own view is where the rig starts.
GARAGE_EYE = [5.6, 21.6, 7.4]
VIEWPOINTS = [viewpoint([7.6, 21.2, 4.6], [0.0, 19.45, 0.0]), viewpoint([0.0, 21.8, -8.0]), viewpoint([-5.4, 23.2, -6.4], [0.0, 19.3, 0.0])]


def showroom(cars):
    """A round platform over the clouds with a turntable, and every car of the catalogue on it."""
    models = []
    for i, car in enumerate(cars):
        models.append({"name": f"Car{i}", "position": [0, TURNTABLE_TOP if i == 0 else HIDDEN_Y, 0],
                       **({} if i == 0 else {"active": False}),
                       "children": [{"name": "Model", "position": [0, round(ground_depth(car), 4), 0], "children": car_children(car)}]})
    clouds = []
    for k in range(14):
        a = k * 2 * math.pi / 14 + 0.3
        r = 16 + (k % 3) * 7
        clouds.append({"name": f"Cloud{k}", "position": [round(r * math.sin(a), 2), 12.5 - (k % 4) * 1.5, round(r * math.cos(a), 2)],
                       "scale": 0.6 + (k % 3) * 0.25,
                       "components": [{"type": "MeshRenderer", "castShadows": False, "mesh": {"kind": "cloud", "radius": 9, "seed": k + 3},
                                       "materials": [{"color": "#ffffff", "emissive": "#4a4e58", "specular": 0.0}]}]})
    stage = [
        {"name": "Platform", "position": [0, 18.72, 0], "components": [
            {"type": "MeshRenderer", "mesh": {"kind": "cylinder", "radius": 5.4, "height": 0.8, "segments": 48},
             "materials": [{"color": "#3d4760", "specular": 0.2}]}]},
        {"name": "Rim", "position": [0, 19.13, 0], "components": [
            {"type": "MeshRenderer", "mesh": {"kind": "cylinder", "radius": 4.0, "height": 0.04, "segments": 48},
             "materials": [{"color": "#2f6fd0", "specular": 0.1}]}]},
        {"name": "Turntable", "position": [0, TURNTABLE_TOP - 0.15, 0], "components": [
            {"type": "MeshRenderer", "mesh": {"kind": "cylinder", "radius": 3.7, "height": 0.3, "segments": 48},
             "materials": [{"color": "#b9bfcc", "specular": 0.3}]}]},
    ]
    return {"name": "Showroom", "children": stage + models + clouds}


def model_root(i):
    return f"Showroom/Car{i}/Model"


def catalogue_records(categories, with_price=True):
    out = []
    for cat in categories:
        out.append({"name": cat["name"], "item_Selected": 0, "purchaseable_Objects": [
            {"name": item["name"], "price": item["price"], "mesh_Object": f"Showroom/Car{i}",
             "purchaseable_Customization": modification_records(item, model_root(i), with_price)}
            for i, item in enumerate(cat["items"])]})
    return out


def back_button():
    return button("Back", "Back", [bind("PreviousButton", target=MENU)], (0.0, 1.0), (200, 80), (130, -70), icon="ArrowLeft", font=30)


def header(title):
    return text("Header", title, (0.5, 0.0), (700, 70), (0, 112), font=52, color="accent")


def swatch_rows(cars):
    """Panel 3's buttons: one row of paint swatches per car, each bound to its variation index."""
    rows = []
    for i, car in enumerate(cars):
        n = len(car["paints"])
        swatches = []
        for v, p in enumerate(car["paints"]):
            x = (v - (n - 1) / 2) * 120
            swatches.append(button(f"Paint{v}", "", [bind("Apply_Modifications", target=MENU, int=v)], (0.5, 1.0), (112, 124), (x, -205),
                                   style="track", extra=[]))
            name = text("Name", p["name"], (0.5, 1.0), (104, 28), (0, -20), font=17, shadow=False)
            name["components"][1]["fit"] = True
            swatches[-1]["children"] = [
                image("Ring", "Circle", (0.5, 0.0), (74, 74), (0, 44), color="#ffffff", raycastTarget=False),
                image("Swatch", "Circle", (0.5, 0.0), (66, 66), (0, 44), color=p["color"], raycastTarget=False),
                name,
            ]
        rows.append(node(f"Paints{i}", [stretch()], swatches, active=i == 0))
    return rows


def part_rows(cars):
    """Panel 4's buttons: one row of part names per car, each bound to its variation index."""
    rows = []
    for i, car in enumerate(cars):
        n = len(car["parts"])
        rows.append(node(f"Parts{i}", [stretch()], [
            button(f"Part{v}", p["name"], [bind("Apply_Modifications", target=MENU, int=v)], (0.5, 1.0), (200, 76), ((v - (n - 1) / 2) * 215, -200),
                   style="track", font=26)
            for v, p in enumerate(car["parts"])], active=i == 0))
    return rows


def level_map(records):
    """Panel 5: one button per level record, five to a row, each with its lock and three stars."""
    cells = []
    for i, rec in enumerate(records):
        col, row = i % 5, i // 5
        in_row = min(5, len(records) - row * 5)
        x, y = (col - (in_row - 1) / 2) * 200, 240 + row * 150
        cell = button(f"Level{i}", str(i + 1), [bind("LoadLevel", target=MENU, int=i)], (0.5, 0.0), (170, 126), (x, y),
                      style="button", font=46, interactable=False)
        cell["children"] = [
            image("Lock", "Lock", (1.0, 0.0), (44, 44), (-26, 26), color="#ffffffe0", raycastTarget=False),
            *[image(f"Star{s}", "Star", (0.5, 1.0), (32, 32), ((s - 1) * 36, -18), color="star", active=False, raycastTarget=False)
              for s in range(3)],
        ]
        cells.append(cell)
    return node("LevelMapPanel", [stretch()], [
        node("Shade", [stretch(), {"type": "Image", "sprite": "Rect", "color": "#0b1633b0"}]),
        header("CHOOSE A LEVEL"),
        *cells,
        back_button(),
    ], active=False)


def games_buttons():
    """The games services' three entry points, stacked in the main panel's bottom right corner."""
    entries = [("SignIn", "Sign in", "signin", "Check"), ("Leaderboard", "Leaderboard", "showLeaderboard", "Star"),
               ("Achievements", "Achievements", "showAchievement", "Star")]
    return [button(name, label, [bind(method, target=GAMES, component="playServicesScript")], (1.0, 1.0), (260, 64),
                   (-150, -56 - 76 * (len(entries) - 1 - i)), font=26, icon=icon)
            for i, (name, label, method, icon) in enumerate(entries)]


def panels(cars, records):
    quit_panel = panel("QuitPanel", "QUIT TARVOLT?", (620, 360), [
        button("QuitYes", "Quit", [bind("ExtraButtonsCodeHandler", target=MENU, string="QuitYes")], (0.5, 1.0), (240, 84), (-140, -80), style="danger", icon="Close"),
        button("Stay", "Play on", [bind("NextButton", target=MENU)], (0.5, 1.0), (240, 84), (140, -80), style="success", icon="Play"),
        text("Question", "Leave the clouds for now?", (0.5, 0.0), (560, 50), (0, 160), font=30),
    ])
    main = node("MainPanel", [stretch()], [
        text("Title", "TARVOLT", (0.5, 0.0), (900, 150), (0, 120), font=130, color="accent"),
        text("Tagline", "Stunt driving above the clouds", (0.5, 0.0), (800, 50), (0, 205), font=34),
        button("Play", "PLAY", [bind("NextButton", target=MENU)], (0.5, 1.0), (320, 100), (0, -90), style="success", icon="Play", font=44),
        button("Exit", "", [bind("PreviousButton", target=MENU)], (0.0, 1.0), (84, 84), (70, -70), style="danger", icon="Close"),
        *games_buttons(),
    ])
    garage = node("GaragePanel", [stretch()], [
        header("GARAGE"),
        *[text(f"Name{i}", car["name"], (0.5, 0.0), (600, 50), (0, 172), font=34) for i, car in enumerate(cars)],
        button("Left", "", [bind("ShopItemsNavigation", target=MENU, string="Left")], (0.0, 0.5), (100, 100), (90, 0), icon="ArrowLeft"),
        button("Right", "", [bind("ShopItemsNavigation", target=MENU, string="Right")], (1.0, 0.5), (100, 100), (-90, 0), icon="ArrowRight"),
        back_button(),
    ], active=False)
    paint = node("PaintPanel", [stretch()], [header("PAINT"), *swatch_rows(cars), back_button()], active=False)
    parts = node("PartsPanel", [stretch()], [header("PARTS"), *part_rows(cars), back_button()], active=False)
    return [quit_panel, main, garage, paint, parts, level_map(records)]


def shop_bar():
    """The price tag, the buy button and the garage's next button, shared by panels 2 to 4."""
    return node("ShopBar", [stretch()], [
        node("PriceBG", [rect((0.5, 1.0), (240, 80), (0, -70)), {"type": "Image", "sprite": "RoundedRect", "color": "track"}], [
            image("Coin", "Coin", (0.0, 0.5), (44, 44), (40, 0), color="gold"),
            text("Price", "0$", (0.0, 0.5), (160, 60), (140, 0), font=44),
        ]),
        button("BuyButton", "BUY", [bind("BuyButton", target=MENU)], (1.0, 1.0), (260, 90), (-170, -70), style="accent", icon="Coin", font=40),
        button("NextButton", "NEXT", [bind("NextButton", target=MENU)], (1.0, 1.0), (260, 90), (-170, -70), style="success", icon="Next", font=40,
               active=False),
    ], active=False)


def extra_panels():
    no_cash = panel("NoCashPanel", "NOT ENOUGH CASH", (640, 380), [
        text("Hint", "Finish levels to earn cash: 100$ and 20$ a coin", (0.5, 0.0), (560, 90), (0, 170), font=28, extra=[]),
        button("Ok", "OK", [bind("ExtraPanelsCloseButton", target=MENU)], (0.5, 1.0), (220, 84), (0, -80), style="success", icon="Check"),
    ])
    no_cash["children"][0]["children"][1]["components"][1]["wrap"] = True
    more = panel("MoreGamesPanel", "MORE GAMES", (640, 400), [
        text("Hint", "More stunt games from the makers of Tarvolt", (0.5, 0.0), (560, 90), (0, 170), font=28),
        button("MoreGames", "Open store", [bind("ExtraButtonsCodeHandler", target=MENU, string="MoreGames")], (0.5, 1.0), (280, 84), (-150, -80),
               style="success", icon="Next"),
        button("Close", "Close", [bind("ExtraPanelsCloseButton", target=MENU)], (0.5, 1.0), (220, 84), (160, -80), icon="Close"),
    ])
    # The settings panel shared with the level; its Close goes through the menu, which tracks the open extra panel.
    settings = {"template": "SettingsPanel", "overrides": [
        {"path": "Card/Close", "type": "Button", "onClick": [bind("ExtraPanelsCloseButton", target=MENU)]}]}
    cash_bar = node("CashBar", [stretch()], [
        node("CashBox", [rect((0.0, 0.0), (240, 76), (150, 56)), {"type": "Image", "sprite": "RoundedRect", "color": "track"}], [
            image("Icon", "Coin", (0.0, 0.5), (50, 50), (40, 0), color="gold"),
            text("Cash", "0$", (0.0, 0.5), (160, 60), (145, 0), font=40, extra=[{"type": "UserCashUpdater"}]),
        ]),
    ])
    corner = node("CornerButtons", [stretch()], [
        button("Share", "Share", [bind("ExtraButtonsCodeHandler", target=MENU, string="Share")], (1.0, 0.0), (180, 64), (-110, 50), font=26, icon="Share"),
        button("MoreGamesButton", "More", [bind("ExtraPanelsHandlerButton", target=MENU, int=1)], (1.0, 0.0), (180, 64), (-110, 128), font=26, icon="Play"),
        button("Settings", "", [bind("ExtraPanelsHandlerButton", target=MENU, int=2)], (1.0, 0.0), (64, 64), (-168, 206), icon="Gear"),
    ])
    loading = node("LoadingScreen", [stretch(), {"type": "Image", "sprite": "Rect", "color": "#0b1633"},
                                      {"type": "MenuLoadingScreen", "loadingSlider": c("LoadingScreen/Bar")}], [
        text("Title", "TARVOLT", (0.5, 0.4), (900, 140), font=120, color="accent"),
        text("Hint", "Loading…", (0.5, 0.62), (600, 50), font=32),
        node("Bar", [rect((0.5, 0.72), (640, 34)), {"type": "Slider", "minValue": 0, "maxValue": 60, "value": 0, "showKnob": False,
                                                    "interactable": False}]),
    ], active=False)
    return [no_cash, more, settings, cash_bar, corner, loading]


def share_message():
    return node("ShareMessage", [rect((0.5, 1.0), (720, 70), (0, -190)), {"type": "Image", "sprite": "RoundedRect", "color": "track"}], [
        text("Text", "Link copied: paste it to share Tarvolt", (0.5, 0.5), (700, 60), font=30),
    ], active=False)


def controller(categories, cars, records):
    extras = extra_panels()
    ui = {
        "type": "UIHandler",
        "uIPanels": [c(p) for p in PANELS],
        "extraUIPanels": [c(p) for p in EXTRAS],
        "add_Ons": [c("SettingsPanel")],
        "purchaseable_Categories": catalogue_records(categories),
        "priceText": c("ShopBar/PriceBG/Price"), "playerCashText": c("CashBar/CashBox/Cash"),
        "priceBG": c("ShopBar/PriceBG"), "buyButton": c("ShopBar/BuyButton"), "shopNextButton": c("ShopBar/NextButton"),
        "levels_Data": [{"name": r["name"], "lockImage": c(f"LevelMapPanel/Level{i}/Lock"),
                         "level_Stars": [c(f"LevelMapPanel/Level{i}/Star{s}") for s in range(3)],
                         "level_Button": c(f"LevelMapPanel/Level{i}")} for i, r in enumerate(records)],
        "shareMessage": c("ShareMessage"),
    }
    return node(MENU, [
        ui,
        {"type": "Customizer", "purchaseable_Categories": catalogue_records(categories)},
        {"type": "ShownWithPanels", "target": SHOP, "panels": [c(p) for p in PANELS[2:5]]},
        {"type": "ShownForItem", "handler": MENU, "groups": [c(f"PaintPanel/Paints{i}") for i in range(len(cars))]},
        {"type": "ShownForItem", "handler": MENU, "groups": [c(f"PartsPanel/Parts{i}") for i in range(len(cars))]},
        {"type": "ShownForItem", "handler": MENU, "groups": [c(f"GaragePanel/Name{i}") for i in range(len(cars))]},
    ]), extras


def menu_scene(ads, canvas, level_records):
    categories = load_catalogue()
    cars = categories[0]["items"]
    menu, extras = controller(categories, cars, level_records)
    look = node("Sky", [{"type": "RenderSettings", "sunDirection": [0.5, 0.8, 0.55], "sunColor": "#fffaf2",
                         "ambientSky": [0.52, 0.55, 0.62], "ambientGround": [0.46, 0.45, 0.44],
                         "fogStart": 80, "fogEnd": 600, "shadowRadius": 12}])
    rig = {"name": "MenuRig", "position": GARAGE_EYE, "rotation": look_at(GARAGE_EYE, PIVOT), "components": [
        {"type": "CameraFocusHandler", "enabled": False, "targertPositions": VIEWPOINTS},
        {"type": "OrbitControl", "target": PIVOT},
    ], "children": [{"name": "MenuCamera", "components": [{"type": "Camera", "fieldOfView": 50}, {"type": "AudioListener"}]}]}
    return {"objects": [
        ads, look, node("GameSettings", [{"type": "FPS60"}, {"type": "SavedVolumes"}]), rig, showroom(cars), menu,
        node(GAMES, [{"type": "playServicesScript"}]),
        node("Music", [{"type": "AudioSource", "clip": "music_menu", "loop": True, "playOnAwake": True, "group": "Music", "volume": 0.6}]),
        canvas(panels(cars, level_records) + [shop_bar()] + extras[3:5] + [share_message()] + extras[0:3] + extras[5:]),
    ]}
