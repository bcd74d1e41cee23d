#!/usr/bin/env python3
"""Writes the vehicle templates Vehicle1..n (assets/templates/) from cars.json.

Each car is a drivable vehicle of the vehicle package with the player's trigger handler and its
modification loader: modification 0 paints the body, modification 1 swaps a roof or rear part.
Run: python3 tools/content/gen_vehicles.py  (--check: fail when a committed template differs)
"""
import json
import os
import sys

from content_io import Output, generated_note

HERE = os.path.dirname(__file__)
ASSETS = os.path.join(HERE, "..", "..", "assets")
SPAWN = [0.0, 1.2, 0.0]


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


def swap_part(kind, car, paint):
    bw, bh, bl = car["body"]
    top = bh / 2 + car["cabin"][1]
    dark = [{"color": "#1d1f2b", "specular": 0.4}]
    shapes = {
        "Spoiler": part("Spoiler", mesh("box", size=[bw * 0.8, 0.08, 0.45]), dark, [0, bh / 2 + 0.28, -bl / 2 + 0.25],
                        children=[part("Post", mesh("box", size=[0.1, 0.26, 0.1]), dark, [0, -0.15, 0])]),
        "Wing": part("Wing", mesh("box", size=[bw * 1.02, 0.07, 0.55]), [{"color": paint, "specular": 0.6}], [0, bh / 2 + 0.5, -bl / 2 + 0.3],
                     children=[part("PostL", mesh("box", size=[0.08, 0.45, 0.1]), dark, [bw * 0.3, -0.24, 0]),
                               part("PostR", mesh("box", size=[0.08, 0.45, 0.1]), dark, [-bw * 0.3, -0.24, 0])]),
        "RoofBox": part("RoofBox", mesh("box", size=[car["cabin"][0] * 0.75, 0.22, car["cabin"][2] * 0.8]),
                        [{"color": "#2a2e3a", "specular": 0.2}], [0, top + 0.12, car["cabinZ"]]),
        "LightBar": part("LightBar", mesh("box", size=[car["cabin"][0] * 0.9, 0.12, 0.16]),
                         [{"color": "#fff6c8", "emissive": "#c0a040"}], [0, top + 0.08, car["cabinZ"] + car["cabin"][2] * 0.35]),
        "Fin": part("Fin", mesh("box", size=[0.08, 0.35, 1.2]), [{"color": paint, "specular": 0.6}], [0, top + 0.1, car["cabinZ"] - 0.5]),
        "Scoop": part("Scoop", mesh("box", size=[0.7, 0.2, 0.8]), dark, [0, bh / 2 + 0.1, bl * 0.22]),
    }
    return shapes[kind]


