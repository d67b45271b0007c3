#!/usr/bin/env python3
"""Writes the three scenes in front of the gameplay scene:

  data/scenes/menu.json            build index 0: splash, main menu, settings and exit dialogs
  data/scenes/modeselection.json   build index 1: career or free drive, loading panel
  data/scenes/levelselection.json  build index 2: the ten career levels with their locks, loading panel

Buttons are named after the method they call ("LevelSelect.7" for an argument); objects that a
component's field refers to carry the field's name, so play scripts find them by name. Each scene
carries its own SoundManager (the click and the music) and the hub; the menu also carries the
publisher facade, which survives the later loads. The layout is for 1280x720 and scales with the
screen height. Widgets are plain coloured rectangles and texts: no picture files.

`--check` compares the committed files with what this script would write (CI runs it).
"""
import json
import sys
from pathlib import Path

from gen_canvas import call, full, image, panel, rect, write_or_check

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "data" / "scenes"
SETTINGS = ROOT / "data" / "settings.json"

NAVY = (0.09, 0.14, 0.22, 1)
YELLOW = (0.96, 0.74, 0.12, 1)
GREEN = (0.15, 0.52, 0.22, 1)  # dark enough for white letters
RED = (0.72, 0.2, 0.16, 1)
GREY = (0.32, 0.36, 0.42, 1)
BLUE = (0.2, 0.45, 0.8, 1)
DARK_TEXT = (0.08, 0.08, 0.1, 1)
WHITE = (1, 1, 1, 1)
TL, TR, BL, BR = (0, 1), (1, 1), (0, 0), (1, 0)

# --- pieces -----------------------------------------------------------------------------------


def label(name, value, size, pos=(0, 0), anchor=(0.5, 0.5), font=28, color=WHITE, align="MiddleCenter"):
    return {"name": name, "components": [rect(anchor, pos, size),
                                         {"type": "Text", "text": value, "fontSize": font, "alignment": align,
                                          "color": list(color)}]}


def button(name, text, bindings, pos=(0, 0), size=(320, 84), color=YELLOW, anchor=(0.5, 0.5), font=34,
           text_color=DARK_TEXT, children=()):
    return {"name": name, "components": [rect(anchor, pos, size), image(color), {"type": "Button", "onClick": bindings}],
            "children": [label("Label", text, size, font=font, color=text_color)] + list(children)}


def pressable(name, text, path, down, up, click, pos, size, anchor, color=GREY, font=26, text_color=WHITE, children=()):
    """A button with a pressed look: down and up take the button itself, the click its action."""
    return {"name": name, "components": [
        rect(anchor, pos, size), image(color),
        {"type": "PointerTrigger", "entries": [
            {"eventID": "PointerDown", "callback": [dict(down, arg=path)]},
            {"eventID": "PointerUp", "callback": [dict(up, arg=path)]},
            {"eventID": "PointerClick", "callback": click}]}],
        "children": [label("Label", text, size, font=font, color=text_color)] + list(children)}


def icon(name, text, color, size, active=True):
    """A state icon on a toggle button: a coloured face with its word, not taking the pointer."""
    return {"name": name, "active": active,
            "components": [full(), image(color, raycast=False)],
            "children": [label("Label", text, size, font=28, color=WHITE)]}


def backdrop(title, subtitle):
    """The look every menu scene shares: a dark sky, a hazard stripe along the bottom, a title."""
    stripes = [{"name": f"Stripe{i}", "components": [rect(BL, (i * 80, 0), (40, 28), BL),
                                                    image(DARK_TEXT, raycast=False)]} for i in range(17)]
    return [
        {"name": "Background", "components": [full(), image(NAVY, raycast=False)]},
        {"name": "Ground", "components": [rect((0, 0), (0, 0), (0, 120), (0.5, 0), (1, 0)),
                                          image((0.28, 0.22, 0.16, 1), raycast=False)]},
        {"name": "Hazard", "components": [rect((0, 0), (0, 120), (0, 28), (0.5, 0), (1, 0)), image(YELLOW, raycast=False)],
         "children": stripes},
        label("Title", title, (1100, 110), (0, -40), (0.5, 1), font=84, color=YELLOW),
        label("Subtitle", subtitle, (1100, 50), (0, -155), (0.5, 1), font=30, color=WHITE),
    ]


