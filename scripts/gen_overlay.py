#!/usr/bin/env python3
"""Writes the cross-promotion overlay that VantuSdk instantiates at start-up, and its catalogue:

  data/templates/PromotionOverlay.json  one persistent canvas holding the catalogue (MoreGames), the
                                        quit prompt (QuitGameNormal), the back-key handler
                                        (RateMoreGame) and three panels: the pop-up promotion page,
                                        the more-games list page and the quit prompt, with the mask
                                        that PanelMask shows behind any open one
  data/text/moregames.txt               the catalogue: three lines per game (title, store package
                                        id, description), line feeds only

The games are the publisher's own (invented titles and package ids); their icons and pictures
come from scripts/make_textures.py. Buttons are named after the method they call, so play
scripts find them by name. The canvas sorts above the game's canvases, so an open panel covers
everything behind it. Both carousels' strips move between the local x positions 892, 0 and -892:
picture i sits at (i - 1) * 892 on its strip, and opaque side curtains hide the neighbours.
`--check` compares the committed files with what this script would write (CTest runs it).
"""
import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, str(Path(__file__).resolve().parent))
from gen_canvas import button, call, full, image, rect, text, write_or_check  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
TEMPLATES = ROOT / "data" / "templates"
CATALOGUE = ROOT / "data" / "text" / "moregames.txt"
CATALOGUE_NAME = "text/moregames.txt"

# Title, store package id, description; the order matches promo_icon<i> and promo_picture<i>.
GAMES = [
    ("Harbour Crane Driver", "com.quarrylane.harbourcrane",
     "Lift the containers off the ships before the tide turns."),
    ("Forklift Yard Shift", "com.quarrylane.forkliftyard",
     "Stack the pallets in a busy warehouse yard against the clock."),
    ("Road Roller Run", "com.quarrylane.roadroller",
     "Flatten fresh tarmac on winding mountain roads."),
    ("Tower Crane Builder", "com.quarrylane.towercrane",
     "Raise a tower one steel beam at a time, high above the town."),
]
PAGE = 892  # strip local x of page 0; the pictures are one page wide
CURTAIN = (0.1, 0.11, 0.13, 1)
PANEL = (0.15, 0.18, 0.22, 1)  # opaque: the game behind must not show through a box


def catalogue_text():
    return "".join(f"{t}\n{p}\n{d}\n" for t, p, d in GAMES)


def raw(name, texture, size, pos=(0, 0), anchor=(0.5, 0.5), raycast=False):
    c = {"type": "RawImage", "texture": texture}
    if not raycast:
        c["raycastTarget"] = False
    return {"name": name, "components": [rect(anchor, pos, size), c]}


def strip(height):
    """The carousel's strip, its three pictures and the curtains over the neighbours."""
    pictures = [raw(f"Picture{i}", f"promo_picture{i}.png", (PAGE, height), ((i - 1) * PAGE, 0)) for i in range(3)]
    curtains = [{"name": f"Curtain{side}", "components": [rect((0.5, 0.5), (sign * PAGE, 0), (PAGE, height)),
                                                          image(CURTAIN, raycast=False)]}
                for side, sign in (("Left", -1), ("Right", 1))]
    return [{"name": "Strip", "components": [rect((0.5, 0.5), (PAGE, 0), (PAGE, height))], "children": pictures}] + curtains


def dots(y, colour):
    return [{"name": f"dot{i + 1}", "components": [rect((0.5, 0.5), ((i - 1) * 30, y), (16, 16)),
                                                   image(colour, raycast=False)]} for i in range(3)]


def backdrop():
    """First child of every panel: a full-screen shade that takes the pointer, so the panel is
    modal from the frame it opens (the mask follows a frame later)."""
    return {"name": "Backdrop", "components": [full(), image((0, 0, 0, 0.35))]}


def popup_page():
    me = "UISdkInterstitial"
    page = lambda m, arg=None: call("PopAdPanel", me, m, arg)
    return {"name": "PopAdPanel", "active": False,
            "components": [full(), {"type": me, "content": "PopAdPanel/Pictures/Strip", "distance": PAGE,
                                    "dot1": "PopAdPanel/dot1", "dot2": "PopAdPanel/dot2", "dot3": "PopAdPanel/dot3",
                                    "pop_image": [f"PopAdPanel/Pictures/Strip/Picture{i}" for i in range(3)],
                                    "pop_icon": "PopAdPanel/pop_icon", "pop_name": "PopAdPanel/pop_name",
                                    "pop_pinglun": "PopAdPanel/pop_pinglun"}],
            "children": [
                backdrop(),
                {"name": "Box", "components": [rect((0.5, 0.5), (0, -20), (PAGE + 120, 640)), image(PANEL)]},
                {"name": "Pictures", "components": [rect((0.5, 0.5), (0, 110), (PAGE, 360))], "children": strip(360)},
                *dots(-85, (1, 1, 1, 1)),
                raw("pop_icon", "promo_icon0.png", (96, 96), (-360, -160)),
                text("pop_name", "", (420, 44), (-80, -135), font=30),
                text("pop_pinglun", "", (420, 36), (-80, -180), font=22),
                button("OpenBigURL", "GET IT", [page("OpenBigURL")], pos=(320, -160), size=(200, 70),
                       color=(0.2, 0.75, 0.3, 1)),
                button("QuitGame_BtnMoreGame", "MORE GAMES", [page("QuitGame_BtnMoreGame")], pos=(-230, -270)),
                button("QuitGame_BtnYes", "QUIT", [page("QuitGame_BtnYes")], pos=(0, -270)),
                button("QuitGame_BtnNo", "BACK", [page("QuitGame_BtnNo")], pos=(230, -270)),
                # Beside the pictures, not over them.
                button("OnBtnCloseClick", "X", [page("OnBtnCloseClick", "PopAdPanel")], pos=(PAGE / 2 + 30, 265),
                       size=(50, 50)),
            ]}


