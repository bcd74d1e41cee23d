#!/usr/bin/env python3
"""Writes one level content template per layout of levels.json: assets/templates/<name>Data.json,
and the templates of the things a level places (pieces.py): coins, pickups, hurdles, road, scenery
(the scenery tiles of every level's look: scenery_tiles.py).

A layout is a list of track pieces walked from the one start point (the vehicle's spawn, facing
+Z). Each piece becomes road (one banked ribbon per continuous stretch, drawn and driven on as the
same triangle mesh), the trigger volumes the player meets (Ground, JumpTrigger, Coin, TimePickup,
BoostTrigger, MovingHurdles, Destructible, FailTrigger), the finish marker (EndingPosition) and the
centre line the autopilot follows. A layout with a "mission" also places its pickup and drop-off
points (pieces marked "pickup" or "dropoff", in track order) and the DriverPickupHandler that walks them.

A curve's bank eases in from flat over its first BANK_EASE metres and out over its last ones, so a
car meets no step in the road where a banked curve begins or ends, wherever it drives across it.
Banks are degrees of roll about the direction of travel, as an object's Euler z rotation: negative
lowers the right-hand edge (a right-hand curve banks negative).
A level places each thing as an instance of its template, with overrides of what differs (a
volume's size, a hurdle's travel); every file is pretty-printed so that a load error names a real
line. The generator is the one source: the files it writes say so, and are not edited by hand.
Run: python3 tools/content/gen_levels.py [--out DIR]  (DIR defaults to assets/templates)
     python3 tools/content/gen_levels.py --check  (fails when a committed template differs)
"""
import argparse
import json
import math
import os

import level_scenery
import pieces
import scenery_tiles
from content_io import Output, generated_note
from pieces import inst

HERE = os.path.dirname(__file__)
ASSETS = os.path.join(HERE, "..", "..", "assets")
STEP = 3.0          # metres between centre-line samples
BANK_EASE = 12.0    # metres over which a curve's bank eases in and out, at most a third of the curve
VOLUME_SAG = 0.4    # metres the road may bow away from the straight box of a trigger volume above it
ROAD_THICK, VOLUME_HEIGHT, VOLUME_SINK = pieces.ROAD_THICK, pieces.VOLUME_HEIGHT, pieces.VOLUME_SINK
MAX_TURN_ACCEL = 22.0  # m/s² the car's steering lock allows in a curve: a curve's radius >= v² / this
MIN_RADIUS = 24.0      # metres: the car's turning circle at low speed is about 22 m
VOLUME_LAP = 2.5    # metres a trigger volume reaches past a join with the next one on the same road
START = (0.0, 0.0, -12.0)
# The cloud field: its layer lies CLOUD_BELOW metres under the lowest road (the generator puts its
# clouds CLOUD_LOCAL_HEIGHT above its object); it reaches CLOUD_MARGIN metres, about what the fog
# leaves in view, beside and past the track and CLOUD_BEHIND behind the start, and drifts at
# CLOUD_DRIFT m/s for up to CLOUD_SECONDS.
CLOUD_BELOW, CLOUD_LOCAL_HEIGHT = 55.0, 150.0
CLOUD_MARGIN, CLOUD_BEHIND = 900.0, 300.0
CLOUD_DRIFT, CLOUD_SECONDS = 100.0, 180.0

def v_add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def heading_vec(yaw):
    return [math.sin(yaw), 0.0, math.cos(yaw)]


r3 = pieces.r3


