"""The look of a car and its two modifications, shared by the vehicle templates and the menu's showroom.

A car is built from catalogue.json's item: body, cabin, lights, wheels and every swappable part it
sells (hidden until a part-swap variation shows it). `modification_records(item, root)` gives the
records of its paint (modification 0) and part swap (modification 1) with object paths under `root`,
in the catalogue's order, so every copy of the catalogue lists the same variations.
"""
import json
import os

HERE = os.path.dirname(__file__)
WHEELS = (("FL", 1, 1), ("FR", -1, 1), ("RL", 1, -1), ("RR", -1, -1))
DARK = [{"color": "#1d1f2b", "specular": 0.4}]
GOLD = [{"color": "#ffc93a", "emissive": "#5a4000", "shininess": 128, "specular": 1.0}]


def load_catalogue():
    with open(os.path.join(HERE, "catalogue.json")) as f:
        return json.load(f)["categories"]


def mesh(kind, **fields):
    return {"kind": kind, **fields}


def part(name, m, materials, pos, rot=None, active=True, children=None):
    o = {"name": name, "position": pos, "components": [{"type": "MeshRenderer", "mesh": m, "materials": materials}]}
    if rot:
        o["rotation"] = rot
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def paint_material(color):
    return {"color": color, "shininess": 96, "specular": 0.7}


def wheel_y(car):
    return -car["body"][1] / 2 + 0.05


def ground_depth(car):
    """Metres from the car's origin down to the bottom of its tyres, as the showroom stands it."""
    return -(wheel_y(car) - 0.3 - car["wheelRadius"])


def wheel_position(car, x, z):
    return [x * car["track"], wheel_y(car), z * car["wheelbase"]]


def swap_part(kind, car):
    """A part a variation shows; the gold wheels are four rims, one on each tyre."""
    bw, bh, bl = car["body"]
    top = bh / 2 + car["cabin"][1]
    if kind == "GoldWheels":
        return None  # lives on the wheels, see wheel_visual
    shapes = {
        "Spoiler": part("Spoiler", mesh("box", size=[bw * 0.8, 0.08, 0.45]), DARK, [0, bh / 2 + 0.28, -bl / 2 + 0.25],
                        children=[part("Post", mesh("box", size=[0.1, 0.26, 0.1]), DARK, [0, -0.15, 0])]),
        "Wing": part("Wing", mesh("box", size=[bw * 1.02, 0.07, 0.55]), [{"color": "#30343f", "specular": 0.6}], [0, bh / 2 + 0.5, -bl / 2 + 0.3],
                     children=[part("PostL", mesh("box", size=[0.08, 0.45, 0.1]), DARK, [bw * 0.3, -0.24, 0]),
                               part("PostR", mesh("box", size=[0.08, 0.45, 0.1]), DARK, [-bw * 0.3, -0.24, 0])]),
        "RoofRack": part("RoofRack", mesh("box", size=[car["cabin"][0] * 0.75, 0.26, car["cabin"][2] * 0.8]),
                         [{"color": "#3a3f4d", "specular": 0.2}], [0, top + 0.2, car["cabinZ"]],
                         children=[part("RailL", mesh("box", size=[0.06, 0.12, car["cabin"][2]]), DARK, [car["cabin"][0] * 0.42, -0.16, 0]),
                                   part("RailR", mesh("box", size=[0.06, 0.12, car["cabin"][2]]), DARK, [-car["cabin"][0] * 0.42, -0.16, 0])]),
        "LightBar": part("LightBar", mesh("box", size=[car["cabin"][0] * 0.9, 0.14, 0.18]),
                         [{"color": "#fff6c8", "emissive": "#c0a040"}], [0, top + 0.09, car["cabinZ"] + car["cabin"][2] * 0.35]),
        "Fin": part("Fin", mesh("box", size=[0.1, 0.4, 1.2]), [{"color": "#30343f", "specular": 0.6}], [0, top + 0.16, car["cabinZ"] - 0.5]),
        "Scoop": part("Scoop", mesh("box", size=[0.8, 0.24, 0.9]), DARK, [0, bh / 2 + 0.12, bl * 0.22]),
    }
    return shapes[kind]


