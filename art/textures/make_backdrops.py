#!/usr/bin/python3
"""Paints the full-screen backdrops (content/textures/backdrops/): the main menu's dusk over the
station with the great iron flower that names the game, and the credits' night sky with the hub's
three open portals. Seeded, so a rebuild gives the same pictures."""
import math
import os
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "textures", "backdrops")
W, H = 1024, 576


def sky(top, mid, bottom, horizon=0.62):
    y = np.linspace(0, 1, H)[:, None, None]
    top, mid, bottom = (np.array(c, np.float32) for c in (top, mid, bottom))
    a = np.clip(y / horizon, 0, 1)
    b = np.clip((y - horizon) / (1 - horizon), 0, 1)
    col = np.where(y < horizon, top + (mid - top) * a ** 1.5, mid + (bottom - mid) * b)
    return np.repeat(col, W, axis=1)


def stars(img, rnd, count, max_y):
    d = ImageDraw.Draw(img)
    for _ in range(count):
        x, y = rnd.uniform(0, W), rnd.uniform(0, max_y) ** 1.0
        b = int(rnd.uniform(120, 255) * (1 - y / max_y) ** 0.5)
        r = rnd.choice((0.6, 0.8, 1.2))
        d.ellipse([x - r, y - r, x + r, y + r], fill=(b, b, min(255, b + 20)))


def skyline(d, rnd, base, height, colour, lit, density=1.0):
    x = -10
    while x < W + 10:
        w = rnd.uniform(24, 70)
        h = rnd.uniform(0.3, 1.0) * height
        d.rectangle([x, base - h, x + w, H], fill=colour)
        if rnd.random() < 0.35:
            d.rectangle([x + w * 0.4, base - h - rnd.uniform(10, 40), x + w * 0.5, base - h], fill=colour)
        for wy in np.arange(base - h + 6, base - 4, 9):
            for wx in np.arange(x + 4, x + w - 4, 8):
                if rnd.random() < 0.12 * density:
                    d.rectangle([wx, wy, wx + 3, wy + 4], fill=lit)
        x += w + rnd.uniform(0, 8)


def glow(img, centre, radius, colour, strength=1.0):
    layer = Image.new("RGB", img.size)
    d = ImageDraw.Draw(layer)
    cx, cy = centre
    for k in range(12, 0, -1):
        r = radius * k / 12
        c = tuple(int(v * strength * (1 - k / 13) ** 2) for v in colour)
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=c)
    layer = layer.filter(ImageFilter.GaussianBlur(radius / 6))
    return Image.fromarray(np.clip(np.asarray(img, np.int32) + np.asarray(layer, np.int32), 0, 255).astype(np.uint8))


def iron_flower(d, cx, base, size, colour, edge):
    # A tower crowned by metal petals: the game's emblem standing over the station.
    d.polygon([(cx - size * 0.08, base), (cx + size * 0.08, base), (cx + size * 0.03, base - size * 0.9),
               (cx - size * 0.03, base - size * 0.9)], fill=colour)
    top = base - size * 0.95
    for k in range(7):
        a = math.radians(-90 + (k - 3) * 26)
        tip = (cx + math.cos(a) * size * 0.55, top + math.sin(a) * size * 0.55)
        left = (cx + math.cos(a - 0.22) * size * 0.25, top + math.sin(a - 0.22) * size * 0.25)
        right = (cx + math.cos(a + 0.22) * size * 0.25, top + math.sin(a + 0.22) * size * 0.25)
        d.polygon([(cx, top + size * 0.05), left, tip, right], fill=colour, outline=edge)
    d.ellipse([cx - size * 0.07, top - size * 0.07, cx + size * 0.07, top + size * 0.07], fill=(255, 190, 120))


def menu():
    rnd = random.Random(11)
    img = Image.fromarray(sky((10, 18, 40), (200, 96, 60), (30, 20, 30)).astype(np.uint8))
    stars(img, rnd, 160, H * 0.35)
    img = glow(img, (W * 0.7, H * 0.58), 220, (255, 140, 70), 0.8)
    d = ImageDraw.Draw(img)
    skyline(d, rnd, H * 0.7, 120, (46, 30, 48), (255, 200, 120), 0.6)
    iron_flower(d, W * 0.7, H * 0.72, 240, (24, 16, 28), (120, 70, 60))
    img = glow(img, (W * 0.7, H * 0.72 - 240 * 0.95), 50, (255, 170, 90), 0.9)
    d = ImageDraw.Draw(img)
    skyline(d, rnd, H * 0.82, 90, (18, 12, 22), (80, 220, 255), 1.2)
    d.rectangle([0, H * 0.88, W, H], fill=(12, 8, 14))
    for k in range(40):
        x = rnd.uniform(0, W)
        d.line([(x, H * 0.88), (x + rnd.uniform(-40, 40), H)], fill=(26, 18, 30))
    return img