def slot(i):
    """One game of the list page: a button named with a 4-character prefix and the entry index."""
    return {"name": f"Slot{i}", "components": [
        rect((0.5, 0.5), ((i % 2 - 0.5) * 440, -40 - (i // 2) * 130), (420, 116)), image((0.25, 0.28, 0.33, 1)),
        {"type": "Button", "onClick": [call("MoreGamePanel", "UISdkMoreGame", "ClickIconURL",
                                            f"MoreGamePanel/Slot{i}")]}],
        "children": [raw("Icon", "", (96, 96), (-150, 0)),
                     text("Title", "", (300, 36), (50, 30), font=24),
                     text("Des", "", (300, 70), (50, -20), font=16, wrap=True)]}


def list_page():
    slots = [slot(i) for i in range(len(GAMES))]
    return {"name": "MoreGamePanel", "active": False,
            "components": [full(), {"type": "UISdkMoreGame", "allIconObj": [f"MoreGamePanel/Slot{i}" for i in range(len(GAMES))]},
                           {"type": "ScrollViewController", "content": "MoreGamePanel/Banners/Strip", "distance": PAGE,
                            "dot1": "MoreGamePanel/dot1", "dot2": "MoreGamePanel/dot2", "dot3": "MoreGamePanel/dot3"}],
            "children": [
                backdrop(),
                {"name": "Box", "components": [rect((0.5, 0.5), (0, 0), (PAGE + 120, 700)), image(PANEL)]},
                {"name": "Banners", "components": [rect((0.5, 0.5), (0, 220), (PAGE, 220))], "children": strip(220)},
                *dots(95, (1, 1, 1, 1)),
                *slots,
                button("OnBtnCloseClick", "X", [call("MoreGamePanel", "UISdkMoreGame", "OnBtnCloseClick"),
                                                call(".", "MoreGames", "HideAllObjs")],
                       pos=(PAGE / 2 + 30, 315), size=(50, 50)),
            ]}


def quit_prompt():
    q = lambda m: call(".", "QuitGameNormal", m)
    games = lambda m: call(".", "MoreGames", m)
    return {"name": "QuitPanel", "active": False, "components": [full()], "children": [
        backdrop(),
        {"name": "Box", "components": [rect((0.5, 0.5), (0, 0), (820, 360)), image(PANEL)], "children": [
            text("Title", "Leaving the site already?", (760, 60), (0, 120), font=32),
            text("Message", "Rate the game or look at our other games before you go.", (760, 50), (0, 50), font=22),
            button("RateApp", "RATE", [q("RateApp")], pos=(-260, -40), size=(240, 64)),
            # Our games in the game: the list page, with the featured pop-up over it while the
            # player has not yet looked at its three games.
            button("ShowMoreGames", "OUR GAMES", [games("ShowMoreGames"), games("ShowLocalAd")], pos=(0, -40),
                   size=(240, 64)),
            button("MoreGame", "MORE GAMES", [q("MoreGame")], pos=(260, -40), size=(240, 64)),
            button("UnShowUI", "NO", [q("UnShowUI")], pos=(-130, -130), size=(200, 64)),
            button("QuitGame", "QUIT", [q("QuitGame")], pos=(130, -130), size=(200, 64),
                   color=(0.85, 0.3, 0.25, 1)),
        ]}]}


def overlay():
    return {
        "comment": "Generated by scripts/gen_overlay.py: edit the script, not this file. The cross-promotion "
                   "overlay and quit prompt; VantuSdk instantiates it and it survives scene loads.",
        "object": {
            "name": "PromotionOverlay",
            "components": [
                {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortOrder": 10},
                {"type": "MoreGames", "icon_sprite": [f"promo_icon{i}.png" for i in range(len(GAMES))],
                 "big_sprite": [f"promo_picture{i}.png" for i in range(len(GAMES))], "gameInfo": CATALOGUE_NAME,
                 "moreGameObj": "MoreGamePanel", "quitGameObj": "QuitPanel", "popAdObj": "PopAdPanel"},
                {"type": "QuitGameNormal", "quitgameObj": "QuitPanel"},
                {"type": "RateMoreGame"},
                {"type": "PanelMask", "popad": "PopAdPanel", "moreGame": "MoreGamePanel", "quitGame": "QuitPanel",
                 "mask": "Mask"},
            ],
            "children": [
                # First, so it lies under the panels; it takes the pointer from the game behind.
                {"name": "Mask", "active": False, "components": [full(), image((0, 0, 0, 0.6))]},
                popup_page(),
                list_page(),
                quit_prompt(),
            ],
        },
    }


def outputs():
    return {TEMPLATES / "PromotionOverlay.json": json.dumps(overlay(), indent=1) + "\n",
            CATALOGUE: catalogue_text()}


def main():
    return write_or_check(outputs(), "gen_overlay.py")


if __name__ == "__main__":
    sys.exit(main())
