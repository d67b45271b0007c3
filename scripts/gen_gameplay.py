#!/usr/bin/env python3
"""Writes data/scenes/gameplay.json, the gameplay scene (build index 3).

The building site is laid out here rather than by hand, so the ten levels stay consistent.
`--check` compares the committed file with what this script would write (CI runs it).
"""
import json
import math
import sys
from pathlib import Path

from gen_menus import sound_manager

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "scenes" / "gameplay.json"

# The building site, seen from above (x east, z north; a yaw of 0 faces north, 90 east). A fence
# round it keeps the machines on the site (the excavator, moved kinematically, is not stopped by
# colliders: its routes go through the gates all the same).
#
#   north-west: the stones' yard (fenced, a gate south)     north: the sand-dumping site
#   west: the excavator's yard (fenced, a gate north),     centre-west: the ponds
#         the material collection site and its stockpiles  centre: the construction site (slab,
#         south of it                                              lamps, sign, office; fenced
#                                                                  south-east, open south-west)
#   east: the sand pit, where the sand is dug and loaded   south-east: the machine park (a gate west)
#   south: the free-mode track, a loop with the ramp (up, a plateau, down) and a chicane
#
# Each level uses one of these places, and later levels of a kind go further: the truck parks
# straight ahead in level 1, round the site's fence in level 5, and over the ramp and through the
# machine park's gate in level 9; the excavator travels straight onto the slab in level 2, round
# the stockpiles in level 6, and past the ponds and through its yard's gate in level 10; the sand
# goes straight to the dumping site in level 4, the stones out of their yard's gate and past the
# ponds in level 8. From every start the target's marking (and its flag) is ahead in view or on
# the corner map, and the map shows it. The two ponds are the levels' water, held by each level
# child; free mode, which has no level child, has the track's own pond.
SITE = 110  # half the fenced square, metres

# The truck is placed a little above the ground and settles on its wheels; the excavator, moved
# kinematically without gravity, keeps the height it is given, so it is set on the ground.
Y = 0.3
EY = 0.0

CONSTRUCTION = {"centre": (10, 0), "size": (44, 36)}   # the slab
PONDS = [((-38, 0), (20, 50)), ((-40, 46), (24, 12))]  # (centre, size): the ponds A and B
SAND_PIT = (75, 0)
DUMPING = (65, 85)
EXCAVATOR_YARD = (-100, -15, -62, 25)                  # x0, z0, x1, z1
STONE_YARD = (-100, 65, -50, 105)
MACHINE_PARK = (86, -80, SITE, -44)
MATERIAL = (-80, -38)
FREE_EXCAVATOR = (-77, EY, 4)                          # in its yard, the gate ahead

# Start pose (x, y, z, yaw) of each level's machine, its site (x, z) and, for levels 3 and 7, the
# waiting truck's pose. The rescue point on the way ("RescuePoint2") records where a revive in
# the ponds puts the machine back.
LEVELS = {
    # The truck parks on the slab straight ahead, past the site office.
    1: {"vehiclepos": (0, Y, -40, 0), "site": (0, 2), "rescue": (-12, -15)},
    # The excavator travels onto the slab through its open side.
    2: {"vehiclepos": (-6, EY, -30, 0), "site": (-2, 8), "rescue": (-4, -18)},
    # The excavator digs in the sand pit and pours into the truck waiting on its right.
    3: {"vehiclepos": (70, EY, -5, 0), "dumperpos": (76, Y, 3, 90), "rescue": (70, -12)},
    # The loaded truck drives from the sand pit to the dumping site.
    4: {"vehiclepos": (85, Y, 18, 335), "site": (58, 76), "rescue": (72, 46)},
    # The truck comes from the south-east, round the slab's fence to its open side.
    5: {"vehiclepos": (78, Y, -56, 316), "site": (20, 8), "rescue": (6, -26)},
    # The excavator leaves the corridor by its yard and goes round the stockpiles.
    6: {"vehiclepos": (-55, EY, -5, 180), "site": MATERIAL, "rescue": (-55, -30)},
    # The excavator loads stones in their yard into the truck waiting on its left.
    7: {"vehiclepos": (-62, EY, 86, 180), "dumperpos": (-56.7, Y, 84.6, 180), "rescue": (-62, 92)},
    # The truck, facing the dumping site far to the east, turns out of the stones' yard by its
    # gate and passes the ponds.
    8: {"vehiclepos": (-66, Y, 78, 90), "site": (84, 88), "rescue": (-60, 58)},
    # The truck drives the track over the ramp and parks in the machine park, through its gate.
    9: {"vehiclepos": (-88, Y, -95, 90), "site": (98, -62), "rescue": (45, -95)},
    # The excavator passes between the ponds and parks in its yard, through the yard's gate.
    10: {"vehiclepos": (0, EY, 34, 270), "site": (-77, 12), "rescue": (-40, 33)},
}

