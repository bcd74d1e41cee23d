#!/usr/bin/env python3
"""Writes the cloud height maps as PNG files (RGBA, 8 bits a channel) from the recipes below.

The green channel says where a cloud may stand (0.75 or more), the blue channel how wide it is;
red is only there to make the map readable by eye. Rows are written top first, as PNG stores them;
the game counts rows from the bottom edge.

  gen_cloud_maps.py          writes the files
  gen_cloud_maps.py --check  fails when a committed file differs from what the recipes make
"""
import math
import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]


def png(width, height, pixel):
    """PNG bytes of an image whose pixel(x, row_from_bottom) gives (r, g, b, a) in 0..255."""
    raw = bytearray()
    for top_row in range(height):
        raw.append(0)  # filter: none
        y = height - 1 - top_row
        for x in range(width):
            raw.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def sky_field(x, y):
    """The game's map, 64 x 64: a few soft banks of cloud, wider near their middles."""
    banks = [(14, 12, 9), (44, 18, 11), (24, 40, 10), (52, 50, 8), (8, 56, 6)]
    best = 0.0
    for cx, cy, r in banks:
        d = math.hypot(x - cx, y - cy) / r
        best = max(best, 1.0 - d)
    g = 255 if best > 0.0 else 60
    b = int(round(40 + 60 * max(best, 0.0))) if best > 0.0 else 0  # 0.16..0.39: 31 m to 78 m wide
    return (g // 2, g, b, 255)


def sea_field(x, y):
    """The levels' map, 32 x 256: a level's field is about ten times as long (along z, which it
    drifts along) as it is wide, so this keeps its spots nearly square. Mostly cloud, in ragged
    banks with clear lanes between them; widest where a bank is thickest."""
    n = (0.55 + 0.22 * math.sin(x * 0.61 + 1.3) * math.cos(y * 0.27 + 0.4) + 0.16 * math.sin(x * 0.29 - y * 0.19 + 2.1)
         + 0.11 * math.sin((x + y) * 0.83 + 0.7) + 0.07 * math.cos(x * 1.37 - y * 0.71))
    if n < SEA_THRESHOLD:
        return (30, 60, 0, 255)
    t = min((n - SEA_THRESHOLD) / (1.0 - SEA_THRESHOLD), 1.0)
    return (127, 255, int(round(255 * (0.3 + 0.45 * t))), 255)  # blue 0.3..0.75


SEA_THRESHOLD = 0.45


# The test map, 4 x 2, one pixel each of: no cloud, the threshold's neighbours, blue 0, full width.
TEST_PIXELS = {
    (0, 0): (0, 255, 51, 255),    # bottom left: a cloud of blue 0.2
    (1, 0): (0, 191, 255, 255),   # green 0.749: no cloud
    (2, 0): (0, 192, 102, 255),   # green 0.753: a cloud of blue 0.4
    (3, 0): (0, 255, 0, 255),     # a cloud of width 0
    (0, 1): (0, 0, 255, 255),     # top row: no cloud anywhere but its last pixel
    (1, 1): (0, 0, 255, 255),
    (2, 1): (0, 0, 255, 255),
    (3, 1): (0, 255, 255, 255),   # a cloud of full width
}

FILES = {
    "assets/textures/clouds_height.png": lambda: png(64, 64, sky_field),
    "assets/textures/clouds_sea.png": lambda: png(32, 256, sea_field),
    "tests/game/scenery/data/textures/cloud_test_map.png": lambda: png(4, 2, lambda x, y: TEST_PIXELS[(x, y)]),
    # A file named like an image that is not one, for the reader's error path.
    "tests/game/scenery/data/textures/not_an_image.png": lambda: b"\x89PNG but nothing more\n",
}


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, make in FILES.items():
        path = ROOT / rel
        data = make()
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(rel)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if stale:
        print("out of date (run tools/content/gen_cloud_maps.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
