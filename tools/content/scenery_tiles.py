"""The scenery tile templates, one set of kinds per level's look, written by gen_levels.py as
assets/templates/Tile<Kind>.json: floating meadow islands, towers and arches at dawn, ice floes and
icebergs at the icy noon, mesas and hoodoos in the desert afternoon, glowing ember rocks at the
forge, and so on. level_scenery.py places them beside and below a level's road.

A tile is a few parts, each one mesh (a procedural primitive, most of them lathed profiles) with a
MeshRenderer in its own quarter of the lightmap atlas and a TileBaker. Tiles are drawn every frame
on a software renderer: a part is a few dozen facets and a tile at most MOST_PARTS parts. Lit by
the sun and the level's ambient light alone, a tile for a night look carries its own glow
(emissive) so that it reads against a dark sky.

What level_scenery.py needs to keep a tile clear of the road, its footprint radius and the height
of its top, is measured here from the parts themselves (extent()), so a changed shape is placed
by its new size.
"""
import math

from pieces import r3

MOST_PARTS = 3
CELLS = [(0.0, 0.0), (0.5, 0.0), (0.0, 0.5), (0.5, 0.5)]  # each part's quarter of the lightmap atlas


def box(size):
    return {"kind": "box", "size": list(size)}


def cylinder(radius, height, segments):
    return {"kind": "cylinder", "radius": radius, "height": height, "segments": segments}


def sphere(radius, rings=8, segments=16):
    return {"kind": "sphere", "radius": radius, "rings": rings, "segments": segments}


def lathe(profile, segments, jitter=0.0, seed=1):
    """A profile of (radius, height) points from the bottom up the outside, turned about +Y."""
    m = {"kind": "lathe", "profile": [[x + 0.0, y + 0.0] for x, y in profile], "segments": segments}
    if jitter:
        m["jitter"], m["seed"] = jitter, seed
    return m


def material(color, shininess=8, specular=0.05, emissive=None):
    m = {"color": color, "shininess": shininess, "specular": specular}
    if emissive:
        m["emissive"] = emissive
    return m


# Shared materials: a kind's parts are of a few stuffs.
STONE = material("#b9b2a6", 16, 0.1)
ROCK = material("#7b6f63")
TURF = material("#5f9e4a")


def part(name, mesh, mat, at=(0, 0, 0), rot=None, scale=None):
    return {"name": name, "at": list(at), "rot": rot, "scale": scale, "mesh": mesh, "material": mat}