# The ground: a 500 m square whose corner is at (-250, -4, -250), flat but for the track's ramp.
# The surface sits at world height 0 on a 4 m base, so the bucket has earth to dig a crater into
# (heights are kept in 0..1 of the size, and a surface at 0 could not go lower).
TERRAIN_BASE = 4
TERRAIN_CORNER = (-250, -TERRAIN_BASE, -250)
# The ramp on the track's south straight (world x -30..45, 12 m wide): 3 m up over 20 m, a 30 m
# plateau with a drop on either side, 25 m down. Ramps add, so the plateau is a second ramp that
# cancels the first one's slope, and the way down a third.
TRACK_Z = -95
RAMP_X = (-30, -10, 20, 45)
RAMP_RISE = 3


def _ramps():
    x0, x1, x2, x3 = (x - TERRAIN_CORNER[0] for x in RAMP_X)
    z0, z1 = TRACK_Z - 6 - TERRAIN_CORNER[2], TRACK_Z + 6 - TERRAIN_CORNER[2]
    up = RAMP_RISE / (x1 - x0)
    down = RAMP_RISE / (x3 - x2)
    return [{"rect": [x0, z0, x3, z1], "rise": round(up * (x3 - x0), 4), "axis": "x"},
            {"rect": [x1, z0, x3, z1], "rise": round(-up * (x3 - x1), 4), "axis": "x"},
            {"rect": [x2, z0, x3, z1], "rise": round(-down * (x3 - x2), 4), "axis": "x"}]


TERRAIN_DATA = {
    "resolution": 257,
    "size": [500, 40, 500],
    "alphamapResolution": 64,
    "alphamapLayers": 2,
    "generator": {"type": "ramps", "base": TERRAIN_BASE, "ramps": _ramps()},
}

# Named places that routes go by: the openings and gates a driver aims for.
LANDMARKS = {
    "SiteGate": (6, 0, -26),             # south of the slab's open side
    "RampFoot": (RAMP_X[0] - 5, 0, TRACK_Z),
    "RampTop": ((RAMP_X[1] + RAMP_X[2]) / 2, RAMP_RISE, TRACK_Z),
    "RampEnd": (RAMP_X[3] + 5, 0, TRACK_Z),
    "ParkGate": (78, 0, -62),            # in front of the machine park's gate
    "MaterialCorner": (-55, 0, -38),     # past the stockpile by the yard's corner
    "StoneYardGate": (-60, 0, 65),
    "StoneYardOutside": (-60, 0, 58),
    "YardGateOutside": (-77, 0, 33),     # north of the excavator's yard gate, between the ponds' line
}


def pose(p):
    x, y, z, yaw = p
    return {"position": [x, y, z], "rotation": [0, yaw, 0]}


def marker(name, p):
    return {"name": name, "transform": pose(p)}


# Level 7's loose stones (five are needed; one spare), in the excavator's frame: an arc in front
# within the bucket's reach (5.5 m from the turntable's axis, the bucket sitting 0.4 m right of
# the boom), every 20 degrees of the turntable from 20 to the left to 80 to the right. The waiting
# truck stands parallel on the excavator's left with its bed at the same reach, so each stone is
# a swing of the turntable away from the bed.
STONE_REACH = 5.5
STONE_ANGLES = [-20, 0, 20, 40, 60, 80]
STONES = [(round(STONE_REACH * math.sin(math.radians(a)) + 0.4 * math.cos(math.radians(a)), 2),
           round(STONE_REACH * math.cos(math.radians(a)) - 0.4 * math.sin(math.radians(a)), 2)) for a in STONE_ANGLES]


