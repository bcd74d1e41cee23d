#!/usr/bin/env python3
"""Writes the vehicle templates Vehicle1..n (assets/templates/) and the house ads' car promotions
from the garage catalogue (catalogue.json, category 0).

Each car is a drivable vehicle of the vehicle package with the player's trigger handler and its
modification loader, whose copy of the car's paint and part swap comes from car_model.py like the
menu's. Run: python3 tools/content/gen_vehicles.py  (--check: fail when a committed file differs)
"""
import json
import os
import re
import sys

from content_io import Output, generated_note

from car_model import WHEELS, car_children, load_catalogue, modification_records, wheel_position

HERE = os.path.dirname(__file__)
ASSETS = os.path.join(HERE, "..", "..", "assets")
SPAWN = [0.0, 1.2, 0.0]


def vehicle(index, car):
    name = f"Vehicle{index + 1}"
    bw, bh, bl = car["body"]
    ch = car["cabin"][1]
    wheels = [{"visual": f"Wheel{key}", "position": wheel_position(car, x, z), "radius": car["wheelRadius"], "steer": z > 0, "drive": True,
               "handbrake": z < 0, "frictionSlip": 2.6 if z > 0 else 2.5} for key, x, z in WHEELS]
    children = car_children(car) + [
        {"name": "All Audio Sources", "children": [
            {"name": "EngineSound", "components": [{"type": "AudioSource", "clip": "engine", "loop": True, "playOnAwake": True, "volume": 0.45}]}]},
        {"name": "CoinSparkle", "active": False, "components": [{"type": "ParticleSystem", "preset": "sparkle", "playOnEnable": False, "rate": 0, "burst": 40}]},
        # A boost volume's flames; showing them plays the whoosh once.
        {"name": "BoostFlames", "active": False, "position": [0, 0, -bl / 2 - 0.3], "components": [
            {"type": "ParticleSystem", "preset": "flames"}, {"type": "AudioSource", "clip": "boost", "volume": 0.8, "playOnAwake": True}]},
        # The flames of the boost button: shown until the level's BoostHandler finds them by this name
        # on its first frame and takes them over.
        {"name": "boost_particles", "position": [0, -0.1, -bl / 2 - 0.3],
         "components": [{"type": "ParticleSystem", "preset": "flames"}]},
    ]
    return {
        "name": name, "tag": "Player", "position": SPAWN,
        "components": [
            {"type": "Rigidbody", "mass": car["mass"], "centerOfMass": [0, -0.25, 0.05]},
            {"type": "BoxCollider", "size": [bw, bh + ch * 0.6, bl], "center": [0, ch * 0.3, 0]},
            {"type": "VehicleController", "wheels": wheels, "engineTorque": car["torque"], "topSpeedKmh": car["top"]},
            {"type": "EngineAudio", "source": f"{name}/All Audio Sources/EngineSound"},
            {"type": "PlayerExtraTaskHandler", "coin_particle": f"{name}/CoinSparkle", "boostParticle": f"{name}/BoostFlames"},
            # A brake zone weighs the car down for the rest of the level; Space slows it sharply.
            {"type": "MassChanger"},
            {"type": "BrakeAdon"},
            {"type": "PlayerDownForce"},
            {"type": "ModificationLoader", "category_Index": 0, "purchaseable_ObjectIndex": index,
             "modification_Data": modification_records(car, name, with_price=False)},
        ],
        "children": children,
    }


def car_promotions(cars):
    """The house ads' garage creatives: the cars after the free one at their prices, the paints, the parts."""
    promos = [{"title": f"Try the {c['name']}", "body": f"{c['price']}$ in the garage"} for c in cars[1:3]]
    promos.append({"title": "New paint jobs", "body": f"{len(cars[0]['paints'])} colours for every car in the garage"})
    kinds = sorted({v["name"].lower() for c in cars for v in c["parts"][1:]})
    promos.append({"title": "Swap your parts", "body": ", ".join(kinds)})
    return promos


def write_promotions(cars, out):
    """Rewrites only the creatives of networks.json: the car promotions, and the level ones as they are."""
    path = os.path.join(ASSETS, "ads", "networks.json")
    text = open(path).read()
    creatives = json.loads(text)["creatives"]
    levels = [c for c in creatives if c["title"].startswith("Level ")]
    cars_p = car_promotions(cars)
    merged = []
    for i in range(max(len(cars_p), len(levels))):
        merged += cars_p[i:i + 1] + levels[i:i + 1]
    lines = ",\n".join("    " + json.dumps(c, ensure_ascii=False).replace('{"', '{ "').replace('"}', '" }').replace('": "', '": "').replace('", "', '", "')
                       for c in merged)
    new = re.sub(r'"creatives": \[.*?\n  \]', lambda _: '"creatives": [\n' + lines + "\n  ]", text, flags=re.S)
    out.write_text(path, new)


if __name__ == "__main__":
    check = "--check" in sys.argv[1:]
    out = Output(check, "gen_vehicles.py")
    cars = load_catalogue()[0]["items"]
    for i, car in enumerate(cars):
        out.write(os.path.join(ASSETS, "templates", f"Vehicle{i + 1}.json"),
                  {"comment": generated_note("gen_vehicles.py", "catalogue.json and car_model.py"), **vehicle(i, car)})
    write_promotions(cars, out)
    out.finish()
    if not check:
        print(len(cars), "vehicles")