def loading_panel(name="loading"):
    """Shown while the gameplay scene loads: the slider follows the load; the bar is the stepped one."""
    return {"name": name, "active": False, "components": [full(), image(NAVY)], "children": [
        label("Text", "Loading the building site...", (900, 70), (0, 90), font=44, color=YELLOW),
        {"name": "progressSlider", "components": [
            rect((0.5, 0.5), (0, 0), (640, 36)), image((0.2, 0.24, 0.3, 1)),
            {"type": "Slider", "value": 0, "interactable": False, "fillRect": "Canvas/" + name + "/progressSlider/Fill"}],
         "children": [{"name": "Fill", "components": [rect((0, 0), (0, 0), (0, 0), (0, 0.5), (0, 1)),
                                                      image(YELLOW, raycast=False)]}]},
        {"name": "loadingbar", "components": [rect((0.5, 0.5), (0, -50), (640, 10)),
                                              image(GREEN, raycast=False, imageType="Filled", fillMethod="Horizontal",
                                                    fillAmount=0)]},
    ]}


def load_error():
    """Where the player reads that the gameplay scene could not be loaded: over the subtitle, so
    it hides no button; it takes no pointer."""
    return {"name": "loadError", "active": False,
            "components": [rect((0.5, 1), (0, -155), (1100, 56)), image(RED, raycast=False)],
            "children": [label("Text", "", (1080, 56), font=28, color=WHITE)]}


def sound_manager():
    """The scene's click and music: the music loops from the start, effects share one source."""
    return {"name": "SoundManager",
            "components": [{"type": "SoundManager", "backGroundMusicSource": "SoundManager/backGroundMusicSource",
                            "generalMusicSource": "SoundManager/generalMusicSource", "clickSound": "click"}],
            "children": [
                {"name": "backGroundMusicSource", "components": [{"type": "AudioSource", "clip": "music", "loop": True,
                                                                  "volume": 0.5}]},
                {"name": "generalMusicSource", "components": [{"type": "AudioSource", "playOnAwake": False}]}]}


def canvas(children):
    return {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                             "matchWidthOrHeight": 1}], "children": children}


def scene(name, comment, roots):
    return {"format": 1, "name": name,
            "comment": "Generated by scripts/gen_menus.py; edit the script, not this file. " + comment,
            "objects": [{"name": "EventManager", "components": [{"type": "EventManager"}]}] + roots}


# --- main menu (0) ----------------------------------------------------------------------------


