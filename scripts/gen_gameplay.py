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

# Start pose of each level's machine: (x, y, z, yaw degrees). Levels 3 and 7 also park the
# waiting truck at "dumperpos".
# The truck is placed a little above the ground and settles on its wheels; the excavator, moved
# kinematically without gravity, keeps the height it is given, so it is set on the ground.
Y = 0.3
EY = 0.0
LEVELS = {
    1: {"vehiclepos": (0, Y, -40, 0)},
    2: {"vehiclepos": (30, EY, -40, 0)},
    3: {"vehiclepos": (60, EY, -20, 0), "dumperpos": (66, Y, -12, 90)},
    4: {"vehiclepos": (-30, Y, -40, 0)},
    5: {"vehiclepos": (0, Y, 20, 180)},
    6: {"vehiclepos": (30, EY, 20, 180)},
    7: {"vehiclepos": (60, EY, 30, 180), "dumperpos": (65.3, Y, 28.6, 180)},
    8: {"vehiclepos": (-30, Y, 20, 180)},
    9: {"vehiclepos": (-60, Y, -10, 90)},
    10: {"vehiclepos": (-60, EY, 40, 90)},
}

# The ground: a 500 m square whose corner is at (-250, -4, -250), flat with ramps to climb. The
# surface sits at world height 0 on a 4 m base, so the bucket has earth to dig a crater into
# (heights are kept in 0..1 of the size, and a surface at 0 could not go lower).
TERRAIN_BASE = 4
TERRAIN_CORNER = (-250, -TERRAIN_BASE, -250)
TERRAIN_DATA = {
    "resolution": 257,
    "size": [500, 40, 500],
    "alphamapResolution": 64,
    "alphamapLayers": 2,
    "generator": {
        "type": "ramps",
        "base": TERRAIN_BASE,
        # Map coordinates (metres from the corner): a ramp up to a 4 m terrace east of the start.
        "ramps": [{"rect": [320, 160, 360, 200], "rise": 4, "axis": "x"}],
    },
}

# Named places on the site that scripts and later decorations use.
LANDMARKS = {
    "SiteGate": (0, 0, 60),       # 100 m ahead of level 1's start
    "RampFoot": (68, 0, -70),
    "RampTop": (106, 3.6, -70),
}


def pose(p):
    x, y, z, yaw = p
    return {"position": [x, y, z], "rotation": [0, yaw, 0]}


def marker(name, p):
    return {"name": name, "transform": pose(p)}


# Each level's site, in the frame of its start pose (metres to the right, metres forward), so the
# same layout fits every start: the parking site ahead and to the right, a pond off to the left
# with a rescue point on its shore, and a rescue point where the machine starts. Levels 3 and 7
# have no parking site: the excavator loads the waiting truck there, and a site would end them.
PARKING = (18, 25)
RESCUE_SHORE = (-12, 25)
POND = {"centre": (-35, 30), "size": (20, 80)}  # across, along the start's heading
NO_PARKING = {3, 7}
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


def level(i):
    data = LEVELS[i]
    start = data["vehiclepos"]
    yaw = start[3]
    children = [marker("vehiclepos", start)]
    if "dumperpos" in data:
        children.append(marker("dumperpos", data["dumperpos"]))
    children.append(placed("RescuePoint", "RescuePoint", (start[0], start[2]), yaw=yaw))
    if i not in NO_PARKING:
        children.append(placed("ParkingSite", "ParkingSite", from_start(start, *PARKING), yaw=yaw))
    across, along = POND["size"]
    children.append(placed("Water", "Water", from_start(start, *POND["centre"]), yaw=yaw))
    children[-1]["transform"]["scale"] = [across, 1, along]
    children.append(placed("RescuePoint", "RescuePoint2", from_start(start, *RESCUE_SHORE), yaw=yaw))
    if i == 7:
        for n, (r, f) in enumerate(STONES, start=1):
            children.append(placed("Stone", f"Stone{n}", from_start(start, r, f), y=0.05))
    return {"name": f"Level{i}", "active": False, "children": children}


def truck(position):
    return {"template": "DumperTruck", "name": "DumperTruck", "transform": {"position": list(position)}}


def excavator(position):
    # Inactive until a level chooses it.
    return {"template": "Excavator", "name": "Excavator", "active": False,
            "transform": {"position": list(position)}}


