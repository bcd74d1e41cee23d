#!/usr/bin/env python3
"""Writes one level content template per layout of levels.json: assets/templates/<name>Data.json.

A layout is a list of track pieces walked from the one start point (the vehicle's spawn, facing
+Z). Each piece becomes road (one banked ribbon per continuous stretch, drawn and driven on as the
same triangle mesh), the trigger volumes the player meets (Ground, JumpTrigger, Coin, TimePickup,
BoostTrigger, MovingHurdles, Destructible, FailTrigger), the finish marker (EndingPosition) and the
centre line the autopilot follows.

A curve's bank eases in from flat over its first BANK_EASE metres and out over its last ones, so a
car meets no step in the road where a banked curve begins or ends, wherever it drives across it.
Banks are degrees of roll about the direction of travel, as an object's Euler z rotation: negative
lowers the right-hand edge (a right-hand curve banks negative).
Run: python3 tools/content/gen_levels.py [--out DIR]  (DIR defaults to assets/templates)
     python3 tools/content/gen_levels.py --check  (fails when a committed template differs)
"""
import argparse
import json
import math
import os

HERE = os.path.dirname(__file__)
ASSETS = os.path.join(HERE, "..", "..", "assets")
STEP = 3.0          # metres between centre-line samples
ROAD_THICK = 1.0    # metres from the road's surface to its underside
BANK_EASE = 12.0    # metres over which a curve's bank eases in and out, at most a third of the curve
VOLUME_SAG = 0.4    # metres the road may bow away from the straight box of a trigger volume above it
VOLUME_HEIGHT = 3.6  # metres of a trigger volume over the road, of which VOLUME_SINK below its surface
VOLUME_SINK = 0.6
VOLUME_LAP = 2.5    # metres a trigger volume reaches past a join with the next one on the same road
START = (0.0, 0.0, -12.0)

ROAD_MATERIALS = [{"color": "#ffffff", "texture": "road", "specular": 0.1},
                  {"color": "#e8453c", "specular": 0.3},
                  {"color": "#3d4656", "specular": 0.05}]


def v_add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def heading_vec(yaw):
    return [math.sin(yaw), 0.0, math.cos(yaw)]


def r3(v):
    return [round(x, 3) for x in v]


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


def box(name, pos, size, yaw=0.0, pitch=0.0, roll=0.0, tag=None, trigger=False, mesh=None, materials=None, extra=None, active=True):
    comps = []
    if mesh:
        comps.append({"type": "MeshRenderer", "mesh": mesh, "materials": materials or [{}]})
    if size is not None:
        comps.append({"type": "BoxCollider", "size": r3(size), "isTrigger": trigger})
    comps += extra or []
    o = {"name": name, "position": r3(pos), "rotation": r3([pitch, yaw, roll]), "components": comps}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    return o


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
            objs.append(box(tag, v_add(mid, [0, VOLUME_HEIGHT / 2 - VOLUME_SINK, 0]),
                            [w + 1 + 2 * sag, VOLUME_HEIGHT, length + back + ahead], yaw, pitch, bank, tag=tag, trigger=True))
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


def coin(name, pos, yaw):
    return {"name": name, "tag": "Coin", "position": r3(v_add(pos, [0, 1.3, 0])), "rotation": [-90, yaw_deg(yaw), 0],
            "components": [
                {"type": "MeshRenderer", "mesh": {"kind": "cylinder", "radius": 0.7, "height": 0.18, "segments": 28},
                 "materials": [{"color": "#ffd23f", "emissive": "#5a3c00", "shininess": 96, "specular": 0.9}]},
                {"type": "SphereCollider", "radius": 1.3, "isTrigger": True}]}


