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
A layout with "edgeAssist" (the teaching levels) gives its road soft edges: an EdgeAssist that holds
a car drifting into the last metres before an edge.

A curve's bank eases in from flat over its first BANK_EASE metres and out over its last ones, so a
car meets no step in the road where a banked curve begins or ends, wherever it drives across it;
then each stretch's banks are smoothed over BANK_SMOOTH metres (reaching into the straights beside
a curve), so that near the road's edges, where banking raises and lowers the surface most, the road
never rises or falls away more sharply than a car at top speed follows: no kerb acts as a ramp.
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
BANK_SMOOTH = 15.0  # metres of each of the two moving averages that smooth a stretch's banks
VOLUME_SAG = 0.4    # metres the road may bow away from the straight box of a trigger volume above it
ROAD_THICK, VOLUME_HEIGHT, VOLUME_SINK = pieces.ROAD_THICK, pieces.VOLUME_HEIGHT, pieces.VOLUME_SINK
MAX_TURN_ACCEL = 22.0  # m/s² the car's steering lock allows in a curve: a curve's radius >= v² / this
MIN_RADIUS = 24.0      # metres: the car's turning circle at low speed is about 22 m
# The finish gate: its pillars stand GATE_CLEAR metres beyond the road's edges, reaching GATE_BELOW
# under the road and GATE_HEIGHT over it, with the banner across their tops.
GATE_CLEAR, GATE_PILLAR, GATE_HEIGHT, GATE_BELOW = 1.5, 0.8, 7.0, 3.0
# The difficulty figure of a level (difficulty()): the slow-down each curve asks from the speed
# the car holds on straights, what each obstacle adds, and how much the road's narrowness and the
# time limit multiply it.
TOP_SPEED = 28.0       # m/s the car is driven at on straights (the path's straight speed)
HAZARD = {"gap": 0.25, "hurdle": 3.0, "lift": 3.0, "bridge": 3.5, "brake": 1.0, "crates": 0.5}  # per metre of gap, per piece or crate
COIN_SIDE = 1.8     # metres at most that a piece's coins lie left and right of the centre line, in turn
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


def smooth_banks(strip):
    """The stretch's samples with their banks averaged twice over BANK_SMOOTH metres: an edge that
    banking raises by h metres then bends at most h / BANK_SMOOTH² per metre, which at 130 km/h
    stays under half of what gravity holds a car to for every bank and width the layouts use."""
    if len(strip) < 3:
        return strip
    spacing = sum(math.dist(a, b) for (a, _), (b, _) in zip(strip, strip[1:])) / (len(strip) - 1)
    half = max(1, round(BANK_SMOOTH / max(spacing, 0.1) / 2))
    banks = [b for _, b in strip]
    for _ in range(2):
        banks = [sum(banks[min(len(banks) - 1, max(0, i + k))] for k in range(-half, half + 1)) / (2 * half + 1)
                 for i in range(len(banks))]
    return [(p, b) for (p, _), b in zip(strip, banks)]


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
            speed = curve_speed(radius)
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

    wk.strips = [smooth_banks(strip) for strip in wk.strips]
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
    # Walls along both sides of the runoff: a car that crosses the line askew stops on it, not beyond.
    side = pieces.heading_right(wk.yaw)
    for k, s_ in ((1, 1), (2, -1)):
        off = s_ * ((w + 14) / 2 + 0.75)
        at = v_add(runoff, [side[0] * off, ROAD_THICK / 2 + 1.0, side[2] * off])
        children.append(inst("Barrier", f"RunoffWall{k}", at, face, overrides=[
            {"type": "MeshRenderer", "mesh": {"size": [1.5, 2.0, 62.0]}}, {"type": "BoxCollider", "size": [1.5, 2.0, 62.0]}]))
    children.append(finish_gate(end_p, end_yaw, w))

    # What is only seen, kept under one object: later scenery (cloud fields) goes here. The baked tiles
    # and the level's look come from level_scenery.py, beside it.
    children.append({"name": "Scenery", "children": scenery(wk)})
    children += level_scenery.level_children(name, wk, w)
    lowest = min(p[1] for s in wk.strips for p, _ in s)
    children.append(volume("FailTrigger", [0, lowest - 30, 0], [4000, 20, 4000], name="FailVolume"))
    children.append({"name": "Path", "components": [{"type": "TrackPath", "points": [r3(p) for p, _ in wk.path],
                                                      "speeds": [round(s, 1) for _, s in wk.path]}]})
    if layout.get("edgeAssist"):
        # A teaching level's soft edges: the road holds a car drifting into its last metres.
        children.append({"name": "EdgeAssist", "components": [{"type": "EdgeAssist", "halfWidth": w / 2}]})
    return {"name": name + "Data", "comment": generated_note("gen_levels.py", "levels.json"), "children": children}, wk.counts.get("Coin", 0)


