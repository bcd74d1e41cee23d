"""The templates of the things a level places, one per kind, written by gen_levels.py as
assets/templates/<Name>.json; a level places them as instances with overrides (see inst()).

Sizes here are the defaults a level overrides where its road's width asks for another size.
"""
import math

ROAD_THICK = 1.0    # metres from the road's surface to its underside
VOLUME_HEIGHT = 3.6  # metres of a trigger volume over the road, of which VOLUME_SINK below its surface
VOLUME_SINK = 0.6


def r3(v):
    return [round(x, 3) + 0.0 for x in v]


# The cloud field's puffs: radius of the unit puff (the field scales it by 200 per unit of the
# height map's blue), lobes merged into it, the segments round each lobe and its height over its
# width (the field gives a cloud a depth of 10 across a width of up to 200, so the puff stands tall
# to keep sunlit tops and shaded sides rather than a flat face); and the field's spacing unit, metres.
CLOUD_PUFF = {"radius": 0.6, "lobes": 5, "lobeSegments": 7, "flatten": 3.6}
CLOUD_FAR = {"lobes": 3, "lobeSegments": 6, "distance": 450}  # past this a puff is small and fogged: fewer, coarser lobes
CLOUD_MATERIAL = {"color": "#f4f7fb", "emissive": "#3a4450", "specular": 0.0, "shininess": 4}
CLOUD_DENSITY = 100


def inst(template, name, pos=None, rot=None, tag=None, scale=None, overrides=None):
    """An instance of `template`; `overrides` are {"path", "type", field: value} entries."""
    o = {"template": template, "name": name}
    if tag:
        o["tag"] = tag
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if scale is not None:
        o["scale"] = scale
    if overrides:
        o["overrides"] = overrides
    return o


def mesh(**desc):
    return {"type": "MeshRenderer", "mesh": desc}


def renderer(m, materials, shadows=None):
    c = {"type": "MeshRenderer", "mesh": m, "materials": materials}
    if shadows is not None:
        c["castShadows"] = shadows
    return c


def trigger(size):
    return {"type": "BoxCollider", "size": r3(size), "isTrigger": True}


ROAD_MATERIALS = [{"color": "#ffffff", "texture": "road", "specular": 0.1},
                  {"color": "#e8453c", "specular": 0.3},
                  {"color": "#3d4656", "specular": 0.05}]
CRATE_BITS = [(-0.5, -0.4, 0.3), (0.6, -0.45, -0.2), (0.1, -0.5, 0.7), (-0.3, -0.45, -0.6)]
HURDLE_MATERIALS = [{"color": "#8f5bff", "emissive": "#1c0c44", "texture": "checker"}]
LIFT_MATERIALS = [{"color": "#2fb3a8", "emissive": "#07302c", "texture": "checker"}]
BRIDGE_MATERIALS = [{"color": "#ff8a3d", "emissive": "#401c04", "texture": "checker"}]


def platform(name, materials, mover):
    """A kinematic platform that carries the car: it is road (Ground) and a MovingHurdles carrier."""
    size = [10.0, ROAD_THICK, 20.0]
    return {"name": name, "components": [
        renderer({"kind": "box", "size": size}, materials),
        {"type": "BoxCollider", "size": size},
        {"type": "Rigidbody", "isKinematic": True, "mass": 1000},
        {"type": "HurdleMover", **mover}],
        "children": [
            {"name": "Carrier", "tag": "MovingHurdles", "position": [0, 2.0, 0], "components": [trigger([size[0], 3.0, size[2] - 1.0])]},
            # The platform is road: a car riding it is on the ground, not in the air.
            {"name": "Ground", "tag": "Ground", "position": [0, round(ROAD_THICK / 2 + VOLUME_HEIGHT / 2 - VOLUME_SINK, 3), 0],
             "components": [trigger([size[0], VOLUME_HEIGHT, size[2]])]}]}


def platform_overrides(size, mover):
    """What a placed platform of `size` (metres) changes in its template."""
    return [{"type": "MeshRenderer", "mesh": {"kind": "box", "size": r3(size)}},
            {"type": "BoxCollider", "size": r3(size)},
            {"type": "HurdleMover", **mover},
            {"path": "Carrier", "type": "BoxCollider", "size": r3([size[0], 3.0, size[2] - 1.0])},
            {"path": "Ground", "type": "BoxCollider", "size": r3([size[0], VOLUME_HEIGHT, size[2]])}]


