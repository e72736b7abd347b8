#!/usr/bin/python3
"""Draws the start-up screens: the studio mark of the "Logo" scene, the game's title (with the iron
flower for the splash, the wordmark alone for the title screen) and the intro clip of the
"OmbrikSplash" scene, in the style of the menu backdrop: flat shapes at dusk, the great iron
flower over the station, warm light. The clip's frames are drawn here and encoded with ffmpeg
(Debian's), H.264 in MP4, four seconds at 30 frames a second; its description beside it gives the
frame count the game counts on when no decoder runs (headless).

    art/startup/make_startup.py            everything
    art/startup/make_startup.py pictures   the three pictures only
    art/startup/make_startup.py video      the clip only

Seeded, so a rebuild gives the same pictures and frames."""
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEXTURES = os.path.join(ROOT, "content", "textures", "startup")
VIDEO = os.path.join(ROOT, "content", "video")
TITLE_FONT = os.path.join(ROOT, "content", "fonts", "BebasNeue-Bold.otf")
S = 3  # pictures are drawn this much larger and scaled down, for smooth edges

# The menu backdrop's palette.
NIGHT = (18, 16, 40)
DUSK = (200, 96, 52)
EMBER = (255, 150, 40)
SUN = (255, 236, 150)
STEEL_LIGHT = (226, 234, 242)
STEEL_DARK = (86, 94, 116)
IRON = (42, 34, 58)
RIM = (240, 150, 80)
TEAL = (80, 240, 220)
HOSTILE = (255, 60, 48)
WHITE = (236, 242, 248)

CLIP_W, CLIP_H, FPS, SECONDS = 1280, 720, 30, 4.0
FRAMES = int(FPS * SECONDS)


def font(size):
    return ImageFont.truetype(TITLE_FONT, size)


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c0, c1, t):
    return tuple(int(round(lerp(x, y, t))) for x, y in zip(c0, c1))


