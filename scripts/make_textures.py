#!/usr/bin/env python3
"""Makes the window's textures under data/textures/ (PNG, standard library only).

terrain_layer0..3: ground layers blended by the terrain's splat map (grass, earth, sand, rock),
tiled every 8 m; tyre: the tread, wrapped once around a wheel; water: ripples across the flow (u),
so a moving texture offset reads as a current. The pictures come from a seeded
value noise, so a run gives the same bytes every time.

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


FILES = {
    "terrain_layer0.png": lambda: ground(64, (0.36, 0.5, 0.22), 0.18, 11),   # grass
    "terrain_layer1.png": lambda: ground(64, (0.47, 0.36, 0.23), 0.2, 23),   # earth
    "terrain_layer2.png": lambda: ground(64, (0.78, 0.7, 0.48), 0.12, 37),   # sand
    "terrain_layer3.png": lambda: ground(64, (0.52, 0.52, 0.5), 0.25, 41),   # rock
    "tyre.png": lambda: tyre(64),
    "water.png": lambda: water(64),
}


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
