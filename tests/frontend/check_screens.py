#!/usr/bin/env python3
"""Checks the window's screenshots (standard library PNG reader).

  check_screens.py DIR WIDTH HEIGHT

menu.png, objective.png: drawn frames of the window's size (not all black).
level1.png with level1.png.json (the window's SW_SCREENSHOT_INFO): the sky colour above the
horizon, ground (greener than blue, unlike the sky) below it, and the truck's yellow parts where
the camera projects them; points under widgets are left out.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from shrink_png import read_rgb  # noqa: E402  (the one standard-library PNG reader)


def read_png(path):
    width, height, rows = read_rgb(path)
    px = lambda x, y: tuple(v / 255.0 for v in rows[y][x])  # y from the top
    return width, height, px


def diff(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


def inside(x, y, boxes, margin=3):
    return any(b[0] - margin <= x <= b[2] + margin and b[1] - margin <= y <= b[3] + margin for b in boxes)


def check_view(name, folder, want, errors):
    """The scene behind the widgets: sky, ground and the vehicle where the window says they are."""
    import json
    w, h, px = read_png(f"{folder}/{name}")
    if (w, h) != want:
        errors.append(f"{name} is {w}x{h}, the window {want[0]}x{want[1]}")
        return
    with open(f"{folder}/{name}.json") as f:
        info = json.load(f)
    sky, widgets, horizon = tuple(info["sky"]), info["widgets"], info["horizonY"]
    if horizon is None or not 10 < horizon < h - 10:
        errors.append(f"{name}: the horizon is not on the screen ({horizon})")
        return
    at = lambda x, y_up: px(int(x), h - 1 - int(y_up))  # the info's y is bottom-up
    sky_pts = [(x, y) for x in range(4, w, 12) for y in range(int(horizon) + 15, h, 12) if not inside(x, y, widgets)]
    ground_pts = [(x, y) for x in range(4, w, 12) for y in range(2, int(horizon) - 15, 12) if not inside(x, y, widgets)]
    if len(sky_pts) < 10 or len(ground_pts) < 10:
        errors.append(f"{name}: too little open sky ({len(sky_pts)}) or ground ({len(ground_pts)}) to look at")
        return
    bad_sky = [p for p in sky_pts if diff(at(*p), sky) > 0.12]
    # Ground: unlike the sky, greener than blue; the truck may stand on a few of the points.
    bad_ground = [p for p in ground_pts if diff(at(*p), sky) < 0.25 or at(*p)[1] <= at(*p)[2]]
    if len(bad_sky) > len(sky_pts) // 20:
        errors.append(f"{name}: {len(bad_sky)} of {len(sky_pts)} sky points are not sky, e.g. {bad_sky[0]} {at(*bad_sky[0])}")
    if len(bad_ground) > len(ground_pts) // 10:
        errors.append(f"{name}: {len(bad_ground)} of {len(ground_pts)} ground points are not ground, e.g. {bad_ground[0]} {at(*bad_ground[0])}")
    # The vehicle: its yellow parts show their yellow where the camera projects them.
    yellow = [p for p in info.get("vehicleParts", []) if p["color"][0] > p["color"][2] + 0.3
              and 0 <= p["screen"][0] < w and 0 <= p["screen"][1] < h and not inside(*p["screen"], widgets)]
    if not yellow:
        errors.append(f"{name}: no part of the vehicle '{info.get('vehicle')}' in the open view")
    elif not any((lambda c: c[0] > c[2] + 0.15)(at(*p["screen"])) for p in yellow):
        errors.append(f"{name}: the vehicle's parts are not where the camera puts them: "
                      + ", ".join(f"{p['object']} at {p['screen']} shows {at(*p['screen'])}" for p in yellow))


def main():
    folder, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    errors = []
    for name in ("menu.png", "objective.png"):
        w, h, px = read_png(f"{folder}/{name}")
        if (w, h) != (want_w, want_h):
            errors.append(f"{name} is {w}x{h}, the window {want_w}x{want_h}")
        if all(max(px(x, y)) < 0.02 for x in range(0, w, 16) for y in range(0, h, 16)):
            errors.append(f"{name} is black: nothing was drawn")
    check_view("level1.png", folder, (want_w, want_h), errors)
    for e in errors:
        print(e)
    print("screens: " + ("ok" if not errors else f"{len(errors)} problems"))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