def ease(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def span(t, t0, t1):
    """0 before t0, 1 after t1, eased between."""
    return ease((t - t0) / (t1 - t0))


def spaced_text(draw, centre_x, top, text, fnt, fill, spacing, stroke=0, stroke_fill=None):
    """A line of capitals with extra room between letters, centred on centre_x."""
    widths = [draw.textlength(ch, font=fnt) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x = centre_x - total / 2
    for ch, w in zip(text, widths):
        draw.text((x, top), ch, font=fnt, fill=fill, stroke_width=stroke, stroke_fill=stroke_fill)
        x += w + spacing
    return total


def glow(layer, radius, strength=1.0):
    """The layer blurred and brightened, for light that spills over its edges."""
    g = layer.filter(ImageFilter.GaussianBlur(radius))
    if strength != 1.0:
        a = np.asarray(g).astype(np.float32)
        a[..., 3] = np.clip(a[..., 3] * strength, 0, 255)
        g = Image.fromarray(a.astype(np.uint8), "RGBA")
    return g


# ---- the iron flower ----------------------------------------------------------------------

def petals(draw, cx, cy, length, openness, scale=1.0, rim=RIM, body=IRON):
    """Eight angular petals fanning upwards from (cx, cy): a closed bud at openness 0, the open
    flower of the backdrop at 1."""
    count = 8
    for i in range(count):
        k = i - (count - 1) / 2
        angle = math.radians(90 + k * lerp(3.0, 21.0, openness))
        reach = length * lerp(0.72, 1.0 - 0.12 * abs(k) / 3.5, openness)
        width = length * lerp(0.10, 0.17, openness)
        tip = (cx + math.cos(angle) * reach, cy - math.sin(angle) * reach)
        side = (math.cos(angle + math.pi / 2), -math.sin(angle + math.pi / 2))
        mid = (cx + math.cos(angle) * reach * 0.42, cy - math.sin(angle) * reach * 0.42)
        left = (mid[0] + side[0] * width, mid[1] + side[1] * width)
        right = (mid[0] - side[0] * width, mid[1] - side[1] * width)
        poly = [(cx, cy), left, tip, right]
        draw.polygon(poly, fill=body, outline=rim, width=max(1, int(3 * scale)))
        # A ridge down the petal's middle catches the light.
        draw.line([(cx, cy), tip], fill=mix(body, rim, 0.45), width=max(1, int(2 * scale)))


def flower_emblem(size):
    """The open iron flower with its lit core, on transparency, `size` pixels square."""
    big = size * S
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    light = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    cx, cy = big / 2, big * 0.72
    ld = ImageDraw.Draw(light)
    ld.ellipse([cx - big * 0.16, cy - big * 0.16, cx + big * 0.16, cy + big * 0.16], fill=EMBER + (150,))
    img = Image.alpha_composite(img, glow(light, big * 0.05))
    d = ImageDraw.Draw(img)
    petals(d, cx, cy, big * 0.64, 1.0, scale=S)
    r = big * 0.075
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=SUN, outline=WHITE, width=S * 2)
    return img.resize((size, size), Image.LANCZOS)


# ---- the pictures -------------------------------------------------------------------------

def wordmark(width, height, letter_size):
    """"IRONBLOOM" in the title face: steel above, warm iron below, a dark outline and an ember glow."""
    w, h = width * S, height * S
    fnt = font(letter_size * S)
    spacing = letter_size * S * 0.06
    mask = Image.new("L", (w, h), 0)
    md = ImageDraw.Draw(mask)
    top = (h - letter_size * S * 0.92) / 2
    spaced_text(md, w / 2, top, "IRONBLOOM", fnt, 255, spacing)
    outline = Image.new("L", (w, h), 0)
    spaced_text(ImageDraw.Draw(outline), w / 2, top, "IRONBLOOM", fnt, 255, spacing, stroke=int(S * letter_size * 0.035), stroke_fill=255)

    y = np.linspace(0, 1, h, dtype=np.float32)[:, None]
    band = np.clip((y - top / h) / (letter_size * S * 0.92 / h), 0, 1)
    steel, warm = np.array(STEEL_LIGHT, np.float32), np.array((246, 168, 92), np.float32)
    fill = steel[None, None, :] * (1 - band[..., None]) + warm[None, None, :] * band[..., None]
    fill = np.repeat(fill, w, axis=1)
    # A bright seam across the letters, as on polished metal.
    seam = np.exp(-((band - 0.46) ** 2) / 0.0015)[..., None] * 40.0
    fill = np.clip(fill + seam, 0, 255)

    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    halo = Image.new("RGBA", (w, h), EMBER + (0,))
    halo.putalpha(outline.point(lambda v: v * 0.55))
    out = Image.alpha_composite(out, glow(halo, letter_size * S * 0.12))
    edge = Image.new("RGBA", (w, h), (26, 16, 32, 255))
    edge.putalpha(outline)
    out = Image.alpha_composite(out, edge)
    letters = Image.fromarray(np.dstack([fill.astype(np.uint8), np.asarray(mask)]), "RGBA")
    out = Image.alpha_composite(out, letters)
    return out.resize((width, height), Image.LANCZOS)


def studio_mark():
    """The studio's mark: two peaks mirrored in a still mountain lake, inside a ring, over
    "TARN" and "STUDIO" in spaced capitals."""
    W, H = 1024, 576
    w, h = W * S, H * S
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    cx, cy, r = w / 2, h * 0.36, h * 0.25

    disc = Image.new("L", (w, h), 0)
    ImageDraw.Draw(disc).ellipse([cx - r, cy - r, cx + r, cy + r], fill=255)
    scene = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    sd = ImageDraw.Draw(scene)
    # Sky above the water line, the lake below it.
    sd.rectangle([cx - r, cy - r, cx + r, cy], fill=(34, 44, 78, 255))
    sd.rectangle([cx - r, cy, cx + r, cy + r], fill=(20, 28, 54, 255))
    sd.ellipse([cx + r * 0.34, cy - r * 0.72, cx + r * 0.50, cy - r * 0.56], fill=SUN + (255,))
    peaks = [(-0.95, 0.0), (-0.35, -0.62), (-0.05, -0.25), (0.25, -0.78), (0.95, 0.0)]
    sd.polygon([(cx + x * r, cy + y * r) for x, y in peaks], fill=(196, 210, 232, 255))
    snow = [(-0.48, -0.45), (-0.35, -0.62), (-0.22, -0.45), (-0.28, -0.40), (-0.35, -0.47), (-0.42, -0.40)]
    sd.polygon([(cx + x * r, cy + y * r) for x, y in snow], fill=WHITE + (255,))
    snow2 = [(0.10, -0.58), (0.25, -0.78), (0.40, -0.58), (0.32, -0.52), (0.25, -0.60), (0.18, -0.52)]
    sd.polygon([(cx + x * r, cy + y * r) for x, y in snow2], fill=WHITE + (255,))
    # The reflection: the same peaks upside down, darker, broken by ripples.
    sd.polygon([(cx + x * r, cy - y * r * 0.8) for x, y in peaks], fill=(92, 110, 150, 255))
    for i in range(6):
        yy = cy + r * (0.10 + i * 0.13)
        sd.rectangle([cx - r, yy, cx + r, yy + r * 0.035], fill=(20, 28, 54, 255))
    scene.putalpha(Image.composite(scene.getchannel("A"), Image.new("L", (w, h), 0), disc))
    img = Image.alpha_composite(img, scene)
    d = ImageDraw.Draw(img)
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=WHITE + (255,), width=int(S * 7))
    d.ellipse([cx - r * 1.09, cy - r * 1.09, cx + r * 1.09, cy + r * 1.09], outline=(120, 150, 200, 255), width=int(S * 2))

    spaced_text(d, cx, cy + r * 1.22, "TARN", font(int(h * 0.17)), WHITE + (255,), h * 0.035)
    spaced_text(d, cx, cy + r * 1.22 + h * 0.175, "STUDIO", font(int(h * 0.055)), (150, 176, 220, 255), h * 0.03)
    return img.resize((W, H), Image.LANCZOS)