def fence():
    x0, _, z0 = TERRAIN_CORNER
    sx, _, sz = TERRAIN_DATA["size"]
    cx, cz = x0 + sx / 2, z0 + sz / 2
    walls = {"North": (cx, z0 + sz, sx, 1), "South": (cx, z0, sx, 1),
             "East": (x0 + sx, cz, 1, sz), "West": (x0, cz, 1, sz)}
    return [{"name": n, "transform": {"position": [x, 2, z]},
             "components": [{"type": "BoxCollider", "size": [w, 6, d]}]} for n, (x, z, w, d) in walls.items()]


# Decorations in the yard south of the starts of levels 1 to 4, where the machines of levels 5 to
# 8 face at their start and nothing drives: lamps with light beams, a site cabin with a turning
# warning beacon and a sign that turns to the camera, a belt conveyor whose belt runs, and a
# security camera that follows the truck. Nothing here collides. They come after LevelManager in
# the file, so the level set-up draws its random machine before any ray draws its offset.
LAMPS = [(-22, -76), (22, -76)]
CABIN = (0, -84)
CONVEYOR = (-42, -80)
SECURITY_CAMERA = (40, -72)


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


def decorations():
    grey = [0.55, 0.56, 0.58]
    lamps = [placed("SiteLamp", f"SiteLamp{n}", xz) for n, xz in enumerate(LAMPS, start=1)]
    cabin = {"name": "SiteCabin", "transform": {"position": [CABIN[0], 0, CABIN[1]]}, "children": [
        part("Body", "box", [0, 1.3, 0], [6, 2.6, 2.5], [0.85, 0.85, 0.8]),
        part("BeaconBase", "cylinder", [2.2, 2.75, 0], [0.35, 0.3, 0.35], [0.2, 0.2, 0.2]),
        # The lamp turns; its two shutters sweep the light round.
        {"name": "Beacon", "transform": {"position": [2.2, 3.05, 0]},
         "components": [{"type": "RotateBehaviour", "RotationAmount": [0, 240, 0]}],
         "children": [part("Dome", "cylinder", [0, 0, 0], [0.3, 0.3, 0.3], [1.0, 0.55, 0.05, 0.75]),
                      part("Flash", "box", [0, 0, 0.16], [0.26, 0.22, 0.04], [1.0, 0.8, 0.2])]},
        {"name": "Sign", "transform": {"position": [-4.5, 0, 2.5]}, "children": [
            part("Post", "box", [0, 1, 0], [0.12, 2, 0.12], grey),
            {"name": "Board", "transform": {"position": [0, 2.4, 0]},
             "components": [{"type": "LookAtCameraBehaviour"}],
             "children": [part("Face", "box", [0, 0, 0], [2.2, 1.2, 0.08], [0.98, 0.78, 0.1])]}]},
    ]}
    belt_len = 8
    conveyor = {"name": "Conveyor", "transform": {"position": [CONVEYOR[0], 0, CONVEYOR[1]]}, "children": [
        part("Leg", "box", [0, 0.8, -0.45], [0.2, 1.6, 0.2], grey),
        part("Leg2", "box", [0, 0.8, 0.45], [0.2, 1.6, 0.2], grey),
        {"name": "Boom", "transform": {"position": [0, 1.7, 0], "rotation": [0, 0, 15]}, "children": [
            part("Frame", "box", [0, 0, 0], [belt_len, 0.3, 1.0], grey),
            # One tile of the belt's cleats per metre; the default rate runs it at a metre a second.
            part("Belt", "box", [0, 0.18, 0], [belt_len, 0.06, 0.8], [1, 1, 1],
                 texture={"texture": "belt", "textureScale": [belt_len, 1]},
                 extra=[{"type": "ScrollBehaviour"}])]}]}
    security = {"name": "SecurityCamera", "transform": {"position": [SECURITY_CAMERA[0], 0, SECURITY_CAMERA[1]]}, "children": [
        part("Pole", "box", [0, 2.5, 0], [0.15, 5, 0.15], grey),
        {"name": "Head", "transform": {"position": [0, 5.1, 0]},
         "components": [{"type": "LookAtBehaviour", "Target": "VehicleManager/DumperTruck"}],
         "children": [part("Housing", "box", [0, 0, 0.1], [0.3, 0.3, 0.6], [0.9, 0.9, 0.92]),
                      part("Lens", "cylinder", [0, 0, 0.42], [0.18, 0.06, 0.18], [0.05, 0.05, 0.08], rotation=[90, 0, 0])]}]}
    return {"name": "Decorations", "children": lamps + [cabin, conveyor, security]}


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
            {"name": "SiteFence", "children": fence()},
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
                    truck((-10, Y, -60)),
                    excavator((10, EY, -60)),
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