def from_start(start, right, forward):
    """World (x, z) of a point given in a start pose's frame."""
    x, _, z, yaw = start
    a = math.radians(yaw)
    # Yaw turns clockwise seen from above: forward (sin, cos), right (cos, -sin).
    return (x + right * math.cos(a) + forward * math.sin(a), z - right * math.sin(a) + forward * math.cos(a))


def placed(template, name, xz, y=0.0, yaw=0.0):
    x, z = xz
    obj = {"template": template, "name": name, "transform": {"position": [round(x, 3), y, round(z, 3)]}}
    if yaw:
        obj["transform"]["rotation"] = [0, yaw, 0]
    return obj


def map_plate(name, xz, size, color):
    """A plate seen only by the map cameras (layer 8), marking a target on the map."""
    return {"name": name, "layer": 8, "transform": {"position": [xz[0], 1, xz[1]], "scale": [size, 0.2, size]},
            "components": [{"type": "Renderer", "mesh": "box", "material": {"color": color}}]}


def level(i):
    data = LEVELS[i]
    start = data["vehiclepos"]
    yaw = start[3]
    children = [marker("vehiclepos", start)]
    if "dumperpos" in data:
        children.append(marker("dumperpos", data["dumperpos"]))
        # The waiting truck is what the excavator works toward: marked on the map.
        d = data["dumperpos"]
        children.append(map_plate("MapMarker", (d[0], d[2]), 10, [0.95, 0.15, 0.1]))
    children.append(placed("RescuePoint", "RescuePoint", (start[0], start[2]), yaw=yaw))
    if "site" in data:
        children.append(placed("ParkingSite", "ParkingSite", data["site"]))
    # The ponds are the same in every level; each level holds its own, as its water.
    for n, ((cx, cz), (sx, sz)) in enumerate(PONDS, start=1):
        pond = placed("Water", "Water" if n == 1 else f"Water{n}", (cx, cz))
        pond["transform"]["scale"] = [sx, 1, sz]
        children.append(pond)
    children.append(placed("RescuePoint", "RescuePoint2", data["rescue"], yaw=yaw))
    if i == 7:
        for n, (r, f) in enumerate(STONES, start=1):
            children.append(placed("Stone", f"Stone{n}", from_start(start, r, f)))
    return {"name": f"Level{i}", "active": False, "children": children}


def truck(position, yaw):
    return {"template": "DumperTruck", "name": "DumperTruck",
            "transform": {"position": list(position), "rotation": [0, yaw, 0]}}


def excavator(position, yaw):
    # Inactive until a level chooses it.
    return {"template": "Excavator", "name": "Excavator", "active": False,
            "transform": {"position": list(position), "rotation": [0, yaw, 0]}}


FENCE_COLOR = [0.62, 0.66, 0.62, 0.6]
POST_COLOR = [0.95, 0.45, 0.05]