def templates():
    """Every piece template by name."""
    t = {}
    t["Coin"] = {"name": "Coin", "tag": "Coin", "components": [
        renderer({"kind": "cylinder", "radius": 0.7, "height": 0.18, "segments": 28},
                 [{"color": "#ffd23f", "emissive": "#5a3c00", "shininess": 96, "specular": 0.9}]),
        {"type": "SphereCollider", "radius": 1.3, "isTrigger": True}]}
    t["TimePickup"] = {"name": "TimePickup", "tag": "TimePickup", "components": [
        renderer({"kind": "sphere", "radius": 0.75}, [{"color": "#36c95a", "emissive": "#0c4a1a", "specular": 0.8}]),
        {"type": "SphereCollider", "radius": 1.4, "isTrigger": True}]}
    t["BoostPad"] = {"name": "Boost", "components": [
        renderer({"kind": "box", "size": [6.0, 0.1, 6]}, [{"color": "#ffffff", "texture": "stripes", "emissive": "#a06000"}])],
        "children": [{"name": "Volume", "tag": "BoostTrigger", "position": [0, 1.44, 0], "components": [trigger([7.0, 3, 6])]}]}
    t["BrakePad"] = {"name": "BrakePad", "components": [
        renderer({"kind": "box", "size": [8.0, 0.1, 10]}, [{"color": "#ff5d6c", "texture": "stripes", "emissive": "#3a0810"}])],
        "children": [{"name": "Zone", "tag": "BrakeZone", "position": [0, 1.44, 0], "components": [trigger([9.0, 3, 10])]}]}
    t["Crate"] = {"name": "Crate", "tag": "Destructible", "components": [
        renderer({"kind": "box", "size": [1.2, 1.2, 1.2]}, [{"color": "#c98a48", "texture": "checker", "specular": 0.05}]),
        trigger([1.2, 1.2, 1.2])],
        "children": [{"name": "Broken", "active": False, "children": [
            {"name": f"Piece{k}", "position": r3([dx, dy, dz]), "rotation": r3([dx * 40, dz * 60, dy * 30]),
             "components": [renderer({"kind": "box", "size": [0.5, 0.3, 0.5]}, [{"color": "#b7793a"}])]}
            for k, (dx, dy, dz) in enumerate(CRATE_BITS)]}]}
    t["SlidingHurdle"] = platform("SlidingHurdle", HURDLE_MATERIALS, {"offset": [4, 0, 0], "period": 8.0})
    t["Lift"] = platform("Lift", LIFT_MATERIALS, {"offset": [0, -3, 0], "period": 6.0})
    t["TurningBridge"] = platform("TurningBridge", BRIDGE_MATERIALS, {"swing": [0, 15, 0], "period": 7.0})
    t["RoadRibbon"] = {"name": "RoadRibbon", "components": [
        renderer({"kind": "ribbon", "width": 10, "thickness": ROAD_THICK, "uvScale": 0.08}, ROAD_MATERIALS, shadows=True),
        {"type": "MeshCollider"}]}
    t["TrackVolume"] = {"name": "TrackVolume", "components": [trigger([10, VOLUME_HEIGHT, 10])]}
    t["Runoff"] = {"name": "Runoff", "components": [
        renderer({"kind": "box", "size": [24, ROAD_THICK, 62]}, [{"color": "#2a3344", "texture": "checker"}]),
        {"type": "BoxCollider", "size": [24, ROAD_THICK, 62], "isTrigger": False}]}
    t["Barrier"] = {"name": "Barrier", "components": [
        renderer({"kind": "box", "size": [24, 4, 1.5]}, [{"color": "#ffffff", "texture": "stripes"}]),
        {"type": "BoxCollider", "size": [24, 4, 1.5], "isTrigger": False}]}
    # Pieces of the finish gate, unit-sized: a level scales them to its road.
    t["GatePillar"] = {"name": "GatePillar", "components": [
        renderer({"kind": "box", "size": [0.8, 1.0, 0.8]}, [{"color": "#ffffff", "texture": "checker"}]),
        {"type": "BoxCollider", "size": [0.8, 1.0, 0.8], "isTrigger": False}]}
    t["GateBanner"] = {"name": "GateBanner", "components": [
        renderer({"kind": "box", "size": [1.0, 1.4, 0.5]}, [{"color": "#ff3d6e", "emissive": "#401020"}])]}
    t["Pillar"] = {"name": "Pillar", "components": [
        renderer({"kind": "cylinder", "radius": 1.1, "height": 80, "segments": 16}, [{"color": "#cfd8e6", "specular": 0.1}])]}
    t["Cloud"] = {"name": "Cloud", "components": [
        renderer({"kind": "cloud", "radius": 14, "seed": 1}, [{"color": "#ffffff", "emissive": "#3c4048", "specular": 0.0}], shadows=False)]}
    # The cloud field's puffs: a unit puff that the field scales to its width and depth. Hundreds of
    # them stand in a field, so they are few triangles each and drawn together in one instanced draw.
    for k, seed in ((1, 3), (2, 11)):
        mesh = {"kind": "cloud", "radius": CLOUD_PUFF["radius"], "seed": seed, "lobes": CLOUD_PUFF["lobes"],
                "lobeSegments": CLOUD_PUFF["lobeSegments"], "flatten": CLOUD_PUFF["flatten"]}
        puff = renderer(mesh, [CLOUD_MATERIAL], shadows=False)
        puff["instanced"] = True
        puff["farMesh"] = {**mesh, "lobes": CLOUD_FAR["lobes"], "lobeSegments": CLOUD_FAR["lobeSegments"]}
        puff["farDistance"] = CLOUD_FAR["distance"]
        t[f"CloudPuff{k}"] = {"name": f"CloudPuff{k}", "components": [puff]}
    t["CloudField"] = {"name": "CloudField", "components": [{
        "type": "CloudsGenerator", "Density": CLOUD_DENSITY, "Templates": ["CloudPuff1", "CloudPuff2"],
        "StartPos": [-600, 0, 0], "EndPos": [600, 0, 12000], "HeightMap": "textures/clouds_sea.png"}]}
    return t


def heading_right(yaw):
    return [math.cos(yaw), 0.0, -math.sin(yaw)]