# Kinds by the look they belong to: kind -> (parts, turn). The turn (degrees) is added to the road's
# heading where the tile stands: an arch or a ring shows its opening to the road.
SETS = {
    "meadow": {  # dawn: grassy floating islands, stone towers and arches
        "island": ([part("Rock", cylinder(14, 10, 20), ROCK, (0, -5, 0)),
                    part("Turf", cylinder(14.5, 1, 20), TURF, (0, 0.5, 0)),
                    part("Hill", sphere(6), TURF, (4, 1, -3))], 0),
        "tower": ([part("Shaft", cylinder(3, 40, 16), STONE, (0, 20, 0)),
                   part("Crown", cylinder(4.5, 2, 16), STONE, (0, 41, 0)),
                   part("Dome", sphere(3.5), ROCK, (0, 42, 0))], 0),
        "arch": ([part("LeftPillar", box((3, 24, 3)), STONE, (-9, 12, 0)),
                  part("RightPillar", box((3, 24, 3)), STONE, (9, 12, 0)),
                  part("Lintel", box((22, 3, 3.5)), STONE, (0, 25.5, 0))], 90),
    },
    "pines": {  # morning: islands that taper to a point beneath, with tiered pines
        "pine_isle": ([part("Underside", lathe([(0, -17), (5, -12), (10, -5), (13, -1.5), (13.5, 0)], 10, 0.15, 3), material("#8a6e52")),
                       part("Turf", cylinder(14, 1, 14), material("#6fae52"), (0, 0.5, 0)),
                       part("Pine", lathe([(0.8, 0), (0.8, 2), (4.8, 2), (1.6, 6.5), (3.8, 6.5), (1.2, 10), (2.7, 10), (0, 15)], 8),
                            material("#2f6b3a"), (4, 1, -2))], 0),
        "pine_spur": ([part("Spur", lathe([(0, -20), (4, -14), (6.5, -5), (7, 0)], 8, 0.2, 8), material("#8a6e52")),
                       part("Turf", cylinder(7.4, 1, 10), material("#6fae52"), (0, 0.5, 0)),
                       part("Pine", lathe([(0.7, 0), (0.7, 2), (4, 2), (1.3, 6), (3, 6), (1, 9), (2.1, 9), (0, 13)], 8),
                            material("#2f6b3a"), (0, 1, 0))], 0),
    },
    "crags": {  # gathering storm: jagged grey peaks under snow
        "crag": ([part("Peak", lathe([(12, 0), (9, 6), (6, 14), (3, 22), (0, 28)], 7, 0.25, 4), material("#6f737a")),
                  part("Snow", lathe([(4.3, 20.5), (2.2, 25), (0, 28.8)], 7, 0.1, 6), material("#eef2f6", 24, 0.2))], 0),
        "crag_twin": ([part("Peak", lathe([(9, 0), (6.5, 7), (3.5, 15), (0, 21)], 6, 0.25, 9), material("#6f737a"), (-3, 0, 0)),
                       part("Second", lathe([(6, 0), (4, 6), (0, 13)], 6, 0.3, 12), material("#62666d"), (6, 0, 3)),
                       part("Snow", lathe([(2.6, 15.5), (0, 21.6)], 6, 0.1, 5), material("#eef2f6", 24, 0.2), (-3, 0, 0))], 0),
    },
    "lighthouses": {  # sunset: rock islets with lit lighthouses, and sandstone sea stacks
        "lighthouse": ([part("Islet", lathe([(0, -8), (8, -4), (10.5, 0), (8, 2), (0, 3)], 9, 0.2, 2), material("#8c6a56")),
                        part("Tower", lathe([(2.6, 2), (1.9, 16), (2.8, 16), (2.8, 16.8), (0, 16.8)], 10), material("#f2ede4", 24, 0.2)),
                        part("Lamp", sphere(1.5, 6, 10), material("#fff0b0", 8, 0.0, "#ffc040"), (0, 18.1, 0))], 0),
        "sea_stack": ([part("Stack", lathe([(7, -8), (5.5, 6), (4.5, 14), (5.2, 15), (0, 15.5)], 8, 0.2, 7), material("#b07850")),
                       part("Turf", lathe([(5.4, 15.2), (4, 16.4), (0, 17)], 8, 0.1, 3), material("#6a8f3f")),
                       part("Rock", lathe([(0, -5), (4, -2), (4.5, 1), (0, 3)], 7, 0.25, 5), material("#9c6c4c"), (8, 0, 2))], 0),
    },
    "ice": {  # icy noon: flat ice floes and icebergs
        "floe": ([part("Floe", lathe([(11, -3), (13, 0.4), (12.2, 1.6), (0, 1.9)], 7, 0.22, 11), material("#f4f9fc", 48, 0.4)),
                  part("Hummock", lathe([(4.5, 1.5), (3, 4.2), (0, 4.8)], 5, 0.25, 2), material("#dceef8", 48, 0.4), (4, 0, -3)),
                  part("Shelf", lathe([(4, -1.5), (5, 0.5), (0, 1)], 6, 0.3, 4), material("#e6f3fa", 48, 0.4), (-8, 0, 6))], 0),
        "iceberg": ([part("Foot", lathe([(9, -4), (10.5, 0), (9, 1), (0, 1.2)], 7, 0.2, 8), material("#eaf4fa", 48, 0.4)),
                     part("Berg", lathe([(7.5, 0), (5.5, 9), (2.2, 16), (0, 19)], 5, 0.3, 3), material("#cfe8f6", 64, 0.5)),
                     part("Shard", lathe([(2.5, 0), (1.2, 6), (0, 9)], 4, 0.2, 6), material("#bfe0f2", 64, 0.5), (6, 0.5, 2), [12, 0, -14])], 0),
    },
    "storm_rods": {  # thunderstorm: dark slate spires carrying lightning rods
        "storm_rod": ([part("Crag", lathe([(8, 0), (6, 8), (3, 18), (1.5, 24), (0, 25)], 7, 0.25, 14), material("#4a4f5a")),
                       part("Rod", cylinder(0.25, 10, 6), material("#9aa3b0", 48, 0.6), (0, 29, 0)),
                       part("Orb", sphere(1.1, 6, 10), material("#cfe6ff", 8, 0.0, "#6fb0ff"), (0, 34.5, 0))], 0),
        "slate_shelf": ([part("Shelf", lathe([(11, 0), (11, 2.5), (8, 2.5), (7.5, 7), (4.5, 7), (4, 11), (0, 11)], 8, 0.15, 5),
                              material("#4a4f5a")),
                         part("Rod", cylinder(0.22, 8, 6), material("#9aa3b0", 48, 0.6), (2, 15, 0)),
                         part("Orb", sphere(0.9, 6, 10), material("#cfe6ff", 8, 0.0, "#6fb0ff"), (2, 19.4, 0))], 0),
    },
    "crystals": {  # aurora night: glowing crystals on dark rock
        "crystals": ([part("Base", lathe([(0, -5), (8, -2.5), (9.5, 0), (0, 1)], 8, 0.2, 4), material("#2c3440")),
                      part("Big", lathe([(2.8, 0), (2.8, 13), (0, 18)], 6), material("#7ff5d2", 32, 0.4, "#23b890"), (1.5, 0.5, 0),
                           [10, 0, 8]),
                      part("Small", lathe([(2, 0), (2, 8), (0, 11.5)], 6), material("#9af8e4", 32, 0.4, "#23b890"), (-4.5, 0.5, 2.5),
                           [-15, 0, -14])], 0),
        "crystal_spire": ([part("Base", lathe([(0, -6), (7, -2.5), (8.5, 0), (0, 1)], 8, 0.2, 9), material("#2c3440")),
                           part("Spire", lathe([(3.4, 0), (3.4, 20), (0, 27)], 6), material("#86e4ff", 32, 0.4, "#1f8ab8"), (0, 0.5, 0)),
                           part("Shard", lathe([(1.6, 0), (1.6, 7), (0, 10)], 6), material("#7ff5d2", 32, 0.4, "#23b890"), (4.5, 0.5, -1),
                                [0, 0, -22])], 0),
    },
    "mesas": {  # desert afternoon: flat-topped layered mesas and hoodoos
        "mesa": ([part("Body", lathe([(14, 0), (12, 3), (10.5, 3.5), (10, 12), (8.6, 13), (8.2, 20), (0, 20)], 9, 0.12, 6),
                       material("#b5653a")),
                  part("Cap", lathe([(8.6, 19.8), (8.3, 21), (0, 21)], 9, 0.12, 6), material("#dcb07a"))], 0),
        "hoodoo": ([part("Foot", lathe([(9, 0), (7, 2.5), (0, 3)], 8, 0.15, 3), material("#b5653a")),
                    part("Pillar", lathe([(4.5, 0), (3.2, 6), (2.8, 14), (3.4, 15), (0, 15)], 8, 0.15, 9), material("#c27443")),
                    part("Capstone", lathe([(2.5, 14.6), (4.6, 15.6), (4, 17.2), (0, 17.6)], 7, 0.2, 2), material("#8a5a3c"))], 0),
    },
    "mushrooms": {  # violet dusk: glowing mushrooms on dusky rock
        "mushroom": ([part("Rock", lathe([(0, -6), (6, -3), (7.5, 0), (0, 1)], 8, 0.2, 5), material("#4e3e5c")),
                      part("Stalk", lathe([(1.7, 0), (1.1, 8), (1.5, 10), (0, 10)], 8), material("#e8dcef", 16, 0.1, "#3a2a44")),
                      part("Cap", lathe([(0.6, 9.5), (7, 9.5), (6.6, 11), (4.4, 13), (0, 14)], 12), material("#d25aa8", 24, 0.2, "#5a1448"))], 0),
        "mushroom_pair": ([part("Rock", lathe([(0, -5), (7, -2), (8.5, 0), (0, 1)], 8, 0.2, 7), material("#4e3e5c")),
                           part("Tall", lathe([(1.2, 0), (1, 7), (5, 7), (4.6, 8.5), (3, 10), (0, 10.8)], 10),
                                material("#b86ae0", 24, 0.2, "#3a1460"), (-3, 0.5, 0)),
                           part("Short", lathe([(0.9, 0), (0.8, 4), (3.6, 4), (3.3, 5), (2, 6.2), (0, 6.8)], 10),
                                material("#e070b8", 24, 0.2, "#5a1448"), (3.5, 0.5, 2))], 0),
    },
    "embers": {  # forge evening: black basalt split by glowing seams
        "ember_rock": ([part("Basalt", lathe([(0, -9), (9, -4), (11, 0), (9, 3), (5, 5), (0, 5.5)], 8, 0.3, 21), material("#2e2624", 16, 0.1)),
                        part("Seam", lathe([(0, -7.5), (9, -3.5), (10.3, 0), (8.4, 2.8), (4.6, 4.6), (0, 5)], 8, 0.3, 34),
                             material("#ff8030", 8, 0.0, "#ff5a10")),
                        part("Ember", sphere(1.4, 6, 10), material("#ffb060", 8, 0.0, "#ff7020"), (3, 7.5, -2))], 0),
        "forge_stack": ([part("Column", lathe([(6, 0), (4.5, 8), (4, 17), (4.8, 18), (4.8, 19), (0, 19)], 8, 0.2, 13), material("#2e2624", 16, 0.1)),
                         part("Seam", lathe([(5.6, 0), (4.2, 8), (3.7, 17), (0, 17)], 8, 0.25, 29), material("#ff8030", 8, 0.0, "#ff5a10")),
                         part("Pool", cylinder(4, 0.5, 12), material("#ffb060", 8, 0.0, "#ff7020"), (0, 19.1, 0))], 0),
    },
    "moon": {  # moonlit night: pale cratered moon rock and boulders
        "crater": ([part("Crater", lathe([(0, -6), (12, -2), (13, 1), (10.5, 2), (7, 0.2), (0, -0.5)], 12, 0.1, 3),
                         material("#b8bcc8", 8, 0.05, "#1c2232")),
                    part("Boulder", lathe([(0, 0), (2.6, 0.8), (3, 3), (1.6, 4.6), (0, 5)], 7, 0.25, 8),
                         material("#c9ccd6", 8, 0.05, "#1c2232"), (-3, -0.6, 1))], 0),
        "boulders": ([part("Big", lathe([(0, 0), (4.5, 1), (5.2, 4.5), (3, 8), (0, 8.6)], 8, 0.25, 2), material("#c9ccd6", 8, 0.05, "#1c2232")),
                      part("Middle", lathe([(0, 0), (3, 0.8), (3.4, 3), (2, 5.2), (0, 5.6)], 7, 0.25, 17),
                           material("#b8bcc8", 8, 0.05, "#1c2232"), (7, 0, 3)),
                      part("Small", lathe([(0, 0), (2, 0.6), (2.3, 2), (1.2, 3.4), (0, 3.7)], 6, 0.25, 23),
                           material("#d4d7e0", 8, 0.05, "#1c2232"), (-5, 0, 5))], 0),
    },
    "standing_stones": {  # tempest: wet standing stones and a broken column
        "stone_ring": ([part("Plinth", lathe([(0, -3), (12, -2.5), (12.5, 0), (0, 0.4)], 10, 0.1, 4), material("#4d5554")),
                        part("TallStone", box((3, 14, 2)), material("#68716f", 24, 0.2), (6, 7, 0), [0, 20, 6]),
                        part("LeanStone", box((2.6, 11, 2)), material("#5e6765", 24, 0.2), (-5, 5.2, 3), [5, 40, -8])], 0),
        "broken_column": ([part("Plinth", box((8, 2, 8)), material("#5e6765", 24, 0.2), (0, 1, 0)),
                           part("Column", cylinder(2.4, 18, 10), material("#7b8582", 24, 0.2), (0, 11, 0)),
                           part("Drum", cylinder(2.4, 6, 10), material("#737d7a", 24, 0.2), (8, 2.4, 3), [0, 30, 90])], 0),
    },
    "void": {  # deep night: black shards ringed by violet halos
        "void_shard": ([part("Shard", lathe([(0, -6), (3, 0), (2.2, 10), (0, 16)], 4, 0.2, 6), material("#3a2c64", 64, 0.6, "#3a1878")),
                        part("Halo", lathe([(7, 0), (8, 0), (8, 0.6), (7, 0.6), (7, 0)], 16), material("#b07cff", 8, 0.0, "#6a2cd8"),
                             (0, 4, 0)),
                        part("Splinter", lathe([(0, -2), (1.2, 0), (0.8, 4), (0, 6)], 4, 0.2, 9), material("#3a2c64", 64, 0.6, "#3a1878"),
                             (10, 6, 0), [0, 0, -25])], 0),
        "shards": ([part("Tall", lathe([(0, -5), (2.6, 0), (1.9, 12), (0, 19)], 4, 0.2, 3), material("#3a2c64", 64, 0.6, "#3a1878")),
                    part("Left", lathe([(0, -3), (2, 0), (1.4, 7), (0, 11)], 4, 0.2, 5), material("#44306e", 64, 0.6, "#44188a"),
                         (-5, 0, 2), [0, 30, 18]),
                    part("Right", lathe([(0, -3), (1.8, 0), (1.3, 6), (0, 9)], 4, 0.2, 7), material("#44306e", 64, 0.6, "#44188a"),
                         (4.5, 0, -2), [-10, 60, -20])], 0),
    },
    "obelisks": {  # eclipse: black obelisks with fire-lit tips, and a ring of fire
        "obelisk": ([part("Plinth", lathe([(6, 0), (6, 2), (4.2, 2), (4.2, 3), (0, 3)], 4), material("#3a2e2c", 16, 0.1)),
                     part("Shaft", lathe([(2.2, 3), (1.5, 24), (0, 24)], 4), material("#2a2222", 48, 0.4)),
                     part("Tip", lathe([(1.6, 23.8), (0, 27.2)], 4), material("#ffb060", 8, 0.0, "#ff7a2a"))], 0),
        "eclipse_ring": ([part("Plinth", lathe([(0, -2), (6, -1), (6.5, 1), (0, 1.5)], 8, 0.15, 3), material("#3a2e2c", 16, 0.1)),
                          part("Ring", lathe([(7, -0.6), (8.5, -0.6), (8.5, 0.6), (7, 0.6), (7, -0.6)], 20),
                               material("#ffb060", 8, 0.0, "#ff7a2a"), (0, 9.5, 0), [90, 0, 0]),
                          part("Disc", cylinder(6.8, 0.4, 20), material("#141012", 32, 0.3), (0, 9.5, 0), [90, 0, 0])], 90),
    },
    "temples": {  # golden twilight: ivory temples and spires under gold domes
        "temple": ([part("Steps", lathe([(10, -2), (10, 0), (8.5, 0), (8.5, 1), (0, 1)], 12), material("#d8cdb4", 16, 0.1)),
                    part("Drum", cylinder(6.8, 8, 12), material("#efe4cc", 16, 0.1), (0, 5, 0)),
                    part("Dome", lathe([(7, 9), (7.2, 10.5), (5.2, 14), (1.6, 17), (0.4, 19), (0, 20)], 12),
                         material("#e8b23a", 64, 0.8, "#3a2404"))], 0),
        "gold_spire": ([part("Steps", lathe([(6, -2), (6, 0), (4.8, 0), (4.8, 1), (0, 1)], 8), material("#d8cdb4", 16, 0.1)),
                        part("Tower", lathe([(3.2, 1), (2.4, 24), (3.3, 24), (3.3, 25.5), (0, 25.5)], 8), material("#efe4cc", 16, 0.1)),
                        part("Crown", lathe([(2.6, 25.4), (3, 27), (1.2, 30), (0.3, 32), (0, 34)], 8), material("#e8b23a", 64, 0.8, "#3a2404"))], 0),
    },
}