def fence_run(name, a, b, gaps=(), height=2.0):
    """Fence panels from a to b (x, z; along one axis), leaving gaps (centre along the run, width),
    with striped posts at each gap's sides so a driver sees the opening."""
    (ax, az), (bx, bz) = a, b
    along_x = az == bz
    lo, hi = (min(ax, bx), max(ax, bx)) if along_x else (min(az, bz), max(az, bz))
    cuts = sorted((c - w / 2, c + w / 2) for c, w in gaps)
    pieces, at = [], lo
    for c0, c1 in cuts:
        pieces.append((at, c0))
        at = c1
    pieces.append((at, hi))
    out = []
    for n, (p0, p1) in enumerate(pieces, start=1):
        if p1 - p0 < 0.01:
            continue
        mid, length = (p0 + p1) / 2, p1 - p0
        pos = [mid, height / 2, az] if along_x else [ax, height / 2, mid]
        size = [length, height, 0.2] if along_x else [0.2, height, length]
        out.append({"name": f"{name}{n}", "transform": {"position": pos},
                    "components": [{"type": "BoxCollider", "size": size}],
                    "children": [part("Panel", "box", [0, 0, 0], size, FENCE_COLOR)]})
    for n, (c0, c1) in enumerate(cuts, start=1):
        for side, c in (("L", c0), ("R", c1)):
            pos = [c, 1.25, az] if along_x else [ax, 1.25, c]
            out.append({"name": f"{name}Gate{n}{side}", "transform": {"position": pos},
                        "components": [{"type": "BoxCollider", "size": [0.4, 2.5, 0.4]}],
                        "children": [part("Post", "box", [0, 0, 0], [0.4, 2.5, 0.4], POST_COLOR)]})
    return out


def fenced(name, rect, gaps):
    """A fenced rectangle; gaps maps a side (north, south, east, west) to [(centre, width)]."""
    x0, z0, x1, z1 = rect
    sides = {"North": ((x0, z1), (x1, z1)), "South": ((x0, z0), (x1, z0)),
             "West": ((x0, z0), (x0, z1)), "East": ((x1, z0), (x1, z1))}
    out = []
    for side, (a, b) in sides.items():
        if side.lower() in gaps and gaps[side.lower()] is None:
            continue  # that side is another fence's
        out += fence_run(name + side, a, b, gaps.get(side.lower(), ()))
    return {"name": name, "children": out}


def fence():
    return fenced("SiteFence", (-SITE, -SITE, SITE, SITE), {})


def part(name, mesh, position, scale, color, rotation=None, texture=None, extra=None):
    material = {"color": color}
    if texture:
        material.update(texture)
    obj = {"name": name, "transform": {"position": position, "scale": scale},
           "components": [{"type": "Renderer", "mesh": mesh, "material": material}]}
    if rotation:
        obj["transform"]["rotation"] = rotation
    if extra:
        obj["components"] += extra
    return obj


# Decorations of the places: nothing here collides but the fences, the chicane's blocks, the
# container and the stockpiles. They come after LevelManager in the file, so the level set-up
# draws its random machine before any ray draws its offset.
CABIN = (-24, -26)
CONVEYOR = (90, -4)
SECURITY_CAMERA = (83, -54)
# Site lamps at the slab's corners, their heads leaning in over it.
LAMPS = [((-14, -20), 0), ((34, -20), 0), ((-14, 20), 180), ((34, 20), 180)]


def decal(name, xz, size, color, texture=None, tile=8.0):
    """Ground colour for a place: a thin slab just above the ground, drawn only."""
    tex = {"texture": texture, "textureScale": [size[0] / tile, size[1] / tile]} if texture else None
    return part(name, "box", [xz[0], 0.012, xz[1]], [size[0], 0.02, size[1]], color, texture=tex)


def heap(name, xz, size, color, solid=True):
    """A stockpile: a flattened dome, half in the ground; solid ones stop the truck."""
    sx, h, sz = size
    obj = {"name": name, "transform": {"position": [xz[0], 0, xz[1]]},
           "children": [part("Model", "sphere", [0, 0, 0], [sx, 2 * h, sz], color)]}
    if solid:
        obj["components"] = [{"type": "BoxCollider", "size": [sx * 0.7, h * 1.4, sz * 0.7]}]
    return obj


def block(name, xz, size, color, yaw=0):
    sx, sy, sz = size
    obj = {"name": name, "transform": {"position": [xz[0], sy / 2, xz[1]]},
           "components": [{"type": "BoxCollider", "size": [sx, sy, sz]}],
           "children": [part("Model", "box", [0, 0, 0], [sx, sy, sz], color)]}
    if yaw:
        obj["transform"]["rotation"] = [0, yaw, 0]
    return obj