def sells(item, kind):
    return any(kind in v["parts"] for v in item["parts"])


def wheel_visual(car, key, x, z, gold):
    r = car["wheelRadius"]
    pos = wheel_position(car, x, z)
    rims = [part("Rim", mesh("cylinder", radius=r * 0.6, height=0.34, segments=12), [{"color": "#c9ced8", "shininess": 128, "specular": 0.9}], [0, 0, 0])]
    if gold:
        rims.append(part("GoldRim", mesh("cylinder", radius=r * 0.78, height=0.36, segments=16), GOLD, [0, 0, 0], active=False))
    return {"name": f"Wheel{key}", "position": [pos[0], pos[1] - 0.3, pos[2]], "children": [
        part("Tyre", mesh("cylinder", radius=r, height=0.32, segments=20), [{"color": "#1b1c21", "specular": 0.05}], [0, 0, 0], rot=[0, 0, 90],
             children=rims)]}


def part_kinds(item):
    kinds = []
    for v in item["parts"]:
        for k in v["parts"]:
            if k not in kinds:
                kinds.append(k)
    return kinds


def car_children(item):
    """Body, cabin, lights, the sold parts (hidden) and the wheels, with the stock paint."""
    bw, bh, bl = item["body"]
    cw, ch, cl = item["cabin"]
    gold = sells(item, "GoldWheels")
    parts = [p for p in (swap_part(k, item) for k in part_kinds(item)) if p]
    for p in parts:
        p["active"] = False
    return [
        part("Body", mesh("box", size=item["body"]), [paint_material(item["paints"][0]["color"])], [0, 0, 0]),
        part("Cabin", mesh("box", size=[cw, ch, cl]), [{"color": "#1a2536", "shininess": 128, "specular": 0.9}], [0, bh / 2 + ch / 2, item["cabinZ"]]),
        part("Bumper", mesh("box", size=[bw * 1.02, 0.18, 0.3]), [{"color": "#2a2e3a"}], [0, -bh / 2 + 0.1, bl / 2]),
        part("HeadLights", mesh("box", size=[bw * 0.8, 0.1, 0.05]), [{"color": "#fffbe6", "emissive": "#fff2b0"}], [0, 0.05, bl / 2 + 0.01]),
        part("TailLights", mesh("box", size=[bw * 0.8, 0.1, 0.05]), [{"color": "#ff3040", "emissive": "#b01020"}], [0, 0.08, -bl / 2 - 0.01]),
        *parts,
        *[wheel_visual(item, key, x, z, gold) for key, x, z in WHEELS],
    ]


def part_paths(kind, root):
    if kind == "GoldWheels":
        return [f"{root}/Wheel{key}/Tyre/GoldRim" for key, _, _ in WHEELS]
    return [f"{root}/{kind}"]


def modification_records(item, root, with_price):
    """EditableComponents of `item`: colorable_Objects and mods, paths under `root`."""
    def priced(record, price):
        if with_price:
            record = {"mod_Price": price, **record}
        return record
    paint = {"mod_Name": "Paint", "changeMaterial": True, "swapParts": False, "mod_Variations": [
        priced({"mod_Material": paint_material(p["color"]), "mod_Meshs": []}, p["price"]) for p in item["paints"]]}
    swap = {"mod_Name": "Parts", "changeMaterial": False, "swapParts": True, "mod_Variations": [
        priced({"mod_Material": {}, "mod_Meshs": [path for k in v["parts"] for path in part_paths(k, root)]}, v["price"]) for v in item["parts"]]}
    return {"colorable_Objects": [{"name": "Body", "mesh_Object": [f"{root}/Body"]}, {"name": "Parts", "mesh_Object": []}],
            "mods": [paint, swap]}
