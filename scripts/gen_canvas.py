#!/usr/bin/env python3
"""Writes the gameplay interface templates:

  data/templates/GameplayCanvas.json  the in-game canvas: driving and tool controls, dashboard,
                                      parking bar, help screen, rescue panel and every dialog
  data/templates/CameraRig.json       the main camera with its follow and orbit behaviours
  data/templates/AxleButton.json      one dashboard axle button
  data/templates/UIManager.json       the panels' manager, referring to the scene's "Canvas"
  data/templates/MinimapCanvas.json   the corner map, showing what the minimap camera draws
  data/templates/MapCanvas.json       the full-screen map's close button
  data/templates/Map.json             the map switch, the minimap's target and their cameras

Buttons are named after the method they call (an argument after a dot), so play scripts find
them by name. Every dialog and full-screen panel opens with a backdrop that takes the pointer:
nothing behind an open dialog can be pressed. The layout is for 1280x720 and scales with the
screen; controls hang from the corners, so tall and wide phones keep them at the thumbs.

The canvas binds to "GameController", "Main Camera" and "VehicleManager/Excavator" (its travel
buttons), roots of the scene that places it.
`--check` compares the committed files with what this script would write (CI runs it).
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "data" / "templates"
SETTINGS = ROOT / "data" / "settings.json"

# --- widget pieces -------------------------------------------------------------------------


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, anchor_max=None):
    return {"type": "RectLayout", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return rect((0, 0), (0, 0), (0, 0), (0.5, 0.5), (1, 1))


def image(color=(1, 1, 1, 1), raycast=True, **extra):
    c = {"type": "Image", "color": list(color)}
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


WHITE = (1, 1, 1, 1)
DARK_TEXT = (0.08, 0.08, 0.1, 1)
CONTROL = (0.12, 0.14, 0.18, 0.8)  # held controls: a dark face, so their white letters read over any ground


def text(name, value, size=(200, 40), pos=(0, 0), anchor=(0.5, 0.5), font=24, color=WHITE, wrap=False):
    t = {"type": "Text", "text": value, "fontSize": font, "alignment": "MiddleCenter", "color": list(color)}
    if wrap:
        t["wrap"] = True
    return {"name": name, "components": [rect(anchor, pos, size), t]}


def readable_on(color):
    """Dark letters on a light face, white ones on a dark face."""
    r, g, b = color[:3]
    return DARK_TEXT if 0.2126 * r + 0.7152 * g + 0.0722 * b > 0.45 else WHITE


def call(target, type_, method, arg=None):
    b = {"target": target, "type": type_, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def ui(method, arg=None):
    return call("Canvas", "Generic_UI_Controllers", method, arg)


def button(name, label, bindings, anchor=(0.5, 0.5), pos=(0, 0), size=(220, 64), color=(0.95, 0.75, 0.1, 1),
           children=()):
    return {"name": name, "components": [rect(anchor, pos, size), image(color), {"type": "Button", "onClick": bindings}],
            "children": [text("Label", label, size, color=readable_on(color))] + list(children)}


def hold(name, label, down, up, anchor, pos, size=(120, 120), pivot=None):
    """A control held down: one call on press, its pair on release."""
    return {"name": name, "components": [
        rect(anchor, pos, size, pivot), image(CONTROL),
        {"type": "PointerTrigger", "entries": [
            {"eventID": "PointerDown", "callback": [call("GameController", "GameController", down)]},
            {"eventID": "PointerUp", "callback": [call("GameController", "GameController", up)]}]}],
        "children": [text("Label", label, size)]}


def stick(name, h_axis, v_axis, anchor, pos, size=(200, 200)):
    # Drawn as the disc it is and hit-tested by it: a thumb in the rectangle's corner is not on the stick.
    return {"name": name, "components": [rect(anchor, pos, size), image((1, 1, 1, 0.35), alphaMask="circle",
                                                                         alphaHitTestMinimumThreshold=0.5),
                                         {"type": "VirtualJoystick", "horizontalAxis": h_axis,
                                          "verticalAxis": v_axis, "radius": size[0] / 2}]}


def panel(name, title, children, size=(640, 420), active=False):
    """A modal panel: a full-screen backdrop that takes the pointer, then the box."""
    return {"name": name, "active": active, "components": [full()], "children": [
        {"name": "Backdrop", "components": [full(), image((0, 0, 0, 0.6))]},
        {"name": "Box", "components": [rect((0.5, 0.5), (0, 0), size), image((0.15, 0.18, 0.22, 1))],
         "children": [text("Title", title, (size[0] - 40, 60), (0, size[1] / 2 - 50), font=32)] + children}]}


def row(buttons, y=-120, gap=240):
    n = len(buttons)
    out = []
    for i, b in enumerate(buttons):
        b["components"][0]["anchoredPosition"] = [(i - (n - 1) / 2) * gap, y]
        out.append(b)
    return out


def group(name, children, active=True):
    return {"name": name, "active": active, "components": [full()], "children": children}


# --- the canvas ----------------------------------------------------------------------------

BR, BL, TR, TL = (1, 0), (0, 0), (1, 1), (0, 1)
DUMPER_DRIVE = "VehicleControls/Drive/DumperDrive/"


EXCAVATOR = "VehicleManager/Excavator"


def travel(name, label, anchor, pos, size=(140, 140)):
    """An excavator travel button: held down it passes true to its method, released false."""
    return {"name": name, "components": [
        rect(anchor, pos, size), image((1, 0.85, 0.4, 0.8)),
        {"type": "PointerTrigger", "entries": [
            {"eventID": "PointerDown", "callback": [call(EXCAVATOR, "ExcavatorScript", name, True)]},
            {"eventID": "PointerUp", "callback": [call(EXCAVATOR, "ExcavatorScript", name, False)]}]}],
        "children": [text("Label", label, size, color=DARK_TEXT)]}


def driving_controls():
    # Drive/ holds one child per machine (0 dumper truck, 1 excavator): the interface shows only
    # the active machine's buttons, so nothing on screen is dead for the machine being driven.
    dumper = group("DumperDrive", [
        hold("RacePressed", "GO", "RacePressed", "RaceRelease", BR, (-20, 150), (120, 160)),
        hold("ReversePressed", "R", "ReversePressed", "ReverseRelease", BR, (-20, 7), (108, 120)),
        hold("BreakPressed", "BRAKE", "BreakPressed", "BreakReleased", BR, (-139.4, 7), (120, 120)),
        {"name": "HandBrakeButton", "components": [rect(BR, (-270, 7), (110, 110))], "children": [
            hold("BreakPressed", "P", "BreakPressed", "BreakReleased", (0.5, 0.5), (0, 0), (110, 110))]},
        group("SteerButtons", [
            hold("LeftTurn", "<", "LeftTurn", "Turnreleased", BL, (30, 20), (140, 140)),
            hold("RightTurn", ">", "RightTurn", "Turnreleased", BL, (190, 20), (140, 140))]),
        {"name": "SteeringWheel", "active": False, "components": [rect(BL, (30, 20), (260, 260)),
                                                                  # A ring, taking the pointer on the ring only.
                                                                  image((0.12, 0.14, 0.18, 0.85), alphaMask="ring:0.35",
                                                                        alphaHitTestMinimumThreshold=0.5),
                                                                  {"type": "SteeringWheelScript",
                                                                   "UI_Element": DUMPER_DRIVE + "SteeringWheel"}]},
        {"name": "EngineOnButton", "active": False, "components": [rect(BR, (-400, 7), (110, 110)), image(),
                                                                   {"type": "Button", "onClick": []}],
         "children": [text("Label", "ENGINE", (110, 110))]},
        {"name": "gearBox", "active": False, "components": [rect(BR, (-400, 130), (90, 220)), image((0.3, 0.3, 0.3, 0.8))],
         "children": [text("Label", "D / R", (90, 220))]},
    ])
    excavator = group("ExcavatorDrive", [
        travel("DriveForward", "FWD", BR, (-20, 150), (120, 160)),
        travel("DriveReverse", "BACK", BR, (-20, 7), (108, 120)),
        travel("LeftTurn", "<", BL, (30, 20)),
        travel("RightTurn", ">", BL, (190, 20)),
        button("DriveTogle", "MODE", [call(EXCAVATOR, "ExcavatorScript", "DriveTogle")], BR, (-139.4, 7), (120, 120),
               (0.6, 0.6, 0.6, 0.9)),
    ], active=False)
    return group("VehicleControls", [
        group("Drive", [dumper, excavator]),
        button("SwitchControls", "TOOLS", [ui("SwitchControls")], TR, (-320, -20), (100, 60)),
    ])


def tool_controls():
    return group("VehicleToolControls", [
        # Child 0: the dumper truck's bed; child 1: the excavator's arm and turntable.
        group("DumperTools", [stick("BedStick", "", "Vertical1", BR, (-40, 40))], active=False),
        group("ExcavatorTools", [stick("BoomStick", "Horizontal1", "Vertical1", BL, (40, 40)),
                                 stick("ArmStick", "Horizontal", "Vertical", BR, (-40, 40))], active=False),
        # Where TOOLS stands in the driving controls: the toggle stays under the thumb, clear of the map.
        button("SwitchControls", "DRIVE", [ui("SwitchControls")], TR, (-320, -20), (100, 60)),
    ], active=False)


def dashboard():
    # Right of the axle buttons, which the dashboard puts at screen pixels (100, height - 200 - 50 i):
    # clear of them up to a screen 1080 px high.
    return {"name": "Dashboard", "components": [rect(TL, (280, -20), (260, 130)), image((0, 0, 0, 0.4), raycast=False),
                                                {"type": "GUIController", "rpmNeedle": "Dashboard/rpmNeedle",
                                                 "unitUI": "Dashboard/unitUI", "speedUI": "Dashboard/speedUI",
                                                 "gearUI": "Dashboard/gearUI", "transaxleButtonTemplate": "AxleButton",
                                                 "canvas": "."}],
            "children": [
                {"name": "rpmNeedle", "components": [rect((0.3, 0.5), (0, 0), (6, 60), (0.5, 0)),
                                                     image((1, 0.2, 0.1, 1), raycast=False)]},
                text("speedUI", "0", (100, 50), (60, 20), font=36),
                text("unitUI", "km/h", (100, 30), (60, -20), font=20),
                text("gearUI", "N", (60, 40), (60, -55), font=24)]}


def dialogs(links):
    highlight = lambda name: {"name": name, "active": False,
                              "components": [rect((0.5, 0.5), (0, 0), (236, 80)), image((0.2, 0.9, 0.3, 0.6), raycast=False)]}
    return [
        # One page per machine (child i for machine i): the interface shows the active machine's.
        panel("helpScreen", "Use the sticks to work the machine", [
            group("Pages", [
                text("DumperHelp", "Bed stick: up tips the bed, down lowers it.\nDRIVE: back to driving.", (580, 160),
                     (0, 20), font=24),
                text("ExcavatorHelp", "Left stick: boom and turn.\nRight stick: arm and bucket.\nDRIVE: back to "
                     "driving.", (580, 160), (0, 20), font=24)]),
            button("HelpScreenCross", "X", [ui("HelpScreenCross")], TR, (-10, -10), (60, 60))]),
        panel("revivePanel", "Stuck in the water!", row([
            button("Watch", "WATCH VIDEO", [ui("Watch")]),
            button("CancelWatch", "NO THANKS", [ui("CancelWatch")])])),
        panel("ObjectiveDialoge", "Objective", [
            text("objectiveDialogeText", "", (600, 160), (0, 20), font=28, wrap=True),
            button("ObjectiveOk", "OK", [ui("ObjectiveOk")], pos=(0, -140))]),
        panel("HowToPlayDialoge", "How do you want to steer?", row([
            button("SwitchSteer.1", "WHEEL", [ui("SwitchSteer", 1)], children=[highlight("steerSelected")]),
            button("SwitchSteer.2", "BUTTONS", [ui("SwitchSteer", 2)], children=[highlight("buttonSelected")]),
            button("SwitchSteer.3", "TILT", [ui("SwitchSteer", 3)], children=[highlight("tiltSelected")])],
            y=-60, gap=240), size=(760, 360)),
        panel("PauseDialoge", "Paused", row([
            button("GamePause.false", "RESUME", [ui("GamePause", False)]),
            button("GameRestart", "RESTART", [ui("GameRestart")]),
            button("MainMenu", "MENU", [ui("MainMenu")])], gap=230), size=(760, 360)),
        panel("GameCompleteDialoge", "Level complete!", row([
            button("NextLevel", "NEXT", [ui("NextLevel")]),
            button("GameCompleteRestart", "REPLAY", [ui("GameCompleteRestart")]),
            button("MainMenu", "MENU", [ui("MainMenu")])], gap=230), size=(760, 360)),
        panel("GameCompleteDialoge2", "Every level done!", row([
            button("GameCompleteRestart", "REPLAY", [ui("GameCompleteRestart")]),
            button("OpenOtherLink", "MORE GAMES", [ui("OpenOtherLink", links["more"])]),
            button("MainMenu", "MENU", [ui("MainMenu")])], gap=230), size=(760, 360)),
        panel("GameFailDialoge", "Level failed", row([
            button("GameRestart", "RETRY", [ui("GameRestart")]),
            button("MainMenu", "MENU", [ui("MainMenu")])]), size=(640, 360)),
        panel("TimeUpDialoge", "Time up", row([
            button("GameRestart", "RETRY", [ui("GameRestart")]),
            button("MainMenu", "MENU", [ui("MainMenu")])]), size=(640, 360)),
        panel("RateUsDialoge", "Enjoying the site?", row([
            button("RateUsOk", "RATE", [ui("RateUs"), ui("RateUsOk")]),
            button("RateUsLater", "LATER", [ui("RateUsLater")])]), size=(800, 400)),
    ]


def canvas(links):
    return {
        "comment": "Generated by scripts/gen_canvas.py: edit the script, not this file. The in-game interface; "
                   "binds to the scene roots GameController, Main Camera and VehicleManager/Excavator.",
        "object": {
            "name": "Canvas",
            "components": [
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
                {"type": "Generic_UI_Controllers", "steerSelected": "HowToPlayDialoge/Box/SwitchSteer.1/steerSelected",
                 "buttonSelected": "HowToPlayDialoge/Box/SwitchSteer.2/buttonSelected",
                 "tiltSelected": "HowToPlayDialoge/Box/SwitchSteer.3/tiltSelected"},
            ],
            "children": [
                driving_controls(),
                tool_controls(),
                stick("CameraStick", "Horizontal2", "Vertical2", TR, (-20, -180), (160, 160)),
                button("ChangeCamera", "CAM", [call("Main Camera", "CameraControler", "ChangeCamera")], TR, (-200, -20),
                       (100, 60)),
                button("GamePause.true", "II", [ui("GamePause", True)], TL, (20, -20), (70, 60)),
                button("zoom", "MAP", [call("Map", "MapController", "zoom")], TR, (-200, -90), (100, 60)),
                dashboard(),
                {"name": "parkingBar", "active": False, "components": [rect((0.5, 1), (0, -170), (400, 30)),
                                                                       image((0, 0, 0, 0.5), raycast=False)],
                 "children": [{"name": "Fill", "components": [full(), image((0.2, 0.9, 0.2, 1), raycast=False,
                                                                            fillMethod="Horizontal", fillAmount=0)]}]},
            ] + dialogs(links),
        },
    }


def camera_rig():
    return {
        "comment": "Generated by scripts/gen_canvas.py. The main camera: the follow camera shows the chase and close "
                   "views, the orbit camera the free view; CameraControler switches them.",
        "object": {
            "name": "Main Camera", "tag": "MainCamera",
            "transform": {"position": [0, 6, -12]},
            "components": [
                {"type": "Camera", "fieldOfView": 60, "cullingMask": WITHOUT_MARKERS},
                {"type": "AudioListener"},
                {"type": "FollowCamera", "distance": 10, "height": 5},
                {"type": "CameraDefault", "Distance": 6, "enabled": False},
                {"type": "CameraControler", "cam": ".", "orbitCam": "."},
            ],
        },
    }


# Layer 8 holds the machines' map markers: only the map cameras draw it.
MARKER_LAYER = 8
ALL_LAYERS = -1
WITHOUT_MARKERS = ALL_LAYERS & ~(1 << MARKER_LAYER)


def minimap_canvas():
    # Under the in-game canvas (sort order -1), so its dialogs and their backdrops cover the map.
    return {"comment": "Generated by scripts/gen_canvas.py. The corner map: a picture of what the minimap camera "
                       "(the Map template) draws.",
            "object": {"name": "MinimapCanvas", "components": [
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortOrder": -1}],
                "children": [
                    {"name": "Frame", "components": [rect(TR, (-16, -16), (158, 158)), image((0.1, 0.1, 0.1, 0.9), raycast=False)]},
                    {"name": "minimap", "components": [rect(TR, (-20, -20), (150, 150)),
                                                       {"type": "RawImage", "texture": "minimap", "raycastTarget": False}]}]}}


def map_canvas():
    cross = {"name": "crossBtn", "active": False, "components": [full()], "children": [
        text("Title", "Site map", (400, 60), (0, -40), (0.5, 1), font=32),
        button("Cross", "X", [call("Map", "MapController", "Cross")], TR, (-20, -20), (70, 60))]}
    return {"comment": "Generated by scripts/gen_canvas.py. Over the full-screen map: its title and the button "
                       "that closes it.",
            "object": {"name": "MapCanvas", "components": [
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortOrder": 1}],
                "children": [cross]}}


def map_rig(site_centre, site_half):
    x, z = site_centre
    return {"comment": "Generated by scripts/gen_canvas.py. The map: MapController switches to the full-screen map "
                       "camera and back; MiniMapManager points the minimap camera at the active machine.",
            "object": {"name": "Map", "components": [
                {"type": "MapController", "mainCanvas": "Canvas", "minimapCanvas": "MinimapCanvas",
                 "mapCamera": "Map/MapCamera", "MainCamera": "Main Camera", "crossBtn": "MapCanvas/crossBtn"},
                {"type": "MapManager"},
                {"type": "MiniMapManager", "target": "Map/MiniMapCamera"}],
                "children": [
                    {"name": "MapCamera", "active": False,
                     "transform": {"position": [x, 300, z], "rotation": [90, 0, 0]},
                     "components": [{"type": "Camera", "orthographic": True, "orthographicSize": site_half,
                                     "farClipPlane": 1000, "cullingMask": ALL_LAYERS}]},
                    {"name": "MiniMapCamera", "transform": {"position": [0, 100, 0], "rotation": [90, 0, 0]},
                     "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 40,
                                     "farClipPlane": 400, "targetTexture": "minimap", "cullingMask": ALL_LAYERS},
                                    {"type": "MiniMap", "height": 100}]}]}}


def ui_manager():
    c = "Canvas/"
    fields = {
        "EngineOnButton": DUMPER_DRIVE + "EngineOnButton", "SteerButtons": DUMPER_DRIVE + "SteerButtons",
        "SteeringWheel": DUMPER_DRIVE + "SteeringWheel", "BrakeButton": DUMPER_DRIVE + "BreakPressed",
        "HandBrakeButton": DUMPER_DRIVE + "HandBrakeButton", "gearBox": DUMPER_DRIVE + "gearBox",
        "VehicleControls": "VehicleControls", "VehicleToolControls": "VehicleToolControls",
        "VehicleDriveControls": "VehicleControls/Drive", "helpScreenPages": "helpScreen/Box/Pages",
        "parkingBar": "parkingBar", "HowToPlayDialoge": "HowToPlayDialoge", "ObjectiveDialoge": "ObjectiveDialoge",
        "PauseDialoge": "PauseDialoge", "GameCompleteDialoge": "GameCompleteDialoge",
        "GameCompleteDialoge2": "GameCompleteDialoge2", "GameFailDialoge": "GameFailDialoge",
        "TimeUpDialoge": "TimeUpDialoge", "RateUsDialoge": "RateUsDialoge",
        "objectiveDialogeText": "ObjectiveDialoge/Box/objectiveDialogeText",
        "NextLevelButton": "GameCompleteDialoge/Box/NextLevel", "helpScreen": "helpScreen", "revivePanel": "revivePanel",
    }
    comp = {"type": "UIManager"}
    comp.update({k: c + v for k, v in fields.items()})
    return {"comment": "Generated by scripts/gen_canvas.py. The panels' manager; its references name the scene's "
                       "\"Canvas\" (the GameplayCanvas template). Place it after Game_EndStatus_Manager: the two "
                       "handle the completion in the order they were enabled.",
            "object": {"name": "UIManager", "components": [comp]}}


def axle_button():
    # 32 units high: the buttons stand 50 px apart, so they stay apart up to 1.56 px a unit.
    b = button("AxleButton", "Axle", [], BL, (0, 0), (180, 32), (0.3, 0.3, 0.3, 0.9))
    b["children"][0]["components"][1]["fontSize"] = 18
    return {"comment": "Generated by scripts/gen_canvas.py. One dashboard axle button; the dashboard sets its label "
                       "and its click.", "object": b}


def outputs():
    settings = json.loads(SETTINGS.read_text())
    store = settings["store"]
    links = {"more": f'{store["address"]}/store/apps/developer?id={store["developerAccount"]}'}
    return {
        TEMPLATES / "GameplayCanvas.json": canvas(links),
        TEMPLATES / "CameraRig.json": camera_rig(),
        TEMPLATES / "AxleButton.json": axle_button(),
        TEMPLATES / "UIManager.json": ui_manager(),
        TEMPLATES / "MinimapCanvas.json": minimap_canvas(),
        TEMPLATES / "MapCanvas.json": map_canvas(),
        # The site is the gameplay ground: a 500 m square centred on the origin.
        TEMPLATES / "Map.json": map_rig((0, 0), 250),
    }


def render(doc):
    return json.dumps(doc, indent=1) + "\n"


def write_or_check(files, script):
    """Writes {path: text} or, with --check, says which committed files differ. Returns the exit status."""
    check = "--check" in sys.argv[1:]
    stale = []
    for path, content in files.items():
        if check:
            if not path.exists() or path.read_bytes() != content.encode():
                stale.append(path)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(content.encode())
            print(f"wrote {path.relative_to(ROOT)}")
    for p in stale:
        print(f"{p.relative_to(ROOT)} is not what scripts/{script} writes; run it and commit the result")
    return 1 if stale else 0


def main():
    return write_or_check({path: render(doc) for path, doc in outputs().items()}, "gen_canvas.py")


if __name__ == "__main__":
    sys.exit(main())