def sign(name, xz, color, yaw=0):
    grey = [0.55, 0.56, 0.58]
    obj = {"name": name, "transform": {"position": [xz[0], 0, xz[1]], "rotation": [0, yaw, 0]}, "children": [
        part("Post", "box", [-0.9, 1.2, 0], [0.12, 2.4, 0.12], grey),
        part("Post2", "box", [0.9, 1.2, 0], [0.12, 2.4, 0.12], grey),
        part("Board", "box", [0, 2.3, 0], [2.4, 1.0, 0.08], color)]}
    return obj


def construction_site():
    cx, cz = CONSTRUCTION["centre"]
    sx, sz = CONSTRUCTION["size"]
    grey = [0.55, 0.56, 0.58]
    lamps = [placed("SiteLamp", f"SiteLamp{n}", xz, yaw=yaw) for n, (xz, yaw) in enumerate(LAMPS, start=1)]
    cabin = {"name": "SiteCabin", "transform": {"position": [CABIN[0], 0, CABIN[1]]}, "children": [
        part("Body", "box", [0, 1.3, 0], [6, 2.6, 2.5], [0.85, 0.85, 0.8]),
        part("BeaconBase", "cylinder", [2.2, 2.75, 0], [0.35, 0.3, 0.35], [0.2, 0.2, 0.2]),
        # The lamp turns; its two shutters sweep the light round.
        {"name": "Beacon", "transform": {"position": [2.2, 3.05, 0]},
         "components": [{"type": "RotateBehaviour", "RotationAmount": [0, 240, 0]}],
         "children": [part("Dome", "cylinder", [0, 0, 0], [0.3, 0.3, 0.3], [1.0, 0.55, 0.05, 0.75]),
                      part("Flash", "box", [0, 0, 0.16], [0.26, 0.22, 0.04], [1.0, 0.8, 0.2])]},
        {"name": "Sign", "transform": {"position": [4.5, 0, 2.5]}, "children": [
            part("Post", "box", [0, 1, 0], [0.12, 2, 0.12], grey),
            {"name": "Board", "transform": {"position": [0, 2.4, 0]},
             "components": [{"type": "LookAtCameraBehaviour"}],
             "children": [part("Face", "box", [0, 0, 0], [2.2, 1.2, 0.08], [0.98, 0.78, 0.1])]}]},
    ]}
    # The slab is fenced on its south-east; its south-west side is open.
    x0, z0, x1, z1 = cx - sx / 2, cz - sz / 2, cx + sx / 2, cz + sz / 2
    fence_parts = fence_run("FenceSouth", (x1 - 16, z0 - 2), (x1 + 4, z0 - 2)) + \
        fence_run("FenceEast", (x1 + 4, z0 - 2), (x1 + 4, z1 + 2))
    pallets = {"name": "Pallets", "transform": {"position": [x1 - 3, 0, z1 - 4]}, "children": [
        part("Stack", "box", [0, 0.6, 0], [2.4, 1.2, 1.2], [0.7, 0.55, 0.35]),
        part("Stack2", "box", [0, 0.6, 1.5], [2.4, 1.2, 1.2], [0.7, 0.55, 0.35]),
        part("Bricks", "box", [0, 1.5, 0.7], [2.0, 0.6, 2.2], [0.72, 0.32, 0.22])]}
    return lamps, {"name": "ConstructionSite", "children": [
        decal("Slab", (cx, cz), (sx, sz), [0.78, 0.78, 0.76]), cabin, pallets, *fence_parts]}