def build(name, layout):
    w = layout["width"]
    wk = Walker(w)
    tracked = []   # (strip index, first sample, last sample, volume tag) of every driven stretch
    for piece in layout["pieces"]:
        first = len(wk.strips[-1]) - 1
        last_piece = (len(wk.strips) - 1, first)
        if "straight" in piece:
            wk.advance(piece["straight"], speed=28.0)
            tag = "Ground"
        elif "curve" in piece:
            angle = piece["curve"]
            length = math.radians(abs(angle)) * piece["radius"]
            wk.advance(length, turn=angle, bank=piece.get("bank", 0.0), speed=min(24.0, math.sqrt(6.0 * piece["radius"])))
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
        elif "hurdle" in piece:
            add_hurdle(wk, piece, w)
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
        children.append({"name": f"RoadMesh{i}", "components": [
            {"type": "MeshRenderer", "castShadows": True,
             "mesh": {"kind": "ribbon", "path": [r3(p) for p, _ in strip], "bank": [round(b, 2) + 0.0 for _, b in strip],
                      "width": w, "thickness": ROAD_THICK, "uvScale": 0.08},
             "materials": ROAD_MATERIALS},
            {"type": "MeshCollider"}]})
    for strip_i, a, b, tag in tracked:
        strip = wk.strips[strip_i]
        children += road_volumes(w, strip[a:b + 1], tag, a == 0, b == len(strip) - 1)
    children += wk.objects

    # The finish marker past the middle of the last piece, and a runoff with a wall behind it.
    strip_i, first = last_piece
    last = [p for p, _ in wk.strips[strip_i][first:]]
    end_p, end_yaw = wk.point_along(last, 0.55)
    children.append({"name": "EndingPosition", "tag": "EndingPosition", "position": r3(end_p), "rotation": [0, round(yaw_deg(end_yaw), 3), 0]})
    h = heading_vec(wk.yaw)
    runoff = v_add(wk.p, [h[0] * 30, -ROAD_THICK / 2, h[2] * 30])
    children.append(box("Runoff", runoff, [w + 14, ROAD_THICK, 62], yaw_deg(wk.yaw),
                        mesh={"kind": "box", "size": [w + 14, ROAD_THICK, 62]}, materials=[{"color": "#2a3344", "texture": "checker"}]))
    children.append(box("Ground", v_add(runoff, [0, 2.0, 0]), [w + 14, 3.0, 62], yaw_deg(wk.yaw), tag="Ground", trigger=True))
    wall = v_add(wk.p, [h[0] * 61, 2.0, h[2] * 61])
    children.append(box("Barrier", wall, [w + 14, 4, 1.5], yaw_deg(wk.yaw), mesh={"kind": "box", "size": [w + 14, 4, 1.5]},
                        materials=[{"color": "#ffffff", "texture": "stripes"}]))

    children += scenery(wk)
    lowest = min(p[1] for s in wk.strips for p, _ in s)
    children.append(box("FailVolume", [0, lowest - 30, 0], [4000, 20, 4000], tag="FailTrigger", trigger=True))
    children.append({"name": "Path", "components": [{"type": "TrackPath", "points": [r3(p) for p, _ in wk.path],
                                                      "speeds": [round(s, 1) for _, s in wk.path]}]})
    return {"name": name + "Data", "children": children}, wk.counts.get("Coin", 0)


def layout_ramp_rise(layout, gap_piece):
    pieces = layout["pieces"]
    i = pieces.index(gap_piece)
    return pieces[i - 1].get("rise", 0.0) if i > 0 and "ramp" in pieces[i - 1] else 0.0


def place_pickups(wk, piece, pts, w):
    n = piece.get("coins", 0)
    for i in range(n):
        # Spread over the piece's last two thirds, so none lies where the car starts.
        p, yaw = wk.point_along(pts, 0.3 + 0.65 * (i + 1) / (n + 1))
        side = (-1) ** i * (w * 0.18 if n > 1 else 0)
        right = [math.cos(yaw), 0, -math.sin(yaw)]
        wk.objects.append(coin(wk.name("Coin"), v_add(p, [right[0] * side, 0, right[2] * side]), yaw))
    if piece.get("time"):
        p, yaw = wk.point_along(pts, 0.85)
        wk.objects.append({"name": wk.name("TimePickup"), "tag": "TimePickup", "position": r3(v_add(p, [0, 1.4, 0])), "components": [
            {"type": "MeshRenderer", "mesh": {"kind": "sphere", "radius": 0.75}, "materials": [{"color": "#36c95a", "emissive": "#0c4a1a", "specular": 0.8}]},
            {"type": "SphereCollider", "radius": 1.4, "isTrigger": True}]})
    if piece.get("boost"):
        p, yaw = wk.point_along(pts, 0.4)
        wk.objects.append(box(wk.name("Boost"), v_add(p, [0, 0.06, 0]), None, yaw_deg(yaw),
                              mesh={"kind": "box", "size": [w * 0.6, 0.1, 6]},
                              materials=[{"color": "#ffffff", "texture": "stripes", "emissive": "#a06000"}]))
        wk.objects.append(box(wk.name("BoostVolume"), v_add(p, [0, 1.5, 0]), [w * 0.7, 3, 6], yaw_deg(yaw), tag="BoostTrigger", trigger=True))
    for i in range(piece.get("crates", 0)):
        p, yaw = wk.point_along(pts, (i + 1) / (piece["crates"] + 1) + 0.05)
        side = (-1) ** i * w * 0.2
        right = [math.cos(yaw), 0, -math.sin(yaw)]
        at = v_add(p, [right[0] * side, 0.6, right[2] * side])
        pieces = [{"name": f"Piece{k}", "position": r3([dx, dy, dz]), "rotation": [dx * 40, dz * 60, dy * 30], "components": [
            {"type": "MeshRenderer", "mesh": {"kind": "box", "size": [0.5, 0.3, 0.5]}, "materials": [{"color": "#b7793a"}]}]}
            for k, (dx, dy, dz) in enumerate([(-0.5, -0.4, 0.3), (0.6, -0.45, -0.2), (0.1, -0.5, 0.7), (-0.3, -0.45, -0.6)])]
        crate = box(wk.name("Crate"), at, [1.2, 1.2, 1.2], yaw_deg(yaw), tag="Destructible", trigger=True,
                    mesh={"kind": "box", "size": [1.2, 1.2, 1.2]}, materials=[{"color": "#c98a48", "texture": "checker", "specular": 0.05}])
        crate["children"] = [{"name": "Broken", "active": False, "children": pieces}]
        wk.objects.append(crate)


