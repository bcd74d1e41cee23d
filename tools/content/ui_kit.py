"""Small builders for UI objects of scene files: rectangles, texts, buttons, images, panels."""

GH = "LevelController"  # the object carrying the level controller in the level scene


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=None, anchor_max=None):
    r = {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
         "position": list(pos), "size": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def stretch(margin=0):
    return {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [-2 * margin, -2 * margin]}


def node(name, components, children=None, active=True, tag=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    if tag:
        o["tag"] = tag
    return o


def text(name, value, anchor=(0.5, 0.5), size=(400, 60), pos=(0, 0), font=36, color=None, align=None, shadow=True, extra=None):
    t = {"type": "Text", "text": value, "fontSize": font, "shadow": shadow}
    if color:
        t["color"] = color
    if align:
        t["align"] = align
    return node(name, [rect(anchor, size, pos), t] + (extra or []))


def image(name, sprite, anchor=(0.5, 0.5), size=(64, 64), pos=(0, 0), color=None, extra=None, active=True, **fields):
    i = {"type": "Image", "sprite": sprite}
    if color:
        i["color"] = color
    i.update(fields)
    return node(name, [rect(anchor, size, pos), i] + (extra or []), active=active)


def bind(method, target=GH, component=None, **arg):
    b = {"target": target, "method": method}
    if component:
        b["component"] = component
    b.update(arg)
    return b


def button(name, label, bindings, anchor=(0.5, 0.5), size=(280, 84), pos=(0, 0), style=None, icon=None,
           interactable=True, font=34, active=True, extra=None):
    b = {"type": "Button", "label": label, "fontSize": font, "onClick": bindings}
    if style:
        b["style"] = style
    if icon:
        b["icon"] = icon
    if not interactable:
        b["interactable"] = False
    return node(name, [rect(anchor, size, pos), b] + (extra or []), active=active)


def panel(name, title, size, children, active=False, color="panel", extra=None, title_font=56):
    """A centred rounded card over a dimmed backdrop."""
    backdrop = node(name, [stretch(), {"type": "Image", "sprite": "Rect", "color": "backdrop"}] + (extra or []), [
        node("Card", [rect((0.5, 0.5), size), {"type": "Image", "sprite": "RoundedRect", "color": color, "shadow": True}], [
            text("Title", title, (0.5, 0.0), (size[0] - 40, 80), (0, 70), font=title_font, color="accent"),
        ] + children),
    ], active=active)
    return backdrop


ACTIONS = ("Throttle", "Brake", "SteerLeft", "SteerRight", "Handbrake", "Boost", "Camera", "Pause", "Retry")


def settings_panel():
    """The settings panel template: placed by the menu and the level as {"template": "SettingsPanel"}
    under their canvas. Its bindings stay inside the template, so it works wherever it is placed."""
    root = "SettingsPanel"
    card = root + "/Card"

    def handler(method, **arg):
        return bind(method, target=root, component="SettingsHandler", **arg)

    def row(label, y, widget):
        return [text(label + "Label", label, (0.5, 0.0), (300, 56), (-190, y), font=30, align="Left"), widget]

    def at(y, size=(320, 58)):
        return rect((0.5, 0.0), size, (170, y))

    reverse = node("ReverseCamera", [at(320), {"type": "Button", "label": "", "fontSize": 30,
                                              "onClick": [handler("ReverseCameraButtonHandler")]}], [
        text("ReverseOff", "ON", font=32, size=(300, 56)),
        text("ReverseOn", "OFF", font=32, size=(300, 56)),
    ])
    widgets = [
        *row("Controls", 140, node("Controls", [at(140), {"type": "Dropdown", "options": [], "value": 0,
                                                           "onValueChanged": [handler("ControllerDPDHandler")]},
                                                {"type": "DropDownValueLoader"}])),
        *row("Quality", 230, node("Quality", [at(230), {"type": "Dropdown", "options": [], "value": 0,
                                                         "onValueChanged": [handler("QualityDPDHandler")]},
                                              {"type": "DropDownValueLoader"}])),
        *row("Look back reversing", 320, reverse),
        *row("Music", 400, node("Music", [at(400, (320, 40)), {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                                                               "onValueChanged": [handler("Volume_Controller")]}])),
        *row("Sounds", 465, node("Sounds", [at(465, (320, 40)), {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                                                                 "onValueChanged": [handler("SFXVolumeController")]}])),
        *row("Rumble", 530, node("Rumble", [rect((0.5, 0.0), (110, 52), (65, 530)), {"type": "Toggle", "isOn": True,
                                                                                   "onValueChanged": [handler("RumbleToggleHandler")]}])),
        button("Keys", "Keys", [handler("ShowKeys", int=1)],
               (0.5, 1.0), (220, 72), (-130, -60), icon="Gear", font=30),
        button("Close", "Close", [handler("CloseButton")], (0.5, 1.0), (220, 72), (130, -60), icon="Close", font=30),
    ]
    keys_path = card + "/KeyBindings"
    rows = [button(f"Row{a}", a, [bind("StartRebind", target=keys_path, component="KeyBindingsPanel", int=i)],
                   (0.5, 0.0), (600, 46), (0, 128 + 47 * i), font=26)
            for i, a in enumerate(ACTIONS)]
    keys = node("KeyBindings", [stretch(), {"type": "Image", "sprite": "RoundedRect", "color": "#1b2a4e"},
                                {"type": "KeyBindingsPanel", "rows": [f"{keys_path}/Row{a}" for a in ACTIONS],
                                 "message": keys_path + "/Message"}], [
        text("Title", "KEYS", (0.5, 0.0), (700, 80), (0, 70), font=56, color="accent"),
        *rows,
        text("Message", "Press a row, then the new key or button", (0.5, 0.0), (700, 40), (0, 560), font=26),
        button("Reset", "Reset to defaults", [bind("ResetToDefaults", target=keys_path, component="KeyBindingsPanel")],
               (0.5, 1.0), (300, 72), (-130, -60), style="danger", icon="Restart", font=28),
        button("Back", "Back", [handler("ShowKeys", int=0)],
               (0.5, 1.0), (220, 72), (170, -60), icon="Close", font=30),
    ], active=False)
    tree = panel(root, "SETTINGS", (760, 700), widgets + [keys], extra=[
        {"type": "AudioSource", "clip": "click"},
        {"type": "SettingsHandler", "buttonClickSFX": "click",
         "control_Selector": card + "/Controls", "quality_Selector": card + "/Quality",
         "reverse_On": card + "/ReverseCamera/ReverseOn", "reverse_Off": card + "/ReverseCamera/ReverseOff",
         "audioSlider": card + "/Music", "sfxSlider": card + "/Sounds", "rumbleToggle": card + "/Rumble",
         "keysPanel": keys_path},
    ])
    return tree