def title_splash():
    """The game's title for its splash: the iron flower above the wordmark."""
    W, H = 1200, 640
    img = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    emblem = flower_emblem(320)
    img.alpha_composite(emblem, ((W - 320) // 2, 0))
    word = wordmark(1160, 340, 220)
    img.alpha_composite(word, (20, 270))
    return img


def save(img, name):
    os.makedirs(TEXTURES, exist_ok=True)
    path = os.path.join(TEXTURES, name)
    img.save(path, optimize=True)
    print("wrote", os.path.relpath(path, ROOT))


def pictures():
    save(studio_mark(), "studio_mark.png")
    save(title_splash(), "ironbloom_title.png")
    save(wordmark(1100, 320, 210), "ironbloom_wordmark.png")


# ---- the intro clip -----------------------------------------------------------------------

class Clip:
    """What stays the same from frame to frame: the sky's colours, the skyline, the embers."""

    def __init__(self):
        rnd = random.Random(4107)
        self.rnd = rnd
        y = np.linspace(0, 1, CLIP_H, dtype=np.float32)[:, None, None]
        self.sky_y = y
        self.skyline = Image.new("RGBA", (CLIP_W, CLIP_H), (0, 0, 0, 0))
        d = ImageDraw.Draw(self.skyline)
        base = CLIP_H * 0.86
        x = -10
        while x < CLIP_W + 10:
            bw = rnd.uniform(40, 110)
            bh = rnd.uniform(0.10, 0.34) * CLIP_H
            d.rectangle([x, base - bh, x + bw, CLIP_H], fill=(30, 22, 44, 255))
            for wy in range(int(base - bh + 12), int(base - 8), 18):
                for wx in range(int(x + 8), int(x + bw - 8), 16):
                    if rnd.random() < 0.22:
                        lit = (255, 210, 120, 255) if rnd.random() < 0.7 else (110, 230, 255, 255)
                        d.rectangle([wx, wy, wx + 5, wy + 7], fill=lit)
            x += bw + rnd.uniform(2, 14)
        d.rectangle([0, base, CLIP_W, CLIP_H], fill=(16, 12, 26, 255))
        self.stars = [(rnd.uniform(0, CLIP_W), rnd.uniform(0, CLIP_H * 0.55), rnd.uniform(0.6, 1.6), rnd.uniform(0, 6.28)) for _ in range(140)]
        self.embers = [(rnd.uniform(0, CLIP_W), rnd.uniform(0, CLIP_H), rnd.uniform(18, 60), rnd.uniform(1.0, 2.6)) for _ in range(70)]

    def sky(self, t):
        dawn = span(t, 0.8, 3.2)
        top = np.array(mix(NIGHT, (40, 26, 64), dawn), np.float32)
        mid = np.array(mix((40, 24, 56), DUSK, dawn), np.float32)
        y = self.sky_y
        col = top + (mid - top) * np.clip(y / 0.8, 0, 1) ** 1.6
        return Image.fromarray(np.repeat(col, CLIP_W, axis=1).astype(np.uint8), "RGB").convert("RGBA")

    def frame(self, i):
        t = i / FPS
        img = self.sky(t)
        d = ImageDraw.Draw(img)
        for sx, sy, sr, ph in self.stars:
            b = int(150 + 100 * math.sin(ph + t * 3.0)) * (1 - span(t, 2.0, 3.4) * 0.6)
            d.ellipse([sx - sr, sy - sr, sx + sr, sy + sr], fill=(int(b), int(b), min(255, int(b) + 20)))

        cx, cy = CLIP_W * 0.5, CLIP_H * 0.40
        rise = (1 - span(t, 0.0, 1.2)) * 40
        cy += rise
        light = Image.new("RGBA", (CLIP_W, CLIP_H), (0, 0, 0, 0))
        ld = ImageDraw.Draw(light)

        cure = span(t, 1.35, 1.75)
        bloom = span(t, 1.6, 3.0)
        # The tower under the flower.
        tower = [(cx - 14, cy + 10), (cx + 14, cy + 10), (cx + 40, CLIP_H * 0.86), (cx - 40, CLIP_H * 0.86)]
        d.polygon(tower, fill=(36, 26, 50))
        for k in range(6):
            yy = lerp(cy + 40, CLIP_H * 0.84, k / 6)
            d.line([(cx - 10 - k * 4, yy), (cx + 10 + k * 4, yy)], fill=(70, 50, 80), width=2)

        # The eye: hostile red, pulsing, until the laser cures it; then the flower's warm core.
        pulse = 0.5 + 0.5 * math.sin(t * 9.0)
        eye = mix(HOSTILE, TEAL, cure)
        eye = mix(eye, SUN, span(t, 1.9, 2.6))
        halo = 46 + 24 * pulse * (1 - cure) + 110 * bloom
        for ring in range(8):  # brighter towards the middle
            rr = halo * (1 - ring / 8)
            ld.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=eye + (int((26 + 14 * bloom) * (ring + 1) / 2),))

        if 1.15 < t < 1.95:
            beam = span(t, 1.15, 1.35) * (1 - span(t, 1.7, 1.95))
            start = (CLIP_W * 0.05, CLIP_H * 0.95)
            ld.line([start, (cx, cy)], fill=TEAL + (int(255 * beam),), width=34)
            d.line([start, (cx, cy)], fill=(220, 255, 250), width=max(1, int(8 * beam)))
        if 1.35 < t < 2.4:
            ring = span(t, 1.35, 2.4)
            rr = 30 + ring * 520
            ld.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], outline=TEAL + (int(200 * (1 - ring)),), width=int(10 + 20 * (1 - ring)))

        img = Image.alpha_composite(img, glow(light, 28))
        d = ImageDraw.Draw(img)
        petals(d, cx, cy, 150 + 40 * bloom, bloom, scale=1.0, rim=mix((150, 60, 60), RIM, cure))
        r = 16 + 6 * bloom
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=eye, outline=WHITE, width=2)

        # Embers drift up through the whole clip.
        for ex, ey, speed, size in self.embers:
            y = (ey - t * speed * 3.0) % CLIP_H
            x = ex + math.sin(t * 1.5 + ey) * 8
            a = int(200 * (0.4 + 0.6 * bloom))
            d.ellipse([x - size, y - size, x + size, y + size], fill=mix((120, 60, 40), EMBER, bloom) + (a,))

        img = Image.alpha_composite(img, self.skyline)

        words = span(t, 2.5, 3.2)
        if words > 0:
            word = self.word.copy()
            word.putalpha(word.getchannel("A").point(lambda v: int(v * words)))
            img.alpha_composite(word, ((CLIP_W - word.width) // 2, int(CLIP_H * 0.60 + (1 - words) * 20)))

        # Down to black for the hand-over to the title screen, which comes up from black.
        dark = span(t, 0.0, 0.35) * (1 - span(t, 3.45, 3.9))
        black = Image.new("RGBA", img.size, (0, 0, 0, int(255 * (1 - dark))))
        return Image.alpha_composite(img, black).convert("RGB")


def video():
    encoder = shutil.which("ffmpeg")
    if not encoder:
        sys.exit("ffmpeg is needed for the clip (Debian: apt-get install ffmpeg)")
    clip = Clip()
    clip.word = wordmark(760, 230, 150)
    os.makedirs(VIDEO, exist_ok=True)
    out = os.path.join(VIDEO, "intro.mp4")
    with tempfile.TemporaryDirectory(prefix="ironbloom-intro-") as frames:
        for i in range(FRAMES):
            clip.frame(i).save(os.path.join(frames, "f%03d.png" % i))
        subprocess.run([encoder, "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(FPS),
                        "-i", os.path.join(frames, "f%03d.png"), "-c:v", "libx264", "-preset", "slow", "-crf", "23",
                        "-pix_fmt", "yuv420p", "-g", str(FPS), "-movflags", "+faststart", "-an", out], check=True)
    description = {"file": "video/intro.mp4", "frameRate": FPS, "frameCount": FRAMES, "width": CLIP_W, "height": CLIP_H}
    with open(os.path.join(VIDEO, "intro.json"), "w") as f:
        json.dump(description, f, indent=2)
        f.write("\n")
    print("wrote", os.path.relpath(out, ROOT), "(%d KB)" % (os.path.getsize(out) // 1024))
    print("wrote", os.path.relpath(os.path.join(VIDEO, "intro.json"), ROOT))


if __name__ == "__main__":
    what = sys.argv[1:] or ["pictures", "video"]
    for w in what:
        if w == "pictures":
            pictures()
        elif w == "video":
            video()
        else:
            sys.exit("make_startup.py: unknown part %r (pictures, video)" % w)
