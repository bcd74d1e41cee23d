#!/usr/bin/env python3
"""Draws the game's desktop icon: a red car on an elevated road above the clouds, in a rounded
sky tile. Python's standard library only, so the build needs nothing beyond the interpreter.

    python3 tools/draw_icon.py --out build/icons --sizes 16 32 48 64 128 256

writes <out>/<N>x<N>/apps/tarvolt.png for every size (the hicolor theme's layout). Each size is
drawn from the shapes again rather than scaled down from the largest, so the edges stay crisp;
below 32 px the fine details (road marks, hubs, the sun's glow) are left out and the outlines grow,
as they would be lost in a blur of a pixel or two anyway.
"""

import argparse
import math
import os
import struct
import zlib

# Colours, RGB 0..255.
SKY_TOP = (22, 78, 190)
SKY_BOTTOM = (86, 176, 250)
SUN = (255, 214, 64)
HALO = (255, 255, 255)
CLOUD = (255, 255, 255)
CLOUD_SHADE = (205, 226, 246)
ROAD = (52, 58, 72)
KERB_RED = (226, 40, 40)
KERB_WHITE = (255, 255, 255)
ROAD_MARK = (255, 255, 255)
INK = (16, 24, 48)
BODY = (232, 44, 36)
BODY_LIGHT = (255, 110, 80)
WINDOW = (170, 225, 255)
TYRE = (20, 20, 26)
HUB = (200, 206, 216)

# The road climbs left to right at this angle (radians), as a ramp does.
SLOPE = math.radians(16.0)