def menu(links):
    mm = lambda method, arg=None: call("Canvas/MainMenu", "MainMenuScipt", method, arg)
    dlg = "Canvas/SettingDialoge/Box/"
    row_label = lambda name, text, y: label(name, text, (260, 70), (-150, y), font=32, align="MiddleLeft")

    def toggle(name, y, on, off):
        return button(name, "", [mm(name)], (130, y), (260, 70), GREY, children=[
            icon(on[0], on[1], on[2], (260, 70)), icon(off[0], off[1], off[2], (260, 70), active=False)])

    settings = panel("SettingDialoge", "Settings", [
        row_label("TransmissionLabel", "Gearbox", 60),
        toggle("TransmissionNext", 60, ("TAuto", "AUTOMATIC", BLUE), ("TManual", "MANUAL", (0.85, 0.45, 0.1, 1))),
        row_label("SoundLabel", "Sound", -30),
        toggle("SoundBtn", -30, ("soundOn", "ON", GREEN), ("soundOff", "OFF", GREY)),
        row_label("MusicLabel", "Music", -120),
        toggle("MusicBtn", -120, ("musicOn", "ON", GREEN), ("musicOff", "OFF", GREY)),
        button("SettingDialogeClose", "X", [mm("SettingDialogeClose")], (-12, -12), (64, 64), RED, TR, font=34,
               text_color=WHITE),
    ], size=(640, 420))
    settings["components"].append({"type": "Animator", "controller": "SettingDialoge.json"})
    settings["children"][1]["children"][0]["components"][1]["color"] = list(YELLOW)

    exit_dialog = panel("ExitDialoge", "Leave the building site?", [
        button("ExitYes", "YES", [mm("ExitYes")], (-130, -90), (220, 76), RED, text_color=WHITE),
        button("ExitNo", "NO", [mm("ExitNo")], (130, -90), (220, 76), GREEN, text_color=WHITE),
    ], size=(640, 320))

    main = "Canvas/MainMenu/"
    main_menu = {"name": "MainMenu", "components": [
        full(),
        {"type": "MainMenuScipt", "sound": "SoundManager", "splash": "Canvas/splash",
         "SettingDialoge": "Canvas/SettingDialoge", "TAuto": dlg + "TransmissionNext/TAuto",
         "TManual": dlg + "TransmissionNext/TManual", "soundOn": dlg + "SoundBtn/soundOn",
         "soundOff": dlg + "SoundBtn/soundOff", "musicOn": dlg + "MusicBtn/musicOn",
         "musicOff": dlg + "MusicBtn/musicOff", "ExitDialoge": "Canvas/ExitDialoge"},
        {"type": "Animator", "controller": "MenuPanel.json"}],
        "children": [
            button("PlayClicked", "PLAY", [mm("PlayClicked", main + "PlayClicked")], (0, 60), (360, 110), GREEN,
                   font=52, text_color=WHITE),
            button("SettingBtn", "SETTINGS", [mm("SettingBtn")], (0, -50), (360, 80)),
            button("ExitBtn", "EXIT", [mm("ExitBtn")], (0, -140), (360, 80), RED, text_color=WHITE),
            pressable("MoreApps", "MORE GAMES", main + "MoreApps", mm("MoreApps"), mm("buttonUnPress"),
                      [mm("OpenOtherLink", links["more"])], (30, 250), (230, 70), BL),
            pressable("feedBack", "RATE US", main + "feedBack", mm("feedBack"), mm("buttonUnPress"),
                      [mm("OpenOtherLink", links["rate"])], (30, 170), (230, 70), BL),
            button("ProLink", "PRO VERSION", [mm("ProLink")], (-30, 170), (250, 70), BLUE, BR, font=26,
                   text_color=WHITE),
        ]}

    splash = {"name": "splash", "active": False, "components": [full(), image((0.04, 0.06, 0.1, 1))], "children": [
        label("Title", "SITEWORK", (1100, 140), (0, 40), font=120, color=YELLOW),
        label("Subtitle", "A building-site driving game", (1100, 60), (0, -60), font=36),
        {"name": "Bar", "components": [rect((0.5, 0.5), (0, -130), (420, 16)), image(YELLOW, raycast=False)]},
    ]}

    return scene("MainMenu", "Splash and main menu; the splash comes last so it covers the menu while it shows.", [
        {"name": "VantuSdk", "components": [{"type": "VantuSdk", "moregameObj": "PromotionOverlay"}]},
        sound_manager(),
        canvas(backdrop("SITEWORK", "Dumper truck and excavator on the building site")
               + [main_menu, settings, exit_dialog, splash]),
    ])


# --- mode selection (1) -----------------------------------------------------------------------


def mode_selection():
    ms = lambda method: call("Canvas/ModeSelection", "ModeSelection", method)
    glow = lambda name: {"name": name, "active": False,
                         "components": [rect((0.5, 0.5), (0, 0), (380, 240)), image((0.3, 1, 0.4, 0.45), raycast=False)]}

    def mode(name, title, lines, x):
        b = button(name, title, [ms(name)], (x, 30), (360, 220), YELLOW, font=48, children=[
            label("Info", lines, (330, 60), (0, -70), font=24, color=DARK_TEXT)])
        b["children"][0]["components"][0]["anchoredPosition"] = [0, 30]
        b["children"].insert(0, glow(name[0].lower() + name[1:] + "Glow"))
        return b

    root = {"name": "ModeSelection", "components": [
        full(),
        {"type": "ModeSelection", "progressSlider": "Canvas/loading/progressSlider", "loading": "Canvas/loading",
         "loadingbar": "Canvas/loading/loadingbar", "sound": "SoundManager",
         "freeGlow": "Canvas/ModeSelection/Free/freeGlow", "careerGlow": "Canvas/ModeSelection/Career/careerGlow",
         "loadError": "Canvas/loadError"},
        {"type": "Animator", "controller": "MenuPanel.json"}],
        "children": [
            mode("Career", "CAREER", "Ten jobs, one after another", -220),
            mode("Free", "FREE DRIVE", "No job: just drive around", 220),
            button("Play", "PLAY", [ms("Play")], (0, -160), (320, 90), GREEN, font=46, text_color=WHITE),
            button("Back", "< BACK", [ms("Back")], (24, -24), (180, 70), GREY, TL, font=30, text_color=WHITE),
        ]}
    return scene("ModeSelection", "Career or free drive.", [
        sound_manager(),
        canvas(backdrop("CHOOSE A MODE", "Pick one, then press Play") + [root, load_error(), loading_panel()]),
    ])


