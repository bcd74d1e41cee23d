"""What a level shows around its track and how it is lit, from level_scenery.json: the lightmapped
scenery tiles placed beside and below the road, of the one set of kinds that goes with the level's
look (scenery_tiles.py: ice floes for the icy noon, mesas for the desert), and the level's look, a
LevelLook component that sets the level scene's RenderSettings when the level starts.

Tiles are drawn every frame on a software renderer, so a level places a handful of them, each a
few meshes. A tile must never stand on, over or beside the road where the drive camera would look
through it: its footprint is kept CLEAR metres beyond the road's edge from every point of the
road (a track that winds back past a tile counts as much as the stretch it was placed by), and
its top DROP metres below the lowest road within NEAR metres of it. A tile that cannot be kept
clear where it is asked for is pushed outward; one that cannot be placed at all stops the build.
"""
import json
import math
import os

import scenery_tiles
from pieces import heading_right, inst, r3

CLEAR = 20.0     # metres from the road's edge to a tile's footprint, beyond a moving platform's reach
DROP = 7.5       # metres from the lowest road near a tile down to its top: below what stands under the road
NEAR = 80.0      # metres around a tile within which the road sets how low it stands
EXTRA = 6.0      # metres a tile stands beyond the nearest place that would be clear
PUSH = 5.0       # metres a tile moves outward per try
TRIES = 40
SPACING = 4.0    # metres kept between two tiles' footprints
RUNOFF = 61.0    # metres past the road's end that the runoff and its wall reach (as gen_levels builds them)


def kind_of(kind):
    """Template, footprint radius (metres around its origin, any yaw), height of its top and turn
    (degrees) added to the road's heading of a kind of tile."""
    reach, top = scenery_tiles.extent(kind)
    return scenery_tiles.template_name(kind), reach, top, float(scenery_tiles.KINDS[kind][2])


def corridor(wk, width):
    """Points the road and what is driven on pass through, each with the metres around it they cover:
    the road's samples, the centre line over platforms and the runoff past the finish."""
    pts = [(p, width / 2) for strip in wk.strips for p, _ in strip]
    pts += [(p, width / 2) for p, _ in wk.path]
    h = [math.sin(wk.yaw), 0.0, math.cos(wk.yaw)]
    for k in range(int(RUNOFF // 3) + 1):
        d = 3.0 * k
        pts.append(([wk.p[0] + h[0] * d, wk.p[1], wk.p[2] + h[2] * d], width / 2 + 7.0))
    return pts


def flat_distance(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def point_at(path, t):
    """Point and heading (radians) of the track's centre line at fraction t of its length."""
    lengths = [0.0]
    for a, b in zip(path, path[1:]):
        lengths.append(lengths[-1] + flat_distance(a, b))
    want = max(0.0, min(1.0, t)) * lengths[-1]
    i = 0
    while i + 2 < len(path) and lengths[i + 1] < want:
        i += 1
    a, b = path[i], path[i + 1]
    seg = lengths[i + 1] - lengths[i] or 1.0
    f = max(0.0, min(1.0, (want - lengths[i]) / seg))
    return [a[k] + (b[k] - a[k]) * f for k in range(3)], math.atan2(b[0] - a[0], b[2] - a[2])


def clear_of(centre, reach, road, placed):
    if any(flat_distance(centre, q) < r + CLEAR + reach for q, r in road):
        return False
    return all(flat_distance(centre, c) >= reach + other + SPACING for c, other in placed)


def tiles(wk, width, spec, level):
    """The scenery tiles of one level: instances of the tile templates, in the order described."""
    road = corridor(wk, width)
    path = [p for p, _ in wk.path]
    placed, objs = [], []
    for k, (kind, at, side, scale) in enumerate(spec):
        template, radius, top, turn = kind_of(kind)
        reach = radius * scale
        p, yaw = point_at(path, at)
        centre = None
        for s in (side, -side):
            right = heading_right(yaw)
            d = width / 2 + CLEAR + reach + EXTRA
            for _ in range(TRIES):
                c = [p[0] + right[0] * s * d, 0.0, p[2] + right[2] * s * d]
                if clear_of(c, reach, road, placed):
                    centre = c
                    break
                d += PUSH
            if centre:
                break
        if centre is None:
            raise SystemExit(f"{level}: no clear place for scenery tile {k} ({kind} at {at})")
        near = [q[1] for q, r in road if flat_distance(centre, q) < reach + r + NEAR]
        centre[1] = min(near or [p[1]]) - DROP - top * scale
        placed.append((centre, reach))
        heading = math.degrees(yaw) + turn + (k * 37 % 60 if not turn else 0)
        objs.append(inst(template, f"Tile{k}", centre, [0, round(heading, 1), 0], scale=scale))
    return objs


def sun_direction(azimuth, elevation):
    az, el = math.radians(azimuth), math.radians(elevation)
    return r3([math.cos(el) * math.sin(az), math.sin(el), math.cos(el) * math.cos(az)])


def look(spec):
    """The LevelLook component of a level's look record."""
    return {"type": "LevelLook", "sunDirection": sun_direction(*spec["sun"]), "sunColor": spec["sunColor"],
            "ambientSky": spec["ambientSky"], "ambientGround": spec["ambientGround"], "fogColor": spec["fogColor"],
            "fogStart": spec["fog"][0], "fogEnd": spec["fog"][1], "skyTop": spec["skyTop"],
            "skyHorizon": spec["skyHorizon"], "skyBottom": spec["skyBottom"]}


_SPECS = None


def specs():
    """level_scenery.json's levels, checked once: each level shows one set of kinds of its own, and
    only kinds of that set."""
    global _SPECS
    if _SPECS is None:
        _SPECS = json.load(open(os.path.join(os.path.dirname(__file__), "level_scenery.json")))["levels"]
        owner = {}
        for level, spec in _SPECS.items():
            chosen = spec.get("scenery")
            if chosen not in scenery_tiles.SETS:
                raise SystemExit(f"{level}: scenery '{chosen}' is not one of {', '.join(scenery_tiles.SETS)}")
            if chosen in owner:
                raise SystemExit(f"{level}: scenery '{chosen}' is already {owner[chosen]}'s")
            owner[chosen] = level
            for kind, *_ in spec["tiles"]:
                if kind not in scenery_tiles.SETS[chosen]:
                    raise SystemExit(f"{level}: tile kind '{kind}' is not of its scenery '{chosen}'")
    return _SPECS


def level_children(level, wk, width):
    """The children a level's content template takes from level_scenery.json: its tiles and its look."""
    if level not in specs():
        raise SystemExit(f"{level}: level_scenery.json has no entry for it")
    spec = specs()[level]
    return [{"name": "SceneryTiles", "children": tiles(wk, width, spec["tiles"], level)},
            {"name": "Look", "components": [look(spec["look"])]}]