# Signed distances in icon units (0..1 across the tile, y down): negative inside.
def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def polygon(px, py, pts):
    # Exact distance to a simple polygon, with the sign from a crossing count.
    d = float("inf")
    inside = False
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[i - 1]
        ex, ey = bx - ax, by - ay
        wx, wy = px - ax, py - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if (ay > py) != (by > py) and px < ax + (py - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def rotate(px, py, cx, cy, angle):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = px - cx, py - cy
    return cx + c * dx - s * dy, cy + s * dx + c * dy


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


class Icon:
    """The layers of the icon, back to front, each a distance function, a colour and an optional opacity."""

    def __init__(self, size):
        self.size = size
        self.small = size < 32
        # Outlines a fixed fraction of the tile would vanish at 16 px: keep at least ~1.2 px.
        self.ink = max(0.022, 1.2 / size)

    def road_y(self, x):
        # The road's top surface: y at x, climbing to the right about the tile's centre.
        return 0.66 - (x - 0.5) * math.tan(SLOPE)

    def layers(self):
        tile = lambda x, y: rounded_box(x, y, 0.5, 0.5, 0.47, 0.47, 0.19)
        yield tile, lambda x, y: lerp(SKY_TOP, SKY_BOTTOM, min(1.0, max(0.0, (y - 0.05) / 0.8)))

        sun_r = 0.11
        if not self.small:
            yield (lambda x, y: circle(x, y, 0.76, 0.23, sun_r + 0.05)), lambda x, y: HALO, 0.35
        yield (lambda x, y: circle(x, y, 0.76, 0.23, sun_r)), lambda x, y: SUN

        # The clouds below the road: a bank of puffs, shaded on their undersides.
        puffs = [(0.08, 0.93, 0.14), (0.30, 0.90, 0.13), (0.52, 0.86, 0.13), (0.70, 0.83, 0.12), (0.92, 0.80, 0.13),
                 (0.60, 0.97, 0.14), (0.85, 0.95, 0.14)]
        clouds = lambda x, y: min(circle(x, y, cx, cy, r) for cx, cy, r in puffs)
        yield clouds, lambda x, y: lerp(CLOUD, CLOUD_SHADE, min(1.0, max(0.0, (y - 0.82) / 0.12)))

        # The road: a thick slab in ink with the tracks' red and white kerb along its top (plain white when
        # small, where stripes would be noise) and a dashed centre line.
        thick = 0.085 if not self.small else 0.11
        slab = lambda x, y: max(self.road_y(x) - y, y - self.road_y(x) - thick) * math.cos(SLOPE)
        yield (lambda x, y: slab(x, y) - self.ink), lambda x, y: INK
        yield slab, lambda x, y: ROAD
        kerb = 0.028 if not self.small else 0.035
        kerb_colour = (lambda x, y: KERB_WHITE) if self.small else (lambda x, y: KERB_RED if x % 0.12 < 0.06 else KERB_WHITE)
        yield (lambda x, y: max(slab(x, y), (y - self.road_y(x) - kerb) * math.cos(SLOPE))), kerb_colour
        if not self.small:
            def dashes(x, y):
                along = (x % 0.16) - 0.08
                mid = self.road_y(x) + kerb + (thick - kerb) / 2
                return max(abs(along) - 0.04, abs(y - mid) * math.cos(SLOPE) - 0.009)
            yield dashes, lambda x, y: ROAD_MARK

        # The car, tilted with the road: body, cabin and wheels, each drawn over an ink rim.
        # Small icons show the car larger: it is what the eye has to find in a few pixels.
        k = 1.0 if not self.small else 1.25
        cx = 0.44 if not self.small else 0.47
        cy = self.road_y(cx) - 0.135 * k
        wheel_r = 0.075
        wheels = [(-0.17, 0.07), (0.17, 0.07)]
        cabin = [(-0.16, -0.045), (-0.08, -0.15), (0.10, -0.15), (0.19, -0.045)]
        glass = [(-0.115, -0.055), (-0.06, -0.125), (0.005, -0.125), (0.005, -0.055)]
        glass2 = [(0.035, -0.055), (0.035, -0.125), (0.085, -0.125), (0.14, -0.055)]

        def local(x, y):
            # Car coordinates, in which a distance is 1/k of the same distance on the tile.
            lx, ly = rotate(x, y, cx, cy, SLOPE)
            return (lx - cx) / k, (ly - cy) / k

        def body(x, y):
            lx, ly = local(x, y)
            return k * min(rounded_box(lx, ly, 0.0, 0.0, 0.28, 0.06, 0.05), polygon(lx, ly, cabin))

        def tyres(x, y):
            lx, ly = local(x, y)
            return k * min(circle(lx, ly, wx, wy, wheel_r) for wx, wy in wheels)

        yield (lambda x, y: min(body(x, y), tyres(x, y)) - self.ink), lambda x, y: INK
        yield body, lambda x, y: BODY_LIGHT if local(x, y)[1] < -0.02 else BODY
        if not self.small:
            yield (lambda x, y: k * min(polygon(*local(x, y), glass), polygon(*local(x, y), glass2))), lambda x, y: WINDOW
        else:
            yield (lambda x, y: k * polygon(*local(x, y), [(-0.10, -0.06), (-0.05, -0.12), (0.10, -0.12), (0.14, -0.06)])), \
                lambda x, y: WINDOW
        yield tyres, lambda x, y: TYRE
        if not self.small:
            yield (lambda x, y: k * min(circle(*local(x, y), wx, wy, 0.032) for wx, wy in wheels)), lambda x, y: HUB

    def render(self):
        n = self.size
        pixel = 1.0 / n
        layers = list(self.layers())
        tile, sky = layers[0][:2]
        rows = []
        for j in range(n):
            row = bytearray()
            y = (j + 0.5) * pixel
            for i in range(n):
                x = (i + 0.5) * pixel
                # Coverage from the distance: a one-pixel ramp across the edge is the anti-aliasing.
                # The tile's coverage is the pixel's alpha; everything else is painted on the tile.
                alpha = min(1.0, max(0.0, 0.5 - tile(x, y) / pixel))
                if alpha <= 0.0:
                    row += b"\0\0\0\0"
                    continue
                r, g, b = sky(x, y)
                for dist, colour, *opacity in layers[1:]:
                    cover = min(1.0, max(0.0, 0.5 - dist(x, y) / pixel)) * (opacity[0] if opacity else 1.0)
                    if cover <= 0.0:
                        continue
                    cr, cg, cb = colour(x, y)
                    r += (cr - r) * cover
                    g += (cg - g) * cover
                    b += (cb - b) * cover
                row += bytes((round(r), round(g), round(b), round(alpha * 255)))
            rows.append(bytes(row))
        return rows


def png(width, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="folder to write <N>x<N>/apps/tarvolt.png under")
    parser.add_argument("--sizes", type=int, nargs="+", default=[16, 32, 48, 64, 128, 256])
    args = parser.parse_args()
    for size in args.sizes:
        if not 8 <= size <= 1024:
            parser.error("size %d: icons are drawn from 8 to 1024 pixels" % size)
        folder = os.path.join(args.out, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "tarvolt.png")
        # Written beside and renamed, so an interrupted build never leaves half an icon to install.
        with open(path + ".tmp", "wb") as f:
            f.write(png(size, Icon(size).render()))
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
