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
