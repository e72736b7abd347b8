#!/usr/bin/python3
"""Draws the model textures: the shared colour atlas (base, glow, metal/roughness; hostile and cured)
and the tiling floor and wall surfaces of each place with their normal maps.
Usage: make_textures.py [atlas|surfaces|all]"""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import palette  # noqa: E402
import texdraw as td  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEX = os.path.join(ROOT, "content", "textures")
SIZE = 256


def atlas(cured):
    base = Image.new("RGB", (palette.SIZE, palette.SIZE))
    glow = Image.new("RGB", (palette.SIZE, palette.SIZE))
    mr = Image.new("RGB", (palette.SIZE, palette.SIZE), (255, 255, 0))
    db, dg, dm = ImageDraw.Draw(base), ImageDraw.Draw(glow), ImageDraw.Draw(mr)
    c = palette.CELL
    for i, (name, col, light, metal, rough) in enumerate(palette.swatches(cured)):
        x, y = (i % palette.GRID) * c, (i // palette.GRID) * c
        r, g, b = palette.hex_rgb(col)
        # A soft top-to-bottom ramp: faces mapped into a swatch read as lit from above.
        for row in range(c):
            k = 1.06 - 0.12 * row / (c - 1)
            db.line([(x, y + row), (x + c - 1, y + row)], fill=(min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k))))
        if light:
            dg.rectangle([x, y, x + c - 1, y + c - 1], fill=palette.hex_rgb(light))
        # glTF packs roughness in green and metalness in blue; red (occlusion) stays full.
        dm.rectangle([x, y, x + c - 1, y + c - 1], fill=(255, int(rough * 255), int(metal * 255)))
    return base, glow, mr


def write_atlas():
    out = os.path.join(TEX, "atlas")
    os.makedirs(out, exist_ok=True)
    for cured, prefix in ((False, "palette"), (True, "palette_cured")):
        base, glow, mr = atlas(cured)
        td.save_png(base, os.path.join(out, prefix + "_base.png"))
        td.save_png(glow, os.path.join(out, prefix + "_glow.png"))
        td.save_png(mr, os.path.join(out, prefix + "_mr.png"))


# --- tiling surfaces: each recipe returns (rgb array, height field, glow rgb array or None) ---------------------

def hq_floor(seed):
    seams = td.grid_seams(SIZE, 4, 2.0)
    n = td.value_noise(SIZE, 4, seed)
    shade = 0.55 + 0.25 * n + td.grain(SIZE, seed + 1, 0.05) - 0.45 * seams
    rgb = td.colorize(shade, (40, 52, 66), (150, 168, 186))
    height = 1 - seams * 0.8 + n * 0.05
    return rgb, height, None


def hq_wall(seed):
    panels = td.grid_seams(SIZE, 2, 2.5)
    band = td.rect_mask(SIZE, -1, 150, SIZE + 1, 172)
    vents = td.rect_mask(SIZE, 40, 196, 88, 236) * ((np.mgrid[0:SIZE, 0:SIZE][0] % 6) < 3)
    bolts = td.dots(SIZE, 64, 3, phase=(8, 8))
    n = td.value_noise(SIZE, 3, seed)
    shade = 0.75 + 0.12 * n + td.grain(SIZE, seed, 0.03) - 0.5 * panels - 0.35 * vents
    rgb = td.colorize(shade, (70, 78, 92), (214, 220, 228))
    rgb = rgb * (1 - band[..., None]) + band[..., None] * np.array([46, 110, 200], np.float32)
    height = 0.6 - panels * 0.5 + band * 0.2 - vents * 0.4 + bolts * 0.3
    return rgb, height, None


def hub_floor(seed):
    seams = td.grid_seams(SIZE, 4, 3.0, offset_rows=True)
    n = td.value_noise(SIZE, 8, seed, octaves=4)
    blot = td.value_noise(SIZE, 4, seed + 5)
    shade = 0.5 + 0.35 * n - 0.5 * seams + td.grain(SIZE, seed, 0.08)
    rgb = td.colorize(shade, (86, 70, 56), (206, 184, 150)) * (0.9 + 0.2 * blot[..., None])
    height = 1 - seams + n * 0.25
    return rgb, height, None