# --- level selection (2) ----------------------------------------------------------------------

LEVEL_SIZE = (170, 150)


def level_pos(n):
    """Levels 1-5 on the upper row, 6-10 on the lower one."""
    return ((n - 1) % 5 - 2) * 210, 70 if n <= 5 else -115


def level_selection():
    ls = lambda method, arg=None: call("Canvas/LevelSelection", "LevelSelectionScript", method, arg)
    base = "Canvas/LevelSelection/"

    def level(n):
        panel_name = "levelsPanel1" if n <= 5 else "levelsPanel2"
        name = f"LevelSelect.{n}"
        b = pressable(name, str(n), f"{base}{panel_name}/{name}", ls("ButtonPressed"), ls("ButtonReleased"),
                      [ls("LevelSelect", n)], level_pos(n), LEVEL_SIZE, (0.5, 0.5), YELLOW, font=64,
                      text_color=DARK_TEXT, children=[label("Caption", "LEVEL", (LEVEL_SIZE[0], 30), (0, -52), font=22,
                                                            color=DARK_TEXT)])
        b["children"][0]["components"][0]["anchoredPosition"] = [0, 10]
        return b

    def lock(n):
        # Lies in front of the level's button and takes its presses while shown.
        return {"name": f"Lock{n}", "active": False, "components": [rect((0.5, 0.5), level_pos(n), LEVEL_SIZE)],
                "children": [{"name": "LockClicked", "components": [full(), image((0.12, 0.14, 0.18, 0.96)),
                                                                    {"type": "Button", "onClick": [ls("LockClicked")]}],
                              "children": [label("Label", "LOCKED", LEVEL_SIZE, font=28, color=(0.8, 0.8, 0.85, 1))]}]}

    lock_dialog = panel("lockDialog", "This level is locked", [
        label("Text", "Finish the level before it to open it.", (560, 60), (0, 10), font=28),
        {"name": "LockDialogeOkBtn", "components": [
            rect((0.5, 0.5), (0, -100), (220, 76)), image(GREEN),
            {"type": "Button", "onClick": [ls("LockDialogeOkBtn", "Canvas/lockDialog/Box/LockDialogeOkBtn")]}],
         "children": [label("Label", "OK", (220, 76), font=34)]},
    ], size=(640, 340))

    root = {"name": "LevelSelection", "components": [
        full(),
        {"type": "LevelSelectionScript", "levelsLock": base + "levelsLock", "sound": "SoundManager",
         "lockDialog": "Canvas/lockDialog", "loading": "Canvas/loading", "loadingbar": "Canvas/loading/loadingbar",
         "levelsPanel1": base + "levelsPanel1", "levelsPanel2": base + "levelsPanel2",
         "progressSlider": "Canvas/loading/progressSlider", "loadError": "Canvas/loadError"}],
        "children": [
            {"name": "levelsPanel1", "components": [full()], "children": [level(n) for n in range(1, 6)]},
            {"name": "levelsPanel2", "components": [full()], "children": [level(n) for n in range(6, 11)]},
            {"name": "levelsLock", "components": [full()], "children": [lock(n) for n in range(1, 11)]},
            {"name": "BackClicked", "components": [
                rect(TL, (24, -24), (180, 70)), image(GREY),
                {"type": "Button", "onClick": [ls("BackClicked", base + "BackClicked")]}],
             "children": [label("Label", "< BACK", (180, 70), font=30)]},
        ]}
    return scene("LevelSelection", "The ten career levels; locks follow \"unlocklevelno\".", [
        sound_manager(),
        canvas(backdrop("SELECT A LEVEL", "Each finished job opens the next") + [root, load_error(), lock_dialog, loading_panel()]),
    ])


# ----------------------------------------------------------------------------------------------


def outputs():
    settings = json.loads(SETTINGS.read_text())
    store = settings["store"]
    links = {"more": f'{store["address"]}/store/apps/developer?id={store["developerAccount"]}',
             "rate": f'{store["address"]}/store/apps/details?id={store["packageName"]}'}
    return {SCENES / "menu.json": menu(links), SCENES / "modeselection.json": mode_selection(),
            SCENES / "levelselection.json": level_selection()}


def main():
    return write_or_check({path: json.dumps(doc, indent=1) + "\n" for path, doc in outputs().items()}, "gen_menus.py")


if __name__ == "__main__":
    sys.exit(main())