# Every kind's template name: "arch" -> "TileArch", "pine_isle" -> "TilePineIsle".
def template_name(kind):
    return "Tile" + "".join(w.capitalize() for w in kind.split("_"))


KINDS = {kind: (set_name, parts, turn) for set_name, kinds in SETS.items() for kind, (parts, turn) in kinds.items()}


def templates():
    """Every tile template by name."""
    out = {}
    for kind, (_, parts, _) in KINDS.items():
        if len(parts) > MOST_PARTS:
            raise SystemExit(f"scenery kind {kind} has {len(parts)} parts, more than {MOST_PARTS}")
        children = []
        for k, p in enumerate(parts):
            o = {"name": p["name"], "position": r3(p["at"])}
            if p["rot"]:
                o["rotation"] = r3(p["rot"])
            if p["scale"]:
                o["scale"] = p["scale"]
            o["components"] = [{"type": "MeshRenderer", "mesh": p["mesh"], "materials": [p["material"]],
                                "lightmapScaleOffset": [0.5, 0.5, *CELLS[k]]},
                               {"type": "TileBaker"}]
            children.append(o)
        name = template_name(kind)
        out[name] = {"name": name, "children": children}
    return out


def _outline(mesh):
    """Points that enclose a part's mesh, in its own space."""
    kind = mesh["kind"]
    around = [2 * math.pi * i / 72 for i in range(72)]
    if kind == "box":
        sx, sy, sz = (v / 2 for v in mesh["size"])
        return [(x, y, z) for x in (-sx, sx) for y in (-sy, sy) for z in (-sz, sz)]
    if kind == "sphere":
        r = mesh["radius"]
        bands = [math.pi * k / 12 for k in range(13)]
        return [(r * math.sin(b) * math.sin(a), r * math.cos(b), r * math.sin(b) * math.cos(a)) for b in bands for a in around]
    if kind == "cylinder":
        r, h = mesh["radius"], mesh["height"] / 2
        return [(r * math.sin(a), y, r * math.cos(a)) for a in around for y in (-h, h)]
    if kind == "lathe":
        grow = 1.0 + mesh.get("jitter", 0.0)
        return [(r * grow * math.sin(a), y, r * grow * math.cos(a)) for r, y in mesh["profile"] for a in around]
    raise SystemExit(f"scenery tiles cannot measure a mesh of kind {kind}")


def _rotate(p, rot):
    """p turned by Euler degrees as the engine turns an object: z, then x, then y."""
    x, y, z = p
    rx, ry, rz = (math.radians(a) for a in rot)
    x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
    y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
    x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
    return x, y, z


def extent(kind):
    """(footprint radius, top): metres from a tile's origin, at scale 1, that its parts reach across
    (any yaw) and up."""
    _, parts, _ = KINDS[kind]
    reach, top = 0.0, -1e9
    for p in parts:
        s = p["scale"] or 1.0
        s = s if isinstance(s, list) else [s, s, s]
        for q in _outline(p["mesh"]):
            x, y, z = _rotate((q[0] * s[0], q[1] * s[1], q[2] * s[2]), p["rot"] or (0, 0, 0))
            x, y, z = x + p["at"][0], y + p["at"][1], z + p["at"][2]
            reach, top = max(reach, math.hypot(x, z)), max(top, y)
    return reach, top