def add_hurdle(wk, piece, w):
    """A gap bridged by a platform that slides across the road and carries the car."""
    length = piece["hurdle"]
    travel = piece.get("travel", 4.0)
    h = heading_vec(wk.yaw)
    mid = [wk.p[0] + h[0] * length / 2, wk.p[1], wk.p[2] + h[2] * length / 2]
    size = [w + 2 * travel, ROAD_THICK, length + 1.0]
    right = [math.cos(wk.yaw), 0, -math.sin(wk.yaw)]
    wk.objects.append({
        "name": wk.name("Hurdle"), "position": r3(v_add(mid, [0, -ROAD_THICK / 2, 0])), "rotation": [0, round(yaw_deg(wk.yaw), 3), 0],
        "components": [
            {"type": "MeshRenderer", "mesh": {"kind": "box", "size": size}, "materials": [{"color": "#8f5bff", "emissive": "#1c0c44", "texture": "checker"}]},
            {"type": "BoxCollider", "size": size},
            {"type": "Rigidbody", "isKinematic": True, "mass": 1000},
            {"type": "HurdleMover", "offset": r3([right[0] * travel, 0, right[2] * travel]), "period": 8.0}],
        "children": [{"name": "Carrier", "tag": "MovingHurdles", "position": [0, 2.0, 0],
                      "components": [{"type": "BoxCollider", "size": [size[0], 3.0, size[2] - 1.0], "isTrigger": True}]},
                     # The platform is road: a car riding it is on the ground, not in the air.
                     {"name": "Ground", "tag": "Ground", "position": [0, ROAD_THICK / 2 + VOLUME_HEIGHT / 2 - VOLUME_SINK, 0],
                      "components": [{"type": "BoxCollider", "size": [size[0], VOLUME_HEIGHT, size[2]], "isTrigger": True}]}]})
    wk.strips.append([])
    wk.p = [wk.p[0] + h[0] * length, wk.p[1], wk.p[2] + h[2] * length]
    for k in range(int(length // STEP)):
        t = (k + 1) / (length // STEP + 1)
        wk.path.append(([mid[0] + h[0] * length * (t - 0.5), mid[1], mid[2] + h[2] * length * (t - 0.5)], 20.0))
    wk.sample(0.0, 24.0)


def scenery(wk):
    """Pillars under the road and cloud puffs far below."""
    objs = []
    for si, strip in enumerate(wk.strips):
        for i in range(0, len(strip), 12):
            p = strip[i][0]
            objs.append({"name": f"Pillar{si}_{i}", "position": r3([p[0], p[1] - 41, p[2]]), "components": [
                {"type": "MeshRenderer", "mesh": {"kind": "cylinder", "radius": 1.1, "height": 80, "segments": 16},
                 "materials": [{"color": "#cfd8e6", "specular": 0.1}]}]})
    pts = [p for s in wk.strips for p, _ in s]
    xs, zs = [p[0] for p in pts], [p[2] for p in pts]
    seed = 11
    for k in range(36):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        fx = (seed % 1000) / 1000
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        fz = (seed % 1000) / 1000
        x = min(xs) - 120 + fx * (max(xs) - min(xs) + 240)
        z = min(zs) - 120 + fz * (max(zs) - min(zs) + 240)
        objs.append({"name": f"Cloud{k}", "position": r3([x, -45 - (k % 5) * 4, z]), "scale": 1.0 + (k % 4) * 0.5,
                     "components": [{"type": "MeshRenderer", "castShadows": False, "mesh": {"kind": "cloud", "radius": 14, "seed": k + 1},
                                     "materials": [{"color": "#ffffff", "emissive": "#3c4048", "specular": 0.0}]}]})
    return objs


def template_text(template):
    return json.dumps(template, separators=(",", ":")) + "\n"


if __name__ == "__main__":
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("--out", default=os.path.join(ASSETS, "templates"), help="folder the templates are written to")
    args.add_argument("--check", action="store_true", help="compare with the templates in --out instead of writing them")
    opts = args.parse_args()
    data = json.load(open(os.path.join(HERE, "levels.json")))
    stale = []
    for record in data["records"]:
        template, coins = build(record["name"], data["layouts"][record["name"]])
        if coins != record["total_Coins"]:
            print(f"note: {record['name']} places {coins} coins and counts {record['total_Coins']}")
        path = os.path.join(opts.out, record["name"] + "Data.json")
        text = template_text(template)
        if opts.check:
            old = open(path).read() if os.path.exists(path) else None
            if old != text:
                stale.append(path)
            continue
        with open(path, "w") as f:
            f.write(text)
        print(record["name"], "objects:", sum(1 for _ in template["children"]))
    if stale:
        print("out of date (run python3 tools/content/gen_levels.py):", *stale, sep="\n  ")
        raise SystemExit(1)
