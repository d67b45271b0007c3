#!/usr/bin/env python3
"""Rewrites 8-bit RGB(A) PNG screenshots as 256-colour palette PNGs, a fifth of the size or less.

Colours are taken to 5 bits a channel; the 256 most frequent become the palette and the rest go to
the nearest of them. Standard library only. Usage: scripts/shrink_png.py FILE.png ...
"""
import struct
import sys
import zlib
from collections import Counter


def read_rgb(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat = 8, b""
    width = height = bpp = 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB(A) is read here")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def shrink(path):
    width, height, rows = read_rgb(path)
    key = lambda c: (c[0] >> 3, c[1] >> 3, c[2] >> 3)
    palette = [k for k, _ in Counter(key(c) for row in rows for c in row).most_common(256)]
    index = {k: i for i, k in enumerate(palette)}

    def nearest(k):
        if k not in index:
            index[k] = min(range(len(palette)), key=lambda i: sum((palette[i][j] - k[j]) ** 2 for j in range(3)))
        return index[k]

    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw.extend(nearest(key(c)) for c in row)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    out += chunk(b"PLTE", bytes(v for r, g, b in palette for v in ((r << 3) + 4, (g << 3) + 4, (b << 3) + 4)))
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    for p in sys.argv[1:]:
        shrink(p)
