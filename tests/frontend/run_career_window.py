#!/usr/bin/env python3
"""Plays the career script in the window under a virtual X server as far as level 3's win, then
stops it and checks the pictures taken at each level's start and win.

  run_career_window.py XVFB_RUN SITEWORK SCRIPT DATA OUT

The whole career takes minutes of game time; the window part only has to show that the same
script drives the real window through the menus and the first levels, so it stops there.
"""
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screens import read_png  # noqa: E402

LAST = "career-level03-win.png"
SHOTS = [f"career-level{n:02d}-{when}.png" for n in (1, 2, 3) for when in ("start", "win")]
WIDTH, HEIGHT = 320, 180
TIMEOUT = 420  # s of real time, a debug build under a software renderer


def main():
    xvfb, sitework, script, data, out = sys.argv[1:6]
    os.makedirs(out, exist_ok=True)
    # The career starts from an empty store: nothing of an earlier run may be left.
    for name in SHOTS + ["prefs.txt"]:
        if os.path.exists(os.path.join(out, name)):
            os.remove(os.path.join(out, name))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    log = open(os.path.join(out, "career-window.log"), "w")
    proc = subprocess.Popen([xvfb, "-a", "-s", "-screen 0 1280x720x24", sitework, "--script", script, "--data", data,
                             "--prefs", os.path.join(out, "prefs.txt"), "--window", f"{WIDTH}x{HEIGHT}", "--no-vsync",
                             "--quiet"], cwd=out, env=env, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    start = time.monotonic()
    try:
        while not os.path.exists(os.path.join(out, LAST)):
            if proc.poll() is not None:
                print(f"sitework ended (exit {proc.returncode}) before {LAST}; see {log.name}")
                return 1
            if time.monotonic() - start > TIMEOUT:
                print(f"no {LAST} after {TIMEOUT} s; see {log.name}")
                return 1
            time.sleep(0.5)
        time.sleep(1)  # the file is written in one go; let the frame finish
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGTERM)
            proc.wait(timeout=30)
    failed = [line for line in open(log.name) if ": expected " in line]
    for line in failed:
        print(line.rstrip())
    bad = 0
    for name in SHOTS:
        w, h, px = read_png(os.path.join(out, name))
        grid = [(x * w // 32, y * h // 18) for x in range(32) for y in range(18)]
        lit = sum(1 for x, y in grid if max(px(x, y)) > 0.06)
        if (w, h) != (WIDTH, HEIGHT) or lit < len(grid) // 4:
            print(f"{name}: {w}x{h}, {lit} of {len(grid)} sampled points lit")
            bad += 1
    print(f"career in the window: {len(SHOTS)} pictures to level 3's win in {time.monotonic() - start:.0f} s")
    return 1 if failed or bad else 0


if __name__ == "__main__":
    sys.exit(main())