class Walker:
    """Walks the centre line piece by piece, collecting samples and objects."""

    def __init__(self, width):
        self.p = list(START)
        self.yaw = 0.0
        self.width = width
        self.strips = [[]]      # continuous road stretches: lists of (point, bank)
        self.path = []          # autopilot points: (point, speed)
        self.objects = []
        self.counts = {}
        self.mission = {"pickup": [], "dropoff": []}  # names of the mission's markers, in track order
        self.sample(0.0, 16.0)

    def name(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return f"{kind}{self.counts[kind]}"

    def sample(self, bank, speed):
        self.strips[-1].append((list(self.p), bank))
        self.path.append((list(self.p), speed))

    def advance(self, length, rise=0.0, turn=0.0, bank=0.0, speed=20.0):
        n = max(1, round(length / STEP))
        for i in range(n):
            self.yaw += math.radians(turn) / n
            h = heading_vec(self.yaw)
            d = length / n
            self.p = [self.p[0] + h[0] * d, self.p[1] + rise / n, self.p[2] + h[2] * d]
            self.sample(bank * bank_ease((i + 1) * d, length), speed)

    def point_along(self, pts, t):
        """Point and heading at fraction t of the last len(pts) samples."""
        idx = min(len(pts) - 2, max(0, int(t * (len(pts) - 1))))
        a, b = pts[idx], pts[idx + 1]
        f = t * (len(pts) - 1) - idx
        p = [a[k] + (b[k] - a[k]) * f for k in range(3)]
        yaw = math.atan2(b[0] - a[0], b[2] - a[2])
        return p, yaw


def smoothstep(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3.0 - 2.0 * x)


def bank_ease(at, length):
    """Share of a curve's full bank `at` metres into a curve `length` metres long: 0 at both ends."""
    ease = min(BANK_EASE, length / 3.0)
    return smoothstep(at / ease) * smoothstep((length - at) / ease)


def yaw_deg(yaw):
    return math.degrees(yaw)


def volume(tag, pos, size, rot=(0.0, 0.0, 0.0), name=None):
    return inst("TrackVolume", name or tag, pos, rot, tag=tag, overrides=[{"type": "BoxCollider", "size": r3(size)}])


def road_volumes(w, samples, tag, strip_starts, strip_ends):
    """The trigger volumes above one piece of road: boxes along chords of its samples, each as long
    as keeps the road within VOLUME_SAG of the chord (one box for a straight piece) and widened by
    what the road bows away, so that a car anywhere on the road is inside one. Where two boxes meet
    at an angle, each reaches VOLUME_LAP past the join, which fills the wedge between them at the
    road's edges; where the road itself starts or ends (`strip_starts`, `strip_ends`) they stop
    0.3 m past it. Few boxes matter: leaving one of two overlapping "Ground" volumes unsettles the
    car for a physics step."""
    objs = []
    i = 0
    while i + 1 < len(samples):
        j = i + 1
        while j + 1 < len(samples) and chord_sag(samples, i, j + 1) <= VOLUME_SAG:
            j += 1
        (a, _), (b, _) = samples[i], samples[j]
        d = [b[k] - a[k] for k in range(3)]
        flat = math.hypot(d[0], d[2])
        length = math.sqrt(flat * flat + d[1] * d[1])
        if length > 1e-3:
            yaw = math.degrees(math.atan2(d[0], d[2]))
            pitch = -math.degrees(math.atan2(d[1], flat))
            bank = sum(bk for _, bk in samples[i:j + 1]) / (j + 1 - i)
            back = 0.3 if i == 0 and strip_starts else VOLUME_LAP
            ahead = 0.3 if j == len(samples) - 1 and strip_ends else VOLUME_LAP
            u = [x / length for x in d]
            mid = [(a[k] + b[k]) / 2 + u[k] * (ahead - back) / 2 for k in range(3)]
            sag = chord_sag(samples, i, j)
            objs.append(volume(tag, v_add(mid, [0, VOLUME_HEIGHT / 2 - VOLUME_SINK, 0]),
                               [w + 1 + 2 * sag, VOLUME_HEIGHT, length + back + ahead], [pitch, yaw, bank]))
        i = j
    return objs


def chord_sag(samples, i, j):
    """The farthest that the samples between i and j lie from the straight line between them, metres."""
    a, b = samples[i][0], samples[j][0]
    d = [b[k] - a[k] for k in range(3)]
    n = math.sqrt(sum(x * x for x in d)) or 1.0
    far = 0.0
    for p, _ in samples[i + 1:j]:
        e = [p[k] - a[k] for k in range(3)]
        t = sum(e[k] * d[k] for k in range(3)) / (n * n)
        far = max(far, math.sqrt(sum((e[k] - d[k] * t) ** 2 for k in range(3))))
    return far


def build(name, layout, level=0, level_count=1):
    w = layout["width"]
    wk = Walker(w)
    tracked = []   # (strip index, first sample, last sample, volume tag) of every driven stretch
    for piece in layout["pieces"]:
        first = len(wk.strips[-1]) - 1
        last_piece = (len(wk.strips) - 1, first)
        if "straight" in piece:
            wk.advance(piece["straight"], speed=layout.get("speed", 28.0))
            tag = "Ground"
        elif "curve" in piece:
            angle, radius = piece["curve"], piece["radius"]
            speed = min(24.0, math.sqrt(6.0 * radius))
            if radius < MIN_RADIUS or speed * speed / radius > MAX_TURN_ACCEL:
                raise SystemExit(f"{name}: a curve of radius {radius} m is tighter than the car can take")
            wk.advance(math.radians(abs(angle)) * radius, turn=angle, bank=piece.get("bank", 0.0), speed=speed)
            tag = "Ground"
        elif "climb" in piece:
            wk.advance(piece["climb"], rise=piece["rise"], speed=24.0)
            tag = "Ground"
        elif "ramp" in piece:
            wk.advance(piece["ramp"], rise=piece["rise"], speed=25.0)
            tag = "JumpTrigger"
        elif "gap" in piece:
            # Fly over: the road goes on beyond the gap a little below the ramp's lip, so the car
            # lands on a road falling away beneath it rather than slamming down.
            wk.strips.append([])
            h = heading_vec(wk.yaw)
            g = piece["gap"]
            ramp_rise = layout_ramp_rise(layout, piece)
            wk.p = [wk.p[0] + h[0] * g, wk.p[1] - 0.4 * ramp_rise, wk.p[2] + h[2] * g]
            wk.sample(0.0, 25.0)
            continue
        elif "hurdle" in piece or "lift" in piece or "bridge" in piece:
            add_platform(wk, piece, w)
            continue
        strip = len(wk.strips) - 1
        tracked.append((strip, first, len(wk.strips[-1]) - 1, tag))
        pts = [s[0] for s in wk.strips[-1][first:]]
        place_pickups(wk, piece, pts, w)

    children = []
    for i, strip in enumerate(wk.strips):
        if len(strip) < 2:
            continue
        # The ribbon rolls its cross-section about the direction of travel as the volumes' Euler roll
        # does, so both take the same bank. Its collider is the drawn mesh itself.
        children.append(inst("RoadRibbon", f"RoadMesh{i}", overrides=[{"type": "MeshRenderer", "mesh": {
            "path": [r3(p) for p, _ in strip], "bank": [round(b, 2) + 0.0 for _, b in strip], "width": w}}]))
    for strip_i, a, b, tag in tracked:
        strip = wk.strips[strip_i]
        children += road_volumes(w, strip[a:b + 1], tag, a == 0, b == len(strip) - 1)
    children += wk.objects
    if layout.get("mission"):
        children.append(mission(name, layout["mission"], wk, level, level_count))

    # The finish marker past the middle of the last piece, and a runoff with a wall behind it.
    strip_i, first = last_piece
    last = [p for p, _ in wk.strips[strip_i][first:]]
    end_p, end_yaw = wk.point_along(last, 0.55)
    children.append({"name": "EndingPosition", "tag": "EndingPosition", "position": r3(end_p), "rotation": [0, round(yaw_deg(end_yaw), 3), 0]})
    h = heading_vec(wk.yaw)
    face = [0, yaw_deg(wk.yaw), 0]
    runoff = v_add(wk.p, [h[0] * 30, -ROAD_THICK / 2, h[2] * 30])
    children.append(inst("Runoff", "Runoff", runoff, face, overrides=[
        {"type": "MeshRenderer", "mesh": {"size": r3([w + 14, ROAD_THICK, 62])}}, {"type": "BoxCollider", "size": r3([w + 14, ROAD_THICK, 62])}]))
    children.append(volume("Ground", v_add(runoff, [0, 2.0, 0]), [w + 14, 3.0, 62], face))
    wall = v_add(wk.p, [h[0] * 61, 2.0, h[2] * 61])
    children.append(inst("Barrier", "Barrier", wall, face, overrides=[
        {"type": "MeshRenderer", "mesh": {"size": r3([w + 14, 4, 1.5])}}, {"type": "BoxCollider", "size": r3([w + 14, 4, 1.5])}]))

    # What is only seen, kept under one object: later scenery (cloud fields) goes here. The baked tiles
    # and the level's look come from level_scenery.py, beside it.
    children.append({"name": "Scenery", "children": scenery(wk)})
    children += level_scenery.level_children(name, wk, w)
    lowest = min(p[1] for s in wk.strips for p, _ in s)
    children.append(volume("FailTrigger", [0, lowest - 30, 0], [4000, 20, 4000], name="FailVolume"))
    children.append({"name": "Path", "components": [{"type": "TrackPath", "points": [r3(p) for p, _ in wk.path],
                                                      "speeds": [round(s, 1) for _, s in wk.path]}]})
    return {"name": name + "Data", "comment": generated_note("gen_levels.py", "levels.json"), "children": children}, wk.counts.get("Coin", 0)


def layout_ramp_rise(layout, gap_piece):
    pieces_ = layout["pieces"]
    i = pieces_.index(gap_piece)
    return pieces_[i - 1].get("rise", 0.0) if i > 0 and "ramp" in pieces_[i - 1] else 0.0


def place_pickups(wk, piece, pts, w):
    n = piece.get("coins", 0)
    for i in range(n):
        # Spread over the piece's last two thirds, so none lies where the car starts.
        p, yaw = wk.point_along(pts, 0.3 + 0.65 * (i + 1) / (n + 1))
        side = (-1) ** i * (w * 0.18 if n > 1 else 0)
        right = pieces.heading_right(yaw)
        wk.objects.append(inst("Coin", wk.name("Coin"), v_add(p, [right[0] * side, 1.3, right[2] * side]), [-90, yaw_deg(yaw), 0]))
    if piece.get("time"):
        p, yaw = wk.point_along(pts, 0.85)
        wk.objects.append(inst("TimePickup", wk.name("TimePickup"), v_add(p, [0, 1.4, 0])))
    if piece.get("boost"):
        p, yaw = wk.point_along(pts, 0.4)
        wk.objects.append(inst("BoostPad", wk.name("Boost"), v_add(p, [0, 0.06, 0]), [0, yaw_deg(yaw), 0], overrides=[
            {"type": "MeshRenderer", "mesh": {"size": r3([w * 0.6, 0.1, 6])}},
            {"path": "Volume", "type": "BoxCollider", "size": r3([w * 0.7, 3, 6])}]))
    if piece.get("brake"):
        # A pad the car cannot steer round: it covers the whole road.
        p, yaw = wk.point_along(pts, 0.5)
        wk.objects.append(inst("BrakePad", wk.name("BrakePad"), v_add(p, [0, 0.06, 0]), [0, yaw_deg(yaw), 0], overrides=[
            {"type": "MeshRenderer", "mesh": {"size": r3([w * 0.9, 0.1, 10])}},
            {"path": "Zone", "type": "BoxCollider", "size": r3([w + 1, 3, 10])}]))
    for kind, template in (("pickup", "PickupPoint"), ("dropoff", "DropOffPoint")):
        if piece.get(kind):
            # Across the whole road, so a car cannot pass the point beside its volume.
            p, yaw = wk.point_along(pts, piece.get("at", 0.5))
            marker = wk.name("Pickup" if kind == "pickup" else "DropOff")
            wk.objects.append(inst(template, marker, v_add(p, [0, 0.05, 0]), [0, yaw_deg(yaw), 0], overrides=[
                {"type": "BoxCollider", "size": r3([w + 1, 4, 6])}]))
            wk.mission[kind].append(marker)
    for i in range(piece.get("crates", 0)):
        p, yaw = wk.point_along(pts, (i + 1) / (piece["crates"] + 1) + 0.05)
        side = (-1) ** i * w * 0.2
        right = pieces.heading_right(yaw)
        wk.objects.append(inst("Crate", wk.name("Crate"), v_add(p, [right[0] * side, 0.6, right[2] * side]), [0, yaw_deg(yaw), 0]))


def mission(name, spec, wk, level, level_count):
    """The level's DriverPickupHandler: its records are indexed by the level index, so every other
    level's entry is an empty placeholder. In separate order the first drop-off shows from the start
    (the handler itself only ever shows the first pickup)."""
    one_by_one = spec.get("one_By_One", True)
    root = name + "Data"
    if not one_by_one and wk.mission["dropoff"]:
        first = next(o for o in wk.objects if o["name"] == wk.mission["dropoff"][0])
        first["active"] = True
    record = {"name": name, "one_By_One": one_by_one,
              "total_Pickups": len(wk.mission["pickup"]), "total_DropOffs": len(wk.mission["dropoff"]),
              "pick_Objects": [f"{root}/{m}" for m in wk.mission["pickup"]],
              "dropOff_Objects": [f"{root}/{m}" for m in wk.mission["dropoff"]]}
    records = [record if i == level else {} for i in range(level_count)]
    return {"name": "Missions", "components": [{"type": "DriverPickupHandler", "levels_Data": records}]}


def add_platform(wk, piece, w):
    """A gap bridged by a kinematic platform that carries the car: one that slides across the road
    ("hurdle", `travel` metres each way), a lift ("lift": its top sinks `drop` metres and comes back)
    or a bridge turning about its middle ("bridge": `swing` degrees of yaw and back). A lift and a
    bridge sit a step below the road before them and above the road after them, so that wherever
    they are, a car leaving one drops onto the road rather than into its edge."""
    h = heading_vec(wk.yaw)
    right = pieces.heading_right(wk.yaw)
    if "hurdle" in piece:
        length, travel = piece["hurdle"], piece.get("travel", 4.0)
        kind, step_in, step_out = "SlidingHurdle", 0.0, 0.0
        size = [w + 2 * travel, ROAD_THICK, length + 1.0]
        mover = {"offset": r3([right[0] * travel, 0, right[2] * travel]), "period": piece.get("period", 8.0)}
    elif "lift" in piece:
        length, drop = piece["lift"], piece.get("drop", 2.0)
        kind, step_in, step_out = "Lift", 0.3, 0.3 + drop
        size = [w + 2.0, ROAD_THICK, length - 0.6]
        mover = {"offset": [0.0, -drop, 0.0], "period": piece.get("period", 6.0)}
    else:
        length, swing = piece["bridge"], piece.get("swing", 15.0)
        kind, step_in, step_out = "TurningBridge", 0.3, 0.6
        size = [w + 6.0, ROAD_THICK, length - 0.6]
        mover = {"swing": [0.0, swing, 0.0], "period": piece.get("period", 7.0)}
    if "phase" in piece:
        mover["phase"] = piece["phase"]
    top = wk.p[1] - step_in
    mid = [wk.p[0] + h[0] * length / 2, top, wk.p[2] + h[2] * length / 2]
    wk.objects.append(inst(kind, wk.name("Hurdle"), v_add(mid, [0, -ROAD_THICK / 2, 0]), [0, yaw_deg(wk.yaw), 0],
                           overrides=pieces.platform_overrides(size, mover)))
    wk.strips.append([])
    wk.p = [wk.p[0] + h[0] * length, wk.p[1] - step_out - 0.3, wk.p[2] + h[2] * length] if step_out else \
        [wk.p[0] + h[0] * length, wk.p[1], wk.p[2] + h[2] * length]
    for k in range(int(length // STEP)):
        t = (k + 1) / (length // STEP + 1)
        wk.path.append(([mid[0] + h[0] * length * (t - 0.5), mid[1], mid[2] + h[2] * length * (t - 0.5)], 20.0))
    wk.sample(0.0, 24.0)


def scenery(wk):
    """Pillars under the road and a cloud field far below."""
    objs = []
    for si, strip in enumerate(wk.strips):
        for i in range(0, len(strip), 12):
            p = strip[i][0]
            objs.append(inst("Pillar", f"Pillar{si}_{i}", [p[0], p[1] - 41, p[2]]))
    pts = [p for s in wk.strips for p, _ in s]
    xs, zs = [p[0] for p in pts], [p[2] for p in pts]
    # One cloud field below the lowest road. It drifts along -z for as long as a level can be
    # played (the time limit, a continue and the finish), so it reaches that far past the end.
    layer = min(p[1] for p in pts) - CLOUD_BELOW
    objs.append(inst("CloudField", "CloudField", [0, layer - CLOUD_LOCAL_HEIGHT, 0], overrides=[{
        "type": "CloudsGenerator",
        "StartPos": [round(min(xs) - CLOUD_MARGIN), 0, round(min(zs) - CLOUD_BEHIND)],
        "EndPos": [round(max(xs) + CLOUD_MARGIN), 0, round(max(zs) + CLOUD_MARGIN + CLOUD_DRIFT * CLOUD_SECONDS)]}]))
    return objs


if __name__ == "__main__":
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("--out", default=os.path.join(ASSETS, "templates"), help="folder the templates are written to")
    args.add_argument("--check", action="store_true", help="compare with the templates in --out instead of writing them")
    opts = args.parse_args()
    data = json.load(open(os.path.join(HERE, "levels.json")))
    out = Output(opts.check, "gen_levels.py")
    note = generated_note("gen_levels.py", "pieces.py")
    for tname, template in pieces.templates().items():
        out.write(os.path.join(opts.out, tname + ".json"), {"comment": note, **template})
    for tname, template in scenery_tiles.templates().items():
        out.write(os.path.join(opts.out, tname + ".json"), {"comment": generated_note("gen_levels.py", "scenery_tiles.py"), **template})
    for level, record in enumerate(data["records"]):
        template, coins = build(record["name"], data["layouts"][record["name"]], level, len(data["records"]))
        if coins != record["total_Coins"]:
            print(f"note: {record['name']} places {coins} coins and counts {record['total_Coins']}")
        out.write(os.path.join(opts.out, record["name"] + "Data.json"), template)
        if not opts.check:
            print(record["name"], "objects:", len(template["children"]))
    out.finish()