def vehicle(index, car):
    name = f"Vehicle{index + 1}"
    bw, bh, bl = car["body"]
    cw, ch, cl = car["cabin"]
    r = car["wheelRadius"]
    paint = car["paints"][0]
    paint_mat = [{"color": paint, "shininess": 96, "specular": 0.7}]
    wheel_y = -bh / 2 + 0.05
    wheels, visuals = [], []
    for key, x, z in (("FL", 1, 1), ("FR", -1, 1), ("RL", 1, -1), ("RR", -1, -1)):
        pos = [x * car["track"], wheel_y, z * car["wheelbase"]]
        wheels.append({"visual": f"Wheel{key}", "position": pos, "radius": r, "steer": z > 0, "drive": True, "handbrake": z < 0,
                       "frictionSlip": 2.6 if z > 0 else 2.5})
        visuals.append({"name": f"Wheel{key}", "position": [pos[0], pos[1] - 0.3, pos[2]], "children": [
            part("Tyre", mesh("cylinder", radius=r, height=0.32, segments=20), [{"color": "#1b1c21", "specular": 0.05}], [0, 0, 0], rot=[0, 0, 90],
                 children=[part("Rim", mesh("cylinder", radius=r * 0.6, height=0.34, segments=12), [{"color": "#c9ced8", "shininess": 128, "specular": 0.9}], [0, 0, 0])])]})
    parts = [swap_part(k, car, paint) for k in car["parts"]]
    for p in parts[1:]:
        p["active"] = False
    children = [
        part("Body", mesh("box", size=car["body"]), paint_mat, [0, 0, 0]),
        part("Cabin", mesh("box", size=[cw, ch, cl]), [{"color": "#1a2536", "shininess": 128, "specular": 0.9}], [0, bh / 2 + ch / 2, car["cabinZ"]]),
        part("Bumper", mesh("box", size=[bw * 1.02, 0.18, 0.3]), [{"color": "#2a2e3a"}], [0, -bh / 2 + 0.1, bl / 2]),
        part("HeadLights", mesh("box", size=[bw * 0.8, 0.1, 0.05]), [{"color": "#fffbe6", "emissive": "#fff2b0"}], [0, 0.05, bl / 2 + 0.01]),
        part("TailLights", mesh("box", size=[bw * 0.8, 0.1, 0.05]), [{"color": "#ff3040", "emissive": "#b01020"}], [0, 0.08, -bl / 2 - 0.01]),
        *parts, *visuals,
        {"name": "All Audio Sources", "children": [
            {"name": "EngineSound", "components": [{"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True, "volume": 0.45}]},
            {"name": "BoostSound", "components": [{"type": "AudioSource", "clip": "boost", "volume": 0.8}]}]},
        {"name": "CoinSparkle", "active": False, "components": [{"type": "ParticleSystem", "preset": "sparkle", "playOnEnable": False, "rate": 0, "burst": 40}]},
        {"name": "BoostFlames", "active": False, "position": [0, 0, -bl / 2 - 0.3], "components": [{"type": "ParticleSystem", "preset": "flames"}]},
    ]
    colorable = [{"name": "Body", "mesh_Object": [f"{name}/Body"]}, {"name": "Parts", "mesh_Object": []}]
    mods = [
        {"mod_Name": "Paint", "changeMaterial": True, "swapParts": False,
         "mod_Variations": [{"mod_Material": {"color": c, "shininess": 96, "specular": 0.7}, "mod_Meshs": []} for c in car["paints"]]},
        {"mod_Name": "Parts", "changeMaterial": False, "swapParts": True,
         "mod_Variations": [{"mod_Material": {}, "mod_Meshs": [f"{name}/{k}"]} for k in car["parts"]]},
    ]
    return {
        "name": name, "tag": "Player", "position": SPAWN,
        "components": [
            {"type": "Rigidbody", "mass": car["mass"], "centerOfMass": [0, -0.25, 0.05]},
            {"type": "BoxCollider", "size": [bw, bh + ch * 0.6, bl], "center": [0, ch * 0.3, 0]},
            {"type": "VehicleController", "wheels": wheels, "engineTorque": car["torque"], "topSpeedKmh": car["top"]},
            {"type": "EngineAudio", "source": f"{name}/All Audio Sources/EngineSound"},
            {"type": "PlayerExtraTaskHandler", "coin_particle": f"{name}/CoinSparkle", "boostParticle": f"{name}/BoostFlames"},
            {"type": "ModificationLoader", "category_Index": 0, "purchaseable_ObjectIndex": index,
             "modification_Data": {"colorable_Objects": colorable, "mods": mods}},
        ],
        "children": children,
    }


if __name__ == "__main__":
    check = "--check" in sys.argv[1:]
    out = Output(check, "gen_vehicles.py")
    cars = json.load(open(os.path.join(HERE, "cars.json")))["cars"]
    for i, car in enumerate(cars):
        out.write(os.path.join(ASSETS, "templates", f"Vehicle{i + 1}.json"),
                  {"comment": generated_note("gen_vehicles.py", "cars.json"), **vehicle(i, car)})
    out.finish()
    if not check:
        print(len(cars), "vehicles")