def excavator_yard():
    x0, z0, x1, z1 = EXCAVATOR_YARD
    yard = fenced("YardFence", EXCAVATOR_YARD, {"north": [(-77, 7)]})
    yard["children"] += [
        decal("Gravel", ((x0 + x1) / 2, (z0 + z1) / 2), (x1 - x0, z1 - z0), [0.72, 0.7, 0.66], "terrain_layer3"),
        block("Container", (-92, -6), (2.4, 2.6, 6.0), [0.15, 0.45, 0.7]),
        {"name": "FuelTank", "transform": {"position": [-68, 1.2, -8]},
         "components": [{"type": "BoxCollider", "size": [2.2, 2.4, 4.2]}],
         "children": [part("Model", "cylinder", [0, 0, 0], [2.2, 4.2, 2.2], [0.85, 0.2, 0.15], rotation=[90, 0, 0])]},
        sign("YardSign", (-70, 27), [0.95, 0.7, 0.1])]
    mx, mz = MATERIAL
    material = {"name": "MaterialCollection", "children": [
        decal("Ground", (mx, mz - 4), (44, 28), [0.8, 0.72, 0.6], "terrain_layer1"),
        heap("SandHeap", (mx - 15, mz - 2), (9, 3, 8), [0.86, 0.72, 0.45]),
        heap("GravelHeap", (mx, mz - 16), (10, 3, 8), [0.6, 0.58, 0.55]),
        # By the yard's corner, between the corridor and the site: the way round it is south.
        heap("SandHeap2", (-65, -24), (9, 3, 9), [0.86, 0.72, 0.45]),
        {"name": "Pipes", "transform": {"position": [mx + 14, 0, mz - 12]}, "children": [
            part(f"Pipe{n}", "cylinder", [0, 0.5 + 0.9 * (n // 3), (n % 3) * 1.05 - 1.05 + 0.5 * (n // 3)],
                 [1.0, 6.0, 1.0], [0.45, 0.45, 0.5], rotation=[0, 0, 90]) for n in range(5)]}]}
    return [{"name": "ExcavatorYard", "children": [yard]}, material]


def sand_pit():
    x, z = SAND_PIT
    belt_len = 8
    grey = [0.55, 0.56, 0.58]
    conveyor = {"name": "Conveyor", "transform": {"position": [CONVEYOR[0], 0, CONVEYOR[1]]}, "children": [
        part("Leg", "box", [0, 0.8, -0.45], [0.2, 1.6, 0.2], grey),
        part("Leg2", "box", [0, 0.8, 0.45], [0.2, 1.6, 0.2], grey),
        {"name": "Boom", "transform": {"position": [0, 1.7, 0], "rotation": [0, 0, 15]}, "children": [
            part("Frame", "box", [0, 0, 0], [belt_len, 0.3, 1.0], grey),
            # One tile of the belt's cleats per metre; the default rate runs it at a metre a second.
            part("Belt", "box", [0, 0.18, 0], [belt_len, 0.06, 0.8], [1, 1, 1],
                 texture={"texture": "belt", "textureScale": [belt_len, 1]},
                 extra=[{"type": "ScrollBehaviour"}])]}]}
    sand = [0.88, 0.74, 0.46]
    return {"name": "SandPit", "children": [
        heap("SandHeap", (x + 23, z + 8), (10, 3.5, 9), sand),
        heap("SandHeap2", (x + 17, z - 16), (12, 4, 10), sand),
        heap("SandHeap3", (x - 19, z + 12), (8, 2.5, 8), sand),
        conveyor, sign("PitSign", (x - 12, z - 14), [0.9, 0.6, 0.2], yaw=200)]}


def dumping_site():
    x, z = DUMPING
    earth = [0.55, 0.42, 0.3]
    return {"name": "DumpingSite", "children": [
        decal("Ground", (x + 5, z), (52, 32), [0.78, 0.66, 0.52], "terrain_layer1"),
        heap("Dumped", (x - 20, z + 10), (9, 2.5, 8), earth),
        heap("Dumped2", (x + 30, z + 13), (10, 3, 8), earth),
        sign("DumpSign", (x - 16, z - 14), [0.6, 0.85, 0.3], yaw=200)]}


def stone_yard():
    x0, z0, x1, z1 = STONE_YARD
    yard = fenced("StoneYardFence", STONE_YARD, {"south": [(-60, 7)]})
    rock = [0.5, 0.48, 0.45]
    boulders = [((-92, 72), (2.2, 1.6, 1.8)), ((-90, 98), (2.8, 2.0, 2.4)), ((-80, 101), (1.8, 1.2, 2.0)),
                ((-95, 86), (2.0, 1.4, 2.6)), ((-56, 100), (2.4, 1.8, 2.0))]
    yard["children"] += [decal("Gravel", ((x0 + x1) / 2, (z0 + z1) / 2), (x1 - x0, z1 - z0), [0.7, 0.68, 0.64],
                               "terrain_layer3")]
    yard["children"] += [part(f"Boulder{n}", "box", [bx, h / 2, bz], [w, h, d], rock, rotation=[0, 20 * n, 0])
                         for n, ((bx, bz), (w, h, d)) in enumerate(boulders, start=1)]
    yard["children"].append(sign("StoneSign", (-66, 63), [0.6, 0.6, 0.65]))
    return {"name": "StoneYard", "children": [yard]}


def machine_park():
    x0, z0, x1, z1 = MACHINE_PARK
    park = fenced("ParkFence", MACHINE_PARK, {"west": [(-62, 7)], "east": None})
    grey = [0.55, 0.56, 0.58]
    security = {"name": "SecurityCamera", "transform": {"position": [SECURITY_CAMERA[0], 0, SECURITY_CAMERA[1]]}, "children": [
        part("Pole", "box", [0, 2.5, 0], [0.15, 5, 0.15], grey),
        {"name": "Head", "transform": {"position": [0, 5.1, 0]},
         "components": [{"type": "LookAtBehaviour", "Target": "VehicleManager/DumperTruck"}],
         "children": [part("Housing", "box", [0, 0, 0.1], [0.3, 0.3, 0.6], [0.9, 0.9, 0.92]),
                      part("Lens", "cylinder", [0, 0, 0.42], [0.18, 0.06, 0.18], [0.05, 0.05, 0.08], rotation=[90, 0, 0])]}]}
    park["children"] += [decal("Asphalt", ((x0 + x1) / 2, (z0 + z1) / 2), (x1 - x0, z1 - z0), [0.35, 0.35, 0.37]),
                         security]
    return {"name": "MachinePark", "children": [park]}


TRACK_X = (-95, 70)
TRACK_NORTH_Z = -70
TRACK_HALF_WIDTH = 6


def track():
    """The free-mode loop: the south straight with the ramp, the north straight with a chicane,
    white edge lines on the flat, cones round the ends."""
    xw, xe = TRACK_X
    white, cone = [0.95, 0.95, 0.95], [1.0, 0.45, 0.05]
    lines = []
    for zc in (TRACK_Z, TRACK_NORTH_Z):
        for side in (-1, 1):
            z = zc + side * TRACK_HALF_WIDTH
            runs = [(xw, xe)] if zc != TRACK_Z else [(xw, RAMP_X[0] - 2), (RAMP_X[3] + 2, xe)]
            for r0, r1 in runs:
                lines.append(part(f"Line{len(lines) + 1}", "box", [(r0 + r1) / 2, 0.015, z], [r1 - r0, 0.02, 0.3], white))
    cones = []
    for x, sgn in ((xw, -1), (xe, 1)):
        for k in range(7):
            a = math.pi * k / 6
            r = (TRACK_Z - TRACK_NORTH_Z) / 2 + TRACK_HALF_WIDTH
            cz = (TRACK_Z + TRACK_NORTH_Z) / 2 - r * math.cos(a)
            cx = x + sgn * r * math.sin(a) * 0.5
            cones.append(part(f"Cone{len(cones) + 1}", "cylinder", [round(cx, 2), 0.4, round(cz, 2)],
                              [0.5, 0.8, 0.5], cone))
    # The chicane: two blocks, each across half the north straight.
    chicane = [block("Chicane1", (-10, TRACK_NORTH_Z - 3), (1.0, 0.9, 6.0), [0.8, 0.8, 0.78]),
               block("Chicane2", (12, TRACK_NORTH_Z + 3), (1.0, 0.9, 6.0), [0.8, 0.8, 0.78])]
    start = part("StartLine", "box", [xw + 10, 0.016, TRACK_Z], [0.6, 0.02, 2 * TRACK_HALF_WIDTH], [0.1, 0.1, 0.1])
    # A pond in the infield for whoever cuts the western corner, and a rescue point at the start
    # line, where a free drive (which has no level's rescue points) is put back after a rescue.
    pond = placed("Water", "TrackPond", (xw + 30, (TRACK_Z + TRACK_NORTH_Z) / 2))
    pond["transform"]["scale"] = [24, 1, 8]
    rescue = placed("RescuePoint", "TrackRescuePoint", (xw + 10, TRACK_Z), yaw=90)
    return {"name": "Track", "children": lines + cones + chicane + [start, pond, rescue]}


def decorations():
    lamps, site = construction_site()
    return {"name": "Decorations", "children": [
        *lamps, site, *excavator_yard(), sand_pit(), dumping_site(), stone_yard(), machine_park(), track()]}


def scene():
    return {
        "format": 1,
        "name": "Gameplay",
        "comment": "Generated by scripts/gen_gameplay.py; edit the script, not this file.",
        "objects": [
            {"name": "EventManager", "components": [{"type": "EventManager"}]},
            # The publisher facade normally arrives from the menu and survives the load; this copy
            # serves a level started directly (and destroys itself when one already exists).
            {"name": "VantuSdk", "components": [{"type": "VantuSdk", "moregameObj": "PromotionOverlay"}]},
            # A fence round the edge of the ground, so no machine drives off the world.
            fence(),
            # The end-of-level bookkeeping handles GameCompleteEvent before the interface does
            # (it is enabled first), so the completion dialog sees the advanced level number.
            {"name": "GameManager", "components": [{"type": "Game_EndStatus_Manager"}]},
            # The on-screen drive buttons call this; it follows the active machine.
            {"name": "GameController", "components": [{"type": "GameController"}, {"type": "Constants"}]},
            # Cameras, the in-game canvas and its manager; the manager is enabled after the
            # bookkeeping (GameManager), which fixes the order of their GameCompleteEvent handlers.
            {"template": "CameraRig"},
            {"template": "GameplayCanvas", "name": "Canvas"},
            {"template": "UIManager"},
            # The corner map, the full-screen map and their cameras.
            {"template": "MinimapCanvas"},
            {"template": "MapCanvas"},
            {"template": "Map"},
            # The frame-time overlay, for looking at performance: off for players.
            {"name": "FPSDisplay", "components": [{"type": "FPSDisplay", "enabled": False}]},
            # The click of every button and the music; a pause stops both and a resume restarts them.
            sound_manager(),
            # The bucket's stamps: a crater into the heights, dug earth into the splat map.
            {"name": "Digg", "components": [{"type": "Digg", "DepthofDigg": 0.0005, "DiggTexture": "crater.pgm"}]},
            {"name": "TextureChanger", "components": [{"type": "TextureChanger", "tex": "crater_stamp.pgm"}]},
            {
                "name": "Terrain",
                "tag": "terrain",
                "transform": {"position": list(TERRAIN_CORNER)},
                "components": [{"type": "Terrain", "terrainData": TERRAIN_DATA}, {"type": "TerrainCollider"}],
            },
            {
                "name": "Landmarks",
                "children": [{"name": n, "transform": {"position": list(p)}} for n, p in LANDMARKS.items()],
            },
            {
                "name": "VehicleManager",
                "components": [{"type": "VehicleManager"}],
                "children": [
                    # The idle truck stays in the scene (levels 3 and 7 load it); the excavator
                    # comes on only when a level chooses it.
                    # Free mode has no level child: the truck waits at the track's start line
                    # and the excavator in its yard, facing the yard's gate.
                    truck((TRACK_X[0] + 5, Y, TRACK_Z), 90),
                    excavator(FREE_EXCAVATOR, 0),
                ],
            },
            {
                "name": "LevelManager",
                "components": [{"type": "LevelManager"}],
                "children": [level(i) for i in range(1, 11)],
            },
            decorations(),
        ],
    }


def main():
    text = json.dumps(scene(), indent=2) + "\n"
    if "--check" in sys.argv:
        if not OUT.exists() or OUT.read_text() != text:
            print(f"{OUT} is out of date: run scripts/gen_gameplay.py", file=sys.stderr)
            return 1
        return 0
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