def hub_wall(seed):
    seams = td.grid_seams(SIZE, 4, 2.5, offset_rows=True)
    n = td.value_noise(SIZE, 6, seed, octaves=4)
    shade = 0.6 + 0.3 * n - 0.55 * seams + td.grain(SIZE, seed, 0.06)
    rgb = td.colorize(shade, (96, 80, 66), (224, 204, 170))
    height = 1 - seams + n * 0.3
    return rgb, height, None


def yard_floor(seed):
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float32)
    # Diamond plate: raised lozenges on a 16-pixel lattice, alternating their slant.
    u, v = x % 16 - 8, y % 16 - 8
    flip = ((np.floor(x / 16) + np.floor(y / 16)) % 2) * 2 - 1
    a = (u + flip * v) / 1.414
    b = (u - flip * v) / 1.414
    lozenge = np.clip(1 - (np.abs(a) / 6 + np.abs(b) / 1.6), 0, 1)
    rust = np.clip((td.value_noise(SIZE, 4, seed, 4) - 0.5) * 3, 0, 1)
    seams = td.grid_seams(SIZE, 1, 2.0)
    shade = 0.55 + 0.3 * lozenge + td.grain(SIZE, seed, 0.06) - 0.5 * seams
    steel = td.colorize(shade, (54, 58, 62), (150, 156, 160))
    rustc = td.colorize(shade, (70, 36, 20), (150, 82, 44))
    rgb = steel * (1 - rust[..., None]) + rustc * rust[..., None]
    height = 0.3 + lozenge * 0.6 - seams * 0.5 + rust * 0.1
    return rgb, height, None


def yard_wall(seed):
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float32)
    ribs = 0.5 + 0.5 * np.cos(x / SIZE * 2 * np.pi * 16)
    streak = td.value_noise(SIZE, 8, seed, 2)
    streak = np.clip((np.repeat(streak[:1, :], SIZE, axis=0) - 0.55) * 4, 0, 1) * (y / SIZE)
    rust = np.clip((td.value_noise(SIZE, 4, seed + 2, 4) - 0.55) * 3, 0, 1)
    shade = 0.45 + 0.4 * ribs + td.grain(SIZE, seed, 0.04)
    paint = td.colorize(shade, (38, 60, 48), (96, 140, 110))
    rustc = td.colorize(shade, (74, 38, 22), (160, 86, 44))
    k = np.clip(rust + streak, 0, 1)[..., None]
    rgb = paint * (1 - k) + rustc * k
    return rgb, ribs * 0.8 + rust * 0.1, None


def cold_floor(seed):
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float32)
    bars = ((x % 16) < 4) | ((y % 32) < 3)
    frost = td.value_noise(SIZE, 6, seed, 4)
    frost = np.clip((frost - 0.35) * 2.2, 0, 1)
    shade = np.where(bars, 0.8, 0.25) + td.grain(SIZE, seed, 0.05)
    metal = td.colorize(shade, (30, 40, 52), (150, 170, 190))
    ice = np.array([222, 238, 248], np.float32)
    rgb = metal * (1 - frost[..., None] * 0.75) + ice * frost[..., None] * 0.75
    height = np.where(bars, 1.0, 0.1) * (1 - frost * 0.5) + frost * 0.5
    return rgb, height, None


def cold_wall(seed):
    panels = td.grid_seams(SIZE, 2, 3.0)
    ridges = td.grid_seams(SIZE, 8, 1.2) * 0.5
    frost = np.clip((td.value_noise(SIZE, 5, seed, 4) - 0.45) * 2, 0, 1)
    y = np.mgrid[0:SIZE, 0:SIZE][0].astype(np.float32) / SIZE
    frost = np.clip(frost + (y - 0.7) * 2, 0, 1)
    shade = 0.85 - 0.5 * panels - 0.2 * ridges + td.grain(SIZE, seed, 0.03)
    rgb = td.colorize(shade, (96, 120, 140), (226, 234, 240))
    rgb = rgb * (1 - frost[..., None] * 0.5) + np.array([240, 248, 255], np.float32) * frost[..., None] * 0.5
    height = 0.7 - panels * 0.6 - ridges * 0.3 + frost * 0.2
    return rgb, height, None