def curve_speed(radius):
    """Metres per second the autopilot's path takes a curve of `radius` metres at."""
    return min(24.0, math.sqrt(6.0 * radius))


def finish_gate(at, yaw, w):
    """The finish gate at the finish marker: two pillars clear of the road and a banner over it."""
    right = pieces.heading_right(yaw)
    half = w / 2 + GATE_CLEAR + GATE_PILLAR / 2
    mid_y = (GATE_HEIGHT - GATE_BELOW) / 2
    kids = []
    for name, s_ in (("PillarLeft", -1), ("PillarRight", 1)):
        kids.append(inst("GatePillar", name, [s_ * half, mid_y, 0.0], scale=[1.0, GATE_HEIGHT + GATE_BELOW, 1.0]))
    kids.append(inst("GateBanner", "Banner", [0.0, GATE_HEIGHT, 0.0], scale=[round(2 * half + GATE_PILLAR, 3), 1.0, 1.0]))
    return {"name": "FinishGate", "position": r3(at), "rotation": [0, round(yaw_deg(yaw), 3), 0], "children": kids}


def difficulty(layout, record):
    """The level's difficulty figure: what its curves and obstacles ask of a driver, weighted by how
    narrow its road is and how little time its limit leaves over an ideal drive."""
    ask = 0.0
    for piece in layout["pieces"]:
        if "curve" in piece:
            # km/h to shed from the straight speed, counted per 45 degrees of turn.
            ask += (TOP_SPEED - curve_speed(piece["radius"])) * 3.6 / 10.0 * abs(piece["curve"]) / 45.0
        for kind, weight in HAZARD.items():
            if kind in piece:
                value = piece[kind]
                ask += weight * (value if kind in ("gap", "crates") else 1.0)
    pressure = drive_seconds(layout) / record["total_Time"]
    return round(ask * (10.0 / layout["width"]) ** 2 * (0.5 + pressure), 1)


def drive_seconds(layout):
    """Seconds an ideal drive of the layout's centre line takes at the path's speeds."""
    wk = build_walker(layout)
    t = 0.0
    for (a, va), (b, vb) in zip(wk.path, wk.path[1:]):
        t += math.dist(a, b) / max(1.0, (va + vb) / 2)
    return t


def build_walker(layout):
    wk = Walker(layout["width"])
    for piece in layout["pieces"]:
        if "straight" in piece:
            wk.advance(piece["straight"], speed=layout.get("speed", 28.0))
        elif "curve" in piece:
            wk.advance(math.radians(abs(piece["curve"])) * piece["radius"], turn=piece["curve"], speed=curve_speed(piece["radius"]))
        elif "climb" in piece:
            wk.advance(piece["climb"], rise=piece["rise"], speed=24.0)
        elif "ramp" in piece:
            wk.advance(piece["ramp"], rise=piece["rise"], speed=25.0)
        elif "gap" in piece:
            h = heading_vec(wk.yaw)
            wk.p = [wk.p[0] + h[0] * piece["gap"], wk.p[1], wk.p[2] + h[2] * piece["gap"]]
            wk.sample(0.0, 25.0)
        else:
            length = piece.get("hurdle", piece.get("lift", piece.get("bridge", 0.0)))
            wk.advance(length, speed=20.0)
    return wk


def layout_ramp_rise(layout, gap_piece):
    pieces_ = layout["pieces"]
    i = pieces_.index(gap_piece)
    return pieces_[i - 1].get("rise", 0.0) if i > 0 and "ramp" in pieces_[i - 1] else 0.0


def place_pickups(wk, piece, pts, w):
    n = piece.get("coins", 0)
    for i in range(n):
        # Spread over the piece's last two thirds, so none lies where the car starts.
        p, yaw = wk.point_along(pts, 0.3 + 0.65 * (i + 1) / (n + 1))
        side = (-1) ** i * (min(w * 0.18, COIN_SIDE) if n > 1 else 0)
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
            print(record["name"], "objects:", len(template["children"]), "difficulty:", difficulty(data["layouts"][record["name"]], record))
    out.finish()
