#!/usr/bin/env python3
"""Makes the window's textures under data/textures/ (PNG, standard library only).

terrain_layer0..3: ground layers blended by the terrain's splat map (grass, earth, sand, rock),
tiled every 8 m; tyre: the tread, wrapped once around a wheel; water: ripples across the flow (u),
so a moving texture offset reads as a current; belt: one tile of a conveyor belt with a cleat
across it, repeated along the belt as it runs. The pictures come from a seeded
value noise, so a run gives the same bytes every time.

promo_icon0..3 and promo_picture0..3: the cross-promotion's icons and large pictures of the
publisher's other games (the catalogue's order: harbour crane, forklift, road roller, tower
crane), drawn from a few flat shapes.

  scripts/make_textures.py          write the files
  scripts/make_textures.py --check  exit 1 when a committed file differs from what would be written
"""
import math
import os
import random
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "textures")


def png(width, height, rows):
    """rows: list of bytes objects, RGB, top row first."""
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def value_noise(size, cells, seed):
    """Tileable smooth noise in 0..1 on a size x size grid."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def at(x, y):
        gx, gy = x * cells / size, y * cells / size
        x0, y0 = int(gx), int(gy)
        fx, fy = gx - x0, gy - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a, b = grid[y0 % cells][x0 % cells], grid[y0 % cells][(x0 + 1) % cells]
        c, d = grid[(y0 + 1) % cells][x0 % cells], grid[(y0 + 1) % cells][(x0 + 1) % cells]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy

    return at


def ground(size, base, spread, seed):
    octaves = [(value_noise(size, 4, seed), 0.5), (value_noise(size, 16, seed + 1), 0.3), (value_noise(size, 32, seed + 2), 0.2)]
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            n = sum(f(x, y) * w for f, w in octaves) - 0.5
            for c in base:
                row.append(max(0, min(255, int(round((c + n * spread) * 255)))))
        rows.append(bytes(row))
    return png(size, size, rows)


def tyre(size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            # Chevron tread across the width (v), repeating around the wheel (u).
            lug = (x + abs(y - size / 2) * 0.6) % (size / 8) < size / 16
            v = 0.16 if lug else 0.07
            row += bytes([int(v * 255)] * 3)
        rows.append(bytes(row))
    return png(size, size, rows)


def belt(size):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            # A raised cleat across the belt (v) in each tile along it (u), on dark rubber.
            v = 0.32 if size * 3 // 8 <= x < size * 5 // 8 else 0.1
            row += bytes([int(v * 255)] * 3)
        rows.append(bytes(row))
    return png(size, size, rows)


def water(size):
    noise = value_noise(size, 8, 53)
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            ripple = 0.5 + 0.5 * math.sin(2 * math.pi * (3 * x / size + 0.15 * noise(x, y)))
            for c, spread in ((0.12, 0.06), (0.3, 0.1), (0.55, 0.15)):
                row.append(max(0, min(255, int(round((c + ripple * spread) * 255)))))
        rows.append(bytes(row))
    return png(size, size, rows)


# --- cross-promotion pictures ----------------------------------------------------------------


class Canvas:
    """RGB pixels, top row first, with a few flat shapes."""

    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[list(colour) for _ in range(w)] for _ in range(h)]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.px[y][x] = list(colour)

    def circle(self, cx, cy, r, colour):
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(self.w, int(cx + r) + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px[y][x] = list(colour)

    def sky(self, top, bottom, horizon):
        for y in range(horizon):
            t = y / max(1, horizon - 1)
            c = [a + (b - a) * t for a, b in zip(top, bottom)]
            for x in range(self.w):
                self.px[y][x] = c

    def png(self):
        rows = [bytes(max(0, min(255, int(round(v * 255)))) for p in row for v in p) for row in self.px]
        return png(self.w, self.h, rows)


YELLOW, STEEL, DARK = (0.95, 0.75, 0.1), (0.55, 0.58, 0.62), (0.12, 0.12, 0.14)


def harbour_crane(c, s):
    c.rect(10 * s, 30 * s, 14 * s, 80 * s, YELLOW)        # legs
    c.rect(34 * s, 30 * s, 38 * s, 80 * s, YELLOW)
    c.rect(4 * s, 26 * s, 60 * s, 31 * s, YELLOW)         # boom
    c.rect(50 * s, 31 * s, 51 * s, 50 * s, DARK)          # rope
    c.rect(44 * s, 50 * s, 58 * s, 58 * s, (0.8, 0.25, 0.2))  # container


def forklift(c, s):
    c.rect(14 * s, 44 * s, 40 * s, 64 * s, (0.9, 0.45, 0.1))  # body
    c.rect(18 * s, 30 * s, 32 * s, 44 * s, DARK)              # cab frame
    c.rect(40 * s, 24 * s, 43 * s, 66 * s, STEEL)             # mast
    c.rect(43 * s, 62 * s, 56 * s, 65 * s, STEEL)             # forks
    c.rect(44 * s, 50 * s, 56 * s, 62 * s, (0.7, 0.55, 0.35))  # pallet load
    c.circle(20 * s, 66 * s, 5 * s, DARK)
    c.circle(36 * s, 66 * s, 5 * s, DARK)


def road_roller(c, s):
    c.rect(20 * s, 36 * s, 46 * s, 56 * s, YELLOW)        # body
    c.rect(26 * s, 26 * s, 40 * s, 36 * s, DARK)          # canopy
    c.circle(14 * s, 60 * s, 9 * s, STEEL)                # drum
    c.circle(46 * s, 62 * s, 7 * s, DARK)                 # wheel


def tower_crane(c, s):
    c.rect(28 * s, 14 * s, 33 * s, 80 * s, (0.85, 0.2, 0.15))  # mast
    c.rect(6 * s, 12 * s, 60 * s, 16 * s, (0.85, 0.2, 0.15))   # jib
    c.rect(8 * s, 16 * s, 14 * s, 24 * s, STEEL)               # counterweight
    c.rect(52 * s, 16 * s, 53 * s, 40 * s, DARK)               # rope
    c.rect(44 * s, 40 * s, 62 * s, 43 * s, STEEL)              # beam


PROMOTED = [(harbour_crane, (0.2, 0.4, 0.7)), (forklift, (0.45, 0.45, 0.5)), (road_roller, (0.25, 0.25, 0.27)),
            (tower_crane, (0.55, 0.7, 0.85))]


def promo_icon(i):
    draw, ground = PROMOTED[i]
    c = Canvas(64, 64, (0.92, 0.93, 0.95))
    c.rect(0, 54, 64, 64, ground)
    draw(c, 0.8)
    return c.png()


def promo_picture(i):
    draw, ground = PROMOTED[i]
    c = Canvas(256, 104, ground)
    c.sky((0.45, 0.65, 0.9), (0.85, 0.9, 0.95), 78)
    for k in range(3):                                    # the same machine three times, farther each time
        sub = Canvas(64, 80, (1, 0, 1))
        draw(sub, 1.0)
        scale = 1.0 - 0.25 * k
        ox, oy = 30 + 80 * k, 104 - int(84 * scale)
        for y in range(int(80 * scale)):
            for x in range(int(64 * scale)):
                p = sub.px[int(y / scale)][int(x / scale)]
                if p != [1, 0, 1] and 0 <= oy + y < c.h and 0 <= ox + x < c.w:
                    c.px[oy + y][ox + x] = p
    return c.png()


FILES = {
    "terrain_layer0.png": lambda: ground(64, (0.36, 0.5, 0.22), 0.18, 11),   # grass
    "terrain_layer1.png": lambda: ground(64, (0.47, 0.36, 0.23), 0.2, 23),   # earth
    "terrain_layer2.png": lambda: ground(64, (0.78, 0.7, 0.48), 0.12, 37),   # sand
    "terrain_layer3.png": lambda: ground(64, (0.52, 0.52, 0.5), 0.25, 41),   # rock
    "tyre.png": lambda: tyre(64),
    "water.png": lambda: water(64),
    "belt.png": lambda: belt(16),
}
for _i in range(len(PROMOTED)):
    FILES[f"promo_icon{_i}.png"] = lambda i=_i: promo_icon(i)
    FILES[f"promo_picture{_i}.png"] = lambda i=_i: promo_picture(i)


def main():
    check = "--check" in sys.argv[1:]
    bad = 0
    os.makedirs(OUT, exist_ok=True)
    for name, make in FILES.items():
        data = make()
        path = os.path.join(OUT, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print(f"{path}: differs from scripts/make_textures.py's output; run it again")
                bad = 1
        else:
            with open(path, "wb") as f:
                f.write(data)
    return bad


if __name__ == "__main__":
    sys.exit(main())