def reactor_floor(seed):
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float32)
    # Hexagonal tiles: distance to the nearest centre of two offset lattices.
    # Rows are a little taller than a regular hexagon's so the pattern tiles in 256 pixels; each
    # centre is visited once, with distances wrapped, so the texture repeats without a seam.
    s = SIZE / 4
    h = SIZE / 4
    best = np.full((SIZE, SIZE), 1e9, np.float32)
    second = np.full((SIZE, SIZE), 1e9, np.float32)
    for ox, oy in ((0, 0), (s / 2, h)):
        for gx in range(4):
            for gy in range(2):
                cx, cy = ox + gx * s, oy + gy * 2 * h
                dx = (x - cx + SIZE / 2) % SIZE - SIZE / 2
                dy = (y - cy + SIZE / 2) % SIZE - SIZE / 2
                d = np.sqrt(dx * dx + dy * dy)
                second = np.where(d < best, best, np.minimum(second, d))
                best = np.minimum(best, d)
    edge = np.clip(1 - (second - best) / 4, 0, 1)
    n = td.value_noise(SIZE, 4, seed)
    shade = 0.35 + 0.25 * n - 0.3 * edge + td.grain(SIZE, seed, 0.04)
    rgb = td.colorize(shade, (18, 22, 28), (80, 92, 104))
    glow = edge[..., None] * np.array([40, 240, 190], np.float32)
    rgb = rgb + glow * 0.6
    return rgb, 1 - edge * 0.7 + n * 0.1, glow


def reactor_wall(seed):
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float32)
    panels = td.grid_seams(SIZE, 2, 2.0)
    pipes = np.zeros((SIZE, SIZE), np.float32)
    for cx in (40, 60, 196):
        pipes = np.maximum(pipes, np.sqrt(np.clip(1 - ((x - cx) / 8) ** 2, 0, 1)))
    strip = td.rect_mask(SIZE, 100, -1, 156, 10) + td.rect_mask(SIZE, 100, 246, 156, SIZE + 1)
    strip = np.clip(strip + td.rect_mask(SIZE, 120, 0, 136, SIZE), 0, 1)
    n = td.value_noise(SIZE, 4, seed)
    shade = 0.4 + 0.2 * n - 0.35 * panels + pipes * 0.35 + td.grain(SIZE, seed, 0.04)
    rgb = td.colorize(shade, (20, 22, 30), (110, 112, 128))
    pipe_col = td.colorize(0.3 + pipes * 0.7, (60, 30, 16), (200, 120, 60))
    rgb = rgb * (1 - (pipes > 0)[..., None]) + pipe_col * (pipes > 0)[..., None]
    glow = strip[..., None] * np.array([255, 110, 40], np.float32)
    rgb = rgb * (1 - strip[..., None]) + glow * strip[..., None]
    height = 0.5 - panels * 0.4 + pipes * 0.5 + strip * 0.1
    return rgb, height, glow


SURFACES = {
    "hq": (hq_floor, hq_wall),
    "hub": (hub_floor, hub_wall),
    "yard": (yard_floor, yard_wall),
    "cold": (cold_floor, cold_wall),
    "reactor": (reactor_floor, reactor_wall),
}


def write_surfaces():
    out = os.path.join(TEX, "env")
    os.makedirs(out, exist_ok=True)
    for seed, (theme, recipes) in enumerate(sorted(SURFACES.items())):
        for kind, recipe in zip(("floor", "wall"), recipes):
            rgb, height, glow = recipe(101 + seed * 17 + (kind == "wall"))
            stem = os.path.join(out, f"{theme}_{kind}")
            td.save_png(td.to_image(rgb), stem + ".png")
            td.save_png(td.normal_map(height, 2.5), stem + "_n.png")
            if glow is not None:
                td.save_png(td.to_image(glow), stem + "_glow.png")


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "all"
    if what in ("atlas", "all"):
        write_atlas()
    if what in ("surfaces", "all"):
        write_surfaces()


if __name__ == "__main__":
    main()