def portal(img, cx, cy, r):
    """An open portal's membrane: bright at the rim, deep in the middle (the credits read over it),
    with the swirl's arms."""
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    dx, dy = xx - cx, yy - cy
    dist = np.sqrt(dx * dx + dy * dy) / r
    angle = np.arctan2(dy, dx)
    swirl = 0.5 + 0.5 * np.sin(angle * 3 + dist * 7)
    rim = np.clip(dist, 0, 1) ** 2.5
    shade = (0.25 + 0.55 * rim + 0.2 * swirl * dist)[..., None]
    col = np.array((150, 100, 255), np.float32) * shade
    inside = (dist <= 1)[..., None]
    out = np.where(inside, col, np.asarray(img, np.float32))
    return Image.fromarray(np.clip(out, 0, 255).astype(np.uint8))


def credits():
    rnd = random.Random(23)
    img = Image.fromarray(sky((4, 8, 22), (20, 40, 70), (10, 14, 24), 0.7).astype(np.uint8))
    stars(img, rnd, 420, H * 0.7)
    # Aurora: a few soft green-violet ribbons.
    layer = Image.new("RGB", img.size)
    d = ImageDraw.Draw(layer)
    for band, col in ((0.18, (40, 200, 140)), (0.26, (120, 80, 220)), (0.32, (40, 160, 200))):
        pts = [(x, H * band + math.sin(x / 90 + band * 20) * 30 + math.sin(x / 37) * 8) for x in range(0, W + 8, 8)]
        for k in range(18):
            d.line([(x, y + k * 3) for x, y in pts], fill=tuple(int(c * (1 - k / 18) * 0.5) for c in col), width=3)
    layer = layer.filter(ImageFilter.GaussianBlur(6))
    img = Image.fromarray(np.clip(np.asarray(img, np.int32) + np.asarray(layer, np.int32), 0, 255).astype(np.uint8))
    for k, x in enumerate((0.25, 0.5, 0.75)):
        img = glow(img, (W * x, H * 0.66), 90, (150, 90, 255), 0.9)
    d = ImageDraw.Draw(img)
    d.rectangle([0, H * 0.78, W, H], fill=(14, 12, 24))
    for x in (0.25, 0.5, 0.75):
        cx, cy, r = W * x, H * 0.66, 62
        img = portal(img, cx, cy, r)
        d = ImageDraw.Draw(img)
        d.ellipse([cx - r - 12, cy - r - 12, cx + r + 12, cy + r + 12], outline=(40, 34, 60), width=14)
        d.ellipse([cx - r - 5, cy - r - 5, cx + r + 5, cy + r + 5], outline=(110, 190, 240), width=2)
        d.rectangle([cx - 90, H * 0.77, cx + 90, H * 0.8], fill=(40, 34, 60))
    # The hovercraft gliding home across the foreground.
    hx, hy = W * 0.16, H * 0.88
    d.polygon([(hx - 70, hy), (hx + 80, hy), (hx + 60, hy - 22), (hx - 50, hy - 22)], fill=(30, 20, 30))
    d.polygon([(hx - 20, hy - 22), (hx + 30, hy - 22), (hx + 18, hy - 42), (hx - 12, hy - 42)], fill=(30, 20, 30))
    d.ellipse([hx - 60, hy - 4, hx + 70, hy + 10], fill=(255, 150, 60))
    return glow(img, (hx + 5, hy + 4), 50, (255, 130, 50), 0.6)


def main():
    os.makedirs(OUT, exist_ok=True)
    menu().save(os.path.join(OUT, "menu.jpg"), quality=88, optimize=True)
    credits().save(os.path.join(OUT, "credits.jpg"), quality=88, optimize=True)


if __name__ == "__main__":
    main()
