#!/usr/bin/python3
"""Draws the UI skin into content/textures/ui/: panels, buttons in their four states, sliders,
toggles, tab bars, icons and the button prompts of each device family, in one style: chamfered
dark-navy plates with a cyan rim, orange for what is selected. Everything is drawn four times
larger and scaled down, so edges are smooth. Panels and buttons are nine-slice friendly: their
corners fit in a 24-pixel border."""
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "textures", "ui")
S = 4  # supersampling

NAVY = (16, 26, 44, 232)
NAVY_LIGHT = (30, 48, 78, 240)
CYAN = (80, 220, 255, 255)
ORANGE = (255, 150, 40, 255)
WHITE = (236, 242, 248, 255)
GREY = (110, 118, 130, 255)
DARK = (10, 14, 22, 255)

BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def canvas(w, h):
    return Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))


def finish(img, name, glow=None):
    w, h = img.width // S, img.height // S
    small = img.resize((w, h), Image.LANCZOS)
    if glow:
        halo = small.split()[3].filter(ImageFilter.GaussianBlur(3))
        layer = Image.new("RGBA", small.size, glow[:3] + (0,))
        layer.putalpha(halo.point(lambda a: int(a * 0.5)))
        small = Image.alpha_composite(layer, small)
    path = os.path.join(OUT, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    small.save(path, optimize=True)


def chamfer(w, h, c, inset=0):
    i = inset
    return [(c + i, i), (w - c - i, i), (w - i, c + i), (w - i, h - c - i), (w - c - i, h - i), (c + i, h - i), (i, h - c - i),
            (i, c + i)]


def plate(w, h, fill, rim, rim_width=2, corner=12, stripe=None):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    W, H, C = w * S, h * S, corner * S
    d.polygon(chamfer(W, H, C), fill=rim)
    d.polygon(chamfer(W, H, C, rim_width * S), fill=fill)
    # A faint lighter band on the upper half keeps big plates from looking flat.
    band = Image.new("RGBA", img.size, (255, 255, 255, 0))
    bd = ImageDraw.Draw(band)
    bd.polygon(chamfer(W, H, C, rim_width * S), fill=(255, 255, 255, 14))
    bd.rectangle([0, H // 2, W, H], fill=(0, 0, 0, 0))
    img = Image.alpha_composite(img, band)
    if stripe:
        d = ImageDraw.Draw(img)
        d.rectangle([C + 4 * S, H - rim_width * S - 3 * S, W - C - 4 * S, H - rim_width * S - 1 * S], fill=stripe)
    return img


def panels():
    finish(plate(128, 128, NAVY, CYAN, 2, 16), "panel")
    finish(plate(128, 128, (8, 12, 20, 245), (50, 70, 100, 255), 2, 16), "panel_dark")
    finish(plate(128, 64, NAVY_LIGHT, ORANGE, 2, 12), "panel_header")
    finish(plate(128, 128, (20, 30, 50, 200), (80, 220, 255, 120), 1, 10), "panel_inset")
    tip = plate(128, 64, NAVY, CYAN, 2, 10)
    finish(tip, "tooltip")
    # Full-screen dimmer behind dialogs: a soft vignette.
    v = Image.new("RGBA", (256, 256))
    px = v.load()
    for y in range(256):
        for x in range(256):
            r = math.hypot(x - 127.5, y - 127.5) / 181
            px[x, y] = (4, 8, 16, int(150 + 90 * r * r))
    v.save(os.path.join(OUT, "dimmer.png"), optimize=True)


def buttons():
    states = {
        "normal": (NAVY, CYAN, None, None),
        "selected": (NAVY_LIGHT, ORANGE, ORANGE, ORANGE),
        "pressed": ((8, 14, 26, 240), ORANGE, (255, 200, 120, 255), None),
        "disabled": ((30, 34, 42, 200), GREY, None, None),
    }
    for state, (fill, rim, stripe, glow) in states.items():
        finish(plate(256, 64, fill, rim, 2, 14, stripe), f"button_{state}", glow)
        finish(plate(64, 64, fill, rim, 2, 12, stripe), f"button_square_{state}", glow)


def sliders():
    img = canvas(256, 16)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 2 * S, 256 * S - 1, 14 * S], radius=6 * S, fill=(8, 12, 20, 255), outline=(60, 80, 110, 255),
                        width=S)
    finish(img, "slider_track")
    img = canvas(256, 16)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 3 * S, 256 * S - 1, 13 * S], radius=5 * S, fill=CYAN)
    finish(img, "slider_fill")
    for state, rim in (("normal", CYAN), ("selected", ORANGE), ("disabled", GREY)):
        img = canvas(32, 32)
        d = ImageDraw.Draw(img)
        d.polygon([(16 * S, 1 * S), (31 * S, 16 * S), (16 * S, 31 * S), (1 * S, 16 * S)], fill=rim)
        d.polygon([(16 * S, 5 * S), (27 * S, 16 * S), (16 * S, 27 * S), (5 * S, 16 * S)], fill=NAVY_LIGHT)
        d.ellipse([12 * S, 12 * S, 20 * S, 20 * S], fill=rim)
        finish(img, f"slider_handle_{state}", ORANGE if state == "selected" else None)


def toggles():
    for on in (False, True):
        img = canvas(64, 32)
        d = ImageDraw.Draw(img)
        d.rounded_rectangle([S, S, 63 * S, 31 * S], radius=15 * S, fill=(20, 80, 110, 255) if on else (20, 26, 36, 255),
                            outline=CYAN if on else GREY, width=2 * S)
        x = 40 if on else 8
        d.ellipse([x * S, 6 * S, (x + 18) * S, 26 * S], fill=WHITE if on else GREY)
        finish(img, "toggle_" + ("on" if on else "off"))
        img = canvas(32, 32)
        d = ImageDraw.Draw(img)
        d.polygon(chamfer(32 * S, 32 * S, 6 * S, S), fill=CYAN if on else GREY)
        d.polygon(chamfer(32 * S, 32 * S, 6 * S, 3 * S), fill=NAVY)
        if on:
            d.line([(8 * S, 16 * S), (14 * S, 22 * S), (25 * S, 9 * S)], fill=CYAN, width=4 * S, joint="curve")
        finish(img, "checkbox_" + ("on" if on else "off"))
    img = canvas(24, 24)
    ImageDraw.Draw(img).ellipse([2 * S, 2 * S, 22 * S, 22 * S], outline=CYAN, width=2 * S)
    finish(img, "radio_off")
    img = canvas(24, 24)
    d = ImageDraw.Draw(img)
    d.ellipse([2 * S, 2 * S, 22 * S, 22 * S], outline=ORANGE, width=2 * S)
    d.ellipse([7 * S, 7 * S, 17 * S, 17 * S], fill=ORANGE)
    finish(img, "radio_on")


def tabs():
    for state, (fill, rim, stripe) in {"normal": (NAVY, (60, 90, 130, 255), None),
                                       "selected": (NAVY_LIGHT, ORANGE, ORANGE),
                                       "disabled": ((26, 30, 38, 200), GREY, None)}.items():
        img = canvas(160, 48)
        d = ImageDraw.Draw(img)
        W, H, C = 160 * S, 48 * S, 12 * S
        top = [(C, 0), (W - C, 0), (W, C), (W, H), (0, H), (0, C)]
        d.polygon(top, fill=rim)
        inner = [(C + 2 * S, 2 * S), (W - C - 2 * S, 2 * S), (W - 2 * S, C + 2 * S), (W - 2 * S, H), (2 * S, H), (2 * S, C + 2 * S)]
        d.polygon(inner, fill=fill)
        if stripe:
            d.rectangle([C, H - 4 * S, W - C, H], fill=stripe)
        finish(img, f"tab_{state}", ORANGE if state == "selected" else None)
    img = canvas(256, 56)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 256 * S, 56 * S], fill=(8, 12, 20, 220))
    d.rectangle([0, 53 * S, 256 * S, 56 * S], fill=CYAN)
    finish(img, "tab_bar")


# --- icons: white glyphs on transparent, 64 px, tinted by the UI -------------------------------------------------

def icon(name, draw_fn, size=64, folder="icons"):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    draw_fn(d, size * S)
    finish(img, folder + "/" + name)


def _w(k):
    return int(k * S)


def icons():
    W = WHITE

    def lock(d, s, open_=False):
        d.rounded_rectangle([s * 0.2, s * 0.45, s * 0.8, s * 0.9], radius=s * 0.06, fill=W)
        if open_:
            d.arc([s * 0.3, s * 0.08, s * 0.7, s * 0.6], 180, 330, fill=W, width=_w(6))
        else:
            d.arc([s * 0.3, s * 0.12, s * 0.7, s * 0.62], 180, 360, fill=W, width=_w(6))
            d.line([(s * 0.3, s * 0.37), (s * 0.3, s * 0.47)], fill=W, width=_w(6))
            d.line([(s * 0.7, s * 0.37), (s * 0.7, s * 0.47)], fill=W, width=_w(6))
        d.ellipse([s * 0.44, s * 0.58, s * 0.56, s * 0.7], fill=DARK)
        d.rectangle([s * 0.48, s * 0.64, s * 0.52, s * 0.8], fill=DARK)

    def arrow(d, s, direction):
        pts = [(0.72, 0.2), (0.72, 0.8), (0.22, 0.5)]
        if direction == "right":
            pts = [(1 - x, y) for x, y in pts]
        d.polygon([(x * s, y * s) for x, y in pts], fill=W)

    def back(d, s):
        d.line([(s * 0.3, s * 0.42), (s * 0.62, s * 0.42)], fill=W, width=_w(7))
        d.arc([s * 0.42, s * 0.42, s * 0.82, s * 0.82], 270, 90, fill=W, width=_w(7))
        d.line([(s * 0.62, s * 0.82), (s * 0.36, s * 0.82)], fill=W, width=_w(7))
        d.polygon([(s * 0.14, s * 0.42), (s * 0.36, s * 0.22), (s * 0.36, s * 0.62)], fill=W)

    def gear(d, s):
        c = s / 2
        for k in range(8):
            a = math.radians(45 * k)
            d.line([(c + math.cos(a) * s * 0.22, c + math.sin(a) * s * 0.22), (c + math.cos(a) * s * 0.42, c + math.sin(a) * s * 0.42)],
                   fill=W, width=_w(9))
        d.ellipse([c - s * 0.3, c - s * 0.3, c + s * 0.3, c + s * 0.3], fill=W)
        d.ellipse([c - s * 0.12, c - s * 0.12, c + s * 0.12, c + s * 0.12], fill=(0, 0, 0, 0))

    def play(d, s):
        d.polygon([(s * 0.3, s * 0.18), (s * 0.3, s * 0.82), (s * 0.82, s * 0.5)], fill=W)

    def pause(d, s):
        d.rectangle([s * 0.26, s * 0.2, s * 0.42, s * 0.8], fill=W)
        d.rectangle([s * 0.58, s * 0.2, s * 0.74, s * 0.8], fill=W)

    def speaker(d, s, waves=True):
        d.polygon([(s * 0.14, s * 0.38), (s * 0.3, s * 0.38), (s * 0.5, s * 0.2), (s * 0.5, s * 0.8), (s * 0.3, s * 0.62),
                   (s * 0.14, s * 0.62)], fill=W)
        if waves:
            for r in (0.16, 0.28):
                d.arc([s * (0.5 - r), s * (0.5 - r), s * (0.5 + r), s * (0.5 + r)], 300, 60, fill=W, width=_w(5))
        else:
            d.line([(s * 0.62, s * 0.36), (s * 0.86, s * 0.64)], fill=W, width=_w(6))
            d.line([(s * 0.86, s * 0.36), (s * 0.62, s * 0.64)], fill=W, width=_w(6))

    def music(d, s):
        d.ellipse([s * 0.16, s * 0.62, s * 0.4, s * 0.82], fill=W)
        d.ellipse([s * 0.56, s * 0.54, s * 0.8, s * 0.74], fill=W)
        d.rectangle([s * 0.34, s * 0.2, s * 0.4, s * 0.72], fill=W)
        d.rectangle([s * 0.74, s * 0.12, s * 0.8, s * 0.64], fill=W)
        d.polygon([(s * 0.34, s * 0.2), (s * 0.8, s * 0.12), (s * 0.8, s * 0.24), (s * 0.34, s * 0.32)], fill=W)

    def globe(d, s):
        d.ellipse([s * 0.14, s * 0.14, s * 0.86, s * 0.86], outline=W, width=_w(5))
        d.ellipse([s * 0.34, s * 0.14, s * 0.66, s * 0.86], outline=W, width=_w(4))
        d.line([(s * 0.14, s * 0.5), (s * 0.86, s * 0.5)], fill=W, width=_w(4))
        d.line([(s * 0.2, s * 0.32), (s * 0.8, s * 0.32)], fill=W, width=_w(3))
        d.line([(s * 0.2, s * 0.68), (s * 0.8, s * 0.68)], fill=W, width=_w(3))

    def pad(d, s):
        d.rounded_rectangle([s * 0.08, s * 0.3, s * 0.92, s * 0.74], radius=s * 0.2, fill=W)
        d.rectangle([s * 0.22, s * 0.47, s * 0.38, s * 0.53], fill=DARK)
        d.rectangle([s * 0.27, s * 0.42, s * 0.33, s * 0.58], fill=DARK)
        for x, y in ((0.68, 0.42), (0.76, 0.52), (0.6, 0.52), (0.68, 0.6)):
            d.ellipse([s * (x - 0.035), s * (y - 0.035), s * (x + 0.035), s * (y + 0.035)], fill=DARK)

    def check(d, s):
        d.line([(s * 0.18, s * 0.52), (s * 0.42, s * 0.76), (s * 0.84, s * 0.26)], fill=W, width=_w(9), joint="curve")

    def close(d, s):
        d.line([(s * 0.22, s * 0.22), (s * 0.78, s * 0.78)], fill=W, width=_w(9))
        d.line([(s * 0.78, s * 0.22), (s * 0.22, s * 0.78)], fill=W, width=_w(9))

    def star(d, s):
        pts = []
        for k in range(10):
            r = 0.4 if k % 2 == 0 else 0.17
            a = math.radians(-90 + 36 * k)
            pts.append((s * (0.5 + r * math.cos(a)), s * (0.53 + r * math.sin(a))))
        d.polygon(pts, fill=W)

    def home(d, s):
        d.polygon([(s * 0.5, s * 0.14), (s * 0.88, s * 0.48), (s * 0.12, s * 0.48)], fill=W)
        d.rectangle([s * 0.22, s * 0.46, s * 0.78, s * 0.86], fill=W)
        d.rectangle([s * 0.42, s * 0.6, s * 0.58, s * 0.86], fill=(0, 0, 0, 0))

    def marker(d, s):
        d.ellipse([s * 0.26, s * 0.1, s * 0.74, s * 0.58], fill=W)
        d.polygon([(s * 0.28, s * 0.42), (s * 0.72, s * 0.42), (s * 0.5, s * 0.9)], fill=W)
        d.ellipse([s * 0.41, s * 0.25, s * 0.59, s * 0.43], fill=(0, 0, 0, 0))

    def health(d, s):
        d.rectangle([s * 0.38, s * 0.14, s * 0.62, s * 0.86], fill=W)
        d.rectangle([s * 0.14, s * 0.38, s * 0.86, s * 0.62], fill=W)

    def robot(d, s):
        d.rounded_rectangle([s * 0.18, s * 0.24, s * 0.82, s * 0.78], radius=s * 0.1, fill=W)
        d.rectangle([s * 0.28, s * 0.42, s * 0.72, s * 0.52], fill=DARK)
        d.line([(s * 0.5, s * 0.24), (s * 0.5, s * 0.1)], fill=W, width=_w(4))
        d.ellipse([s * 0.45, s * 0.05, s * 0.55, s * 0.15], fill=W)
        d.rectangle([s * 0.34, s * 0.62, s * 0.66, s * 0.68], fill=DARK)

    def laser(d, s):
        d.polygon([(s * 0.1, s * 0.56), (s * 0.55, s * 0.44), (s * 0.55, s * 0.6), (s * 0.3, s * 0.66), (s * 0.26, s * 0.84),
                   (s * 0.14, s * 0.84)], fill=W)
        d.line([(s * 0.6, s * 0.5), (s * 0.92, s * 0.42)], fill=W, width=_w(5))

    def quest(d, s):
        d.rectangle([s * 0.22, s * 0.12, s * 0.78, s * 0.88], outline=W, width=_w(5))
        for y in (0.32, 0.5, 0.68):
            d.line([(s * 0.34, s * y), (s * 0.66, s * y)], fill=W, width=_w(4))

    def exit_(d, s):
        d.rectangle([s * 0.14, s * 0.14, s * 0.5, s * 0.86], outline=W, width=_w(5))
        d.line([(s * 0.4, s * 0.5), (s * 0.78, s * 0.5)], fill=W, width=_w(6))
        d.polygon([(s * 0.9, s * 0.5), (s * 0.7, s * 0.34), (s * 0.7, s * 0.66)], fill=W)

    def camera(d, s):
        d.ellipse([s * 0.1, s * 0.3, s * 0.9, s * 0.7], outline=W, width=_w(5))
        d.ellipse([s * 0.38, s * 0.38, s * 0.62, s * 0.62], fill=W)

    def display(d, s):
        d.rounded_rectangle([s * 0.1, s * 0.16, s * 0.9, s * 0.68], radius=s * 0.04, outline=W, width=_w(5))
        d.rectangle([s * 0.44, s * 0.68, s * 0.56, s * 0.8], fill=W)
        d.rectangle([s * 0.3, s * 0.8, s * 0.7, s * 0.86], fill=W)

    for name, fn in {
        "lock": lock, "unlock": lambda d, s: lock(d, s, True), "back": back, "options": gear, "play": play, "pause": pause,
        "sound": speaker, "mute": lambda d, s: speaker(d, s, False), "music": music, "language": globe, "controls": pad,
        "check": check, "close": close, "star": star, "home": home, "marker": marker, "health": health, "robot": robot,
        "laser": laser, "quest": quest, "exit": exit_, "camera": camera, "display": display,
        "arrow_left": lambda d, s: arrow(d, s, "left"), "arrow_right": lambda d, s: arrow(d, s, "right"),
    }.items():
        icon(name, fn)


# --- button prompts ----------------------------------------------------------------------------------------------

def _font(px):
    return ImageFont.truetype(BOLD, int(px * S))


def _centred_text(d, box, text, px, fill):
    f = _font(px)
    x0, y0, x1, y1 = box
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    d.text(((x0 + x1 - (r - l)) / 2 - l, (y0 + y1 - (b - t)) / 2 - t), text, font=f, fill=fill)


def key_prompt(name, label, width=64):
    img = canvas(width, 64)
    d = ImageDraw.Draw(img)
    W, H = width * S, 64 * S
    d.rounded_rectangle([2 * S, 4 * S, W - 2 * S, H - 2 * S], radius=10 * S, fill=(150, 160, 176, 255))
    d.rounded_rectangle([2 * S, 2 * S, W - 2 * S, H - 8 * S], radius=10 * S, fill=(236, 240, 246, 255))
    d.rounded_rectangle([2 * S, 2 * S, W - 2 * S, H - 8 * S], radius=10 * S, outline=(120, 130, 146, 255), width=S)
    size = 30 if len(label) == 1 else (20 if len(label) <= 3 else 15)
    _centred_text(d, (0, 2 * S, W, H - 8 * S), label, size, DARK)
    finish(img, "prompts/keyboard/" + name)


def mouse_prompt(name, part):
    img = canvas(64, 64)
    d = ImageDraw.Draw(img)
    s = 64 * S
    body = [s * 0.26, s * 0.08, s * 0.74, s * 0.92]
    d.rounded_rectangle(body, radius=s * 0.24, fill=(236, 240, 246, 255), outline=(120, 130, 146, 255), width=S)
    d.line([(s * 0.26, s * 0.42), (s * 0.74, s * 0.42)], fill=(120, 130, 146, 255), width=S * 2)
    d.line([(s * 0.5, s * 0.08), (s * 0.5, s * 0.42)], fill=(120, 130, 146, 255), width=S * 2)
    if part == "left":
        d.pieslice([s * 0.26, s * 0.08, s * 0.74, s * 0.56], 180, 270, fill=ORANGE)
        d.rectangle([s * 0.27, s * 0.32, s * 0.49, s * 0.41], fill=ORANGE)
    elif part == "right":
        d.pieslice([s * 0.26, s * 0.08, s * 0.74, s * 0.56], 270, 360, fill=ORANGE)
        d.rectangle([s * 0.51, s * 0.32, s * 0.73, s * 0.41], fill=ORANGE)
    elif part == "wheel":
        d.rounded_rectangle([s * 0.45, s * 0.16, s * 0.55, s * 0.36], radius=s * 0.04, fill=ORANGE)
    elif part == "move":
        for a in range(4):
            r = math.radians(90 * a)
            cx, cy = s * 0.5 + math.cos(r) * s * 0.0, s * 0.66
            tip = (cx + math.cos(r) * s * 0.2, cy + math.sin(r) * s * 0.2)
            d.polygon([tip, (cx + math.cos(r + 0.5) * s * 0.1, cy + math.sin(r + 0.5) * s * 0.1),
                       (cx + math.cos(r - 0.5) * s * 0.1, cy + math.sin(r - 0.5) * s * 0.1)], fill=ORANGE)
    finish(img, "prompts/mouse/" + part)


def round_button(path, fill, glyph=None, label=None, label_colour=WHITE, ring=None):
    img = canvas(64, 64)
    d = ImageDraw.Draw(img)
    s = 64 * S
    d.ellipse([2 * S, 2 * S, s - 2 * S, s - 2 * S], fill=(20, 22, 28, 255), outline=ring or (90, 96, 108, 255), width=2 * S)
    if glyph:
        glyph(d, s, fill)
    if label:
        _centred_text(d, (0, 0, s, s), label, 30 if len(label) == 1 else 18, label_colour)
    finish(img, path)


def ps_prompts():
    def cross(d, s, c):
        d.line([(s * 0.32, s * 0.32), (s * 0.68, s * 0.68)], fill=c, width=_w(6))
        d.line([(s * 0.68, s * 0.32), (s * 0.32, s * 0.68)], fill=c, width=_w(6))

    def circle(d, s, c):
        d.ellipse([s * 0.3, s * 0.3, s * 0.7, s * 0.7], outline=c, width=_w(6))

    def square(d, s, c):
        d.rectangle([s * 0.32, s * 0.32, s * 0.68, s * 0.68], outline=c, width=_w(6))

    def triangle(d, s, c):
        d.polygon([(s * 0.5, s * 0.28), (s * 0.72, s * 0.66), (s * 0.28, s * 0.66)], outline=c, width=_w(6))

    for name, fn, col in (("cross", cross, (120, 170, 255, 255)), ("circle", circle, (255, 90, 90, 255)),
                          ("square", square, (240, 120, 220, 255)), ("triangle", triangle, (80, 220, 170, 255))):
        round_button("prompts/ps/" + name, col, glyph=fn)
    for name in ("L1", "R1", "L2", "R2"):
        shoulder("prompts/ps/" + name, name, trigger=name.endswith("2"))
    for name, label in (("options", "OPT"), ("share", "SHR"), ("touchpad", "PAD")):
        pill("prompts/ps/" + name, label)
    sticks_and_dpad("prompts/ps")


def xbox_prompts():
    for name, col in (("A", (90, 200, 80, 255)), ("B", (230, 70, 60, 255)), ("X", (60, 130, 240, 255)), ("Y", (240, 190, 40, 255))):
        round_button("prompts/xbox/" + name, None, label=name, label_colour=col, ring=col)
    for name in ("LB", "RB", "LT", "RT"):
        shoulder("prompts/xbox/" + name, name, trigger=name.endswith("T"))
    for name, label in (("menu", "MENU"), ("view", "VIEW")):
        pill("prompts/xbox/" + name, label)
    sticks_and_dpad("prompts/xbox")


def shoulder(path, label, trigger):
    img = canvas(80, 56)
    d = ImageDraw.Draw(img)
    W, H = 80 * S, 56 * S
    if trigger:
        d.rounded_rectangle([6 * S, 2 * S, W - 6 * S, H - 2 * S], radius=18 * S, fill=(20, 22, 28, 255), outline=(90, 96, 108, 255),
                            width=2 * S)
    else:
        d.rounded_rectangle([2 * S, 10 * S, W - 2 * S, H - 10 * S], radius=10 * S, fill=(20, 22, 28, 255),
                            outline=(90, 96, 108, 255), width=2 * S)
    _centred_text(d, (0, 0, W, H), label, 20, WHITE)
    finish(img, path)


def pill(path, label):
    img = canvas(80, 40)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2 * S, 2 * S, 78 * S, 38 * S], radius=18 * S, fill=(20, 22, 28, 255), outline=(90, 96, 108, 255),
                        width=2 * S)
    _centred_text(d, (0, 0, 80 * S, 40 * S), label, 14, WHITE)
    finish(img, path)


def sticks_and_dpad(folder):
    for side in ("left", "right"):
        for press in (False, True):
            img = canvas(64, 64)
            d = ImageDraw.Draw(img)
            s = 64 * S
            d.ellipse([2 * S, 2 * S, s - 2 * S, s - 2 * S], fill=(20, 22, 28, 255), outline=(90, 96, 108, 255), width=2 * S)
            d.ellipse([14 * S, 14 * S, s - 14 * S, s - 14 * S], fill=(60, 64, 74, 255), outline=ORANGE if press else WHITE,
                      width=3 * S)
            _centred_text(d, (0, 0, s, s), ("L" if side == "left" else "R") + ("3" if press else ""), 16, WHITE)
            finish(img, f"{folder}/stick_{side}" + ("_press" if press else ""))
    for highlight in (None, "up", "down", "left", "right"):
        img = canvas(64, 64)
        d = ImageDraw.Draw(img)
        s = 64 * S
        arms = {"up": (0.38, 0.08, 0.62, 0.42), "down": (0.38, 0.58, 0.62, 0.92), "left": (0.08, 0.38, 0.42, 0.62),
                "right": (0.58, 0.38, 0.92, 0.62)}
        for name, (x0, y0, x1, y1) in arms.items():
            d.rounded_rectangle([s * x0, s * y0, s * x1, s * y1], radius=3 * S, fill=ORANGE if name == highlight else (20, 22, 28, 255),
                                outline=(90, 96, 108, 255), width=2 * S)
        d.rectangle([s * 0.38, s * 0.38, s * 0.62, s * 0.62], fill=(20, 22, 28, 255))
        finish(img, f"{folder}/dpad" + (f"_{highlight}" if highlight else ""))


def touch_prompts():
    def hand(d, s):
        d.rounded_rectangle([s * 0.42, s * 0.14, s * 0.56, s * 0.62], radius=s * 0.07, fill=WHITE)
        d.rounded_rectangle([s * 0.3, s * 0.46, s * 0.74, s * 0.9], radius=s * 0.14, fill=WHITE)

    def tap(d, s):
        for r in (0.12, 0.2):
            d.arc([s * (0.49 - r), s * (0.2 - r), s * (0.49 + r), s * (0.2 + r)], 200, 340, fill=CYAN, width=_w(3))
        hand(d, s)

    def swipe(d, s):
        hand(d, s)
        d.line([(s * 0.08, s * 0.3), (s * 0.34, s * 0.3)], fill=CYAN, width=_w(4))
        d.polygon([(s * 0.04, s * 0.3), (s * 0.14, s * 0.22), (s * 0.14, s * 0.38)], fill=CYAN)
        d.line([(s * 0.64, s * 0.3), (s * 0.9, s * 0.3)], fill=CYAN, width=_w(4))
        d.polygon([(s * 0.96, s * 0.3), (s * 0.86, s * 0.22), (s * 0.86, s * 0.38)], fill=CYAN)

    def drag(d, s):
        hand(d, s)
        d.ellipse([s * 0.06, s * 0.06, s * 0.3, s * 0.3], outline=CYAN, width=_w(3))
        d.line([(s * 0.26, s * 0.26), (s * 0.42, s * 0.42)], fill=CYAN, width=_w(3))

    for name, fn in (("tap", tap), ("swipe", swipe), ("drag", drag)):
        icon(name, fn, folder="prompts/touch")
    # The on-screen stick: a ring for its base and a knob.
    img = canvas(160, 160)
    d = ImageDraw.Draw(img)
    s = 160 * S
    d.ellipse([2 * S, 2 * S, s - 2 * S, s - 2 * S], fill=(16, 26, 44, 110), outline=(80, 220, 255, 200), width=3 * S)
    for a in range(4):
        r = math.radians(90 * a)
        cx, cy = s / 2 + math.cos(r) * s * 0.38, s / 2 + math.sin(r) * s * 0.38
        d.polygon([(cx + math.cos(r) * s * 0.05, cy + math.sin(r) * s * 0.05),
                   (cx + math.cos(r + 2.2) * s * 0.05, cy + math.sin(r + 2.2) * s * 0.05),
                   (cx + math.cos(r - 2.2) * s * 0.05, cy + math.sin(r - 2.2) * s * 0.05)], fill=(80, 220, 255, 200))
    finish(img, "prompts/touch/stick_base")
    img = canvas(72, 72)
    d = ImageDraw.Draw(img)
    d.ellipse([2 * S, 2 * S, 70 * S, 70 * S], fill=(200, 236, 255, 220), outline=CYAN, width=3 * S)
    finish(img, "prompts/touch/stick_knob")
    for name, glyph, col in (("fire", "laser", ORANGE), ("jump", "jump", CYAN), ("interact", "hand", CYAN), ("pause", "pause", WHITE),
                             ("look", "look", CYAN), ("aim", "aim", CYAN), ("crouch", "crouch", CYAN), ("view", "view", CYAN)):
        img = canvas(96, 96)
        d = ImageDraw.Draw(img)
        s = 96 * S
        d.ellipse([2 * S, 2 * S, s - 2 * S, s - 2 * S], fill=(16, 26, 44, 150), outline=col, width=3 * S)
        if glyph == "laser":
            d.ellipse([s * 0.36, s * 0.36, s * 0.64, s * 0.64], fill=col)
            for a in range(8):
                r = math.radians(45 * a)
                d.line([(s / 2 + math.cos(r) * s * 0.2, s / 2 + math.sin(r) * s * 0.2),
                        (s / 2 + math.cos(r) * s * 0.32, s / 2 + math.sin(r) * s * 0.32)], fill=col, width=_w(4))
        elif glyph == "jump":
            d.polygon([(s * 0.5, s * 0.24), (s * 0.74, s * 0.52), (s * 0.26, s * 0.52)], fill=col)
            d.rectangle([s * 0.42, s * 0.5, s * 0.58, s * 0.74], fill=col)
        elif glyph == "hand":
            d.rounded_rectangle([s * 0.44, s * 0.22, s * 0.56, s * 0.56], radius=s * 0.06, fill=col)
            d.rounded_rectangle([s * 0.32, s * 0.46, s * 0.68, s * 0.8], radius=s * 0.12, fill=col)
        elif glyph == "aim":
            d.ellipse([s * 0.3, s * 0.3, s * 0.7, s * 0.7], outline=col, width=_w(4))
            for x0, y0, x1, y1 in ((0.5, 0.18, 0.5, 0.38), (0.5, 0.62, 0.5, 0.82), (0.18, 0.5, 0.38, 0.5), (0.62, 0.5, 0.82, 0.5)):
                d.line([(s * x0, s * y0), (s * x1, s * y1)], fill=col, width=_w(4))
        elif glyph == "crouch":
            for y in (0.3, 0.48):
                d.line([(s * 0.3, s * y), (s * 0.5, s * (y + 0.16)), (s * 0.7, s * y)], fill=col, width=_w(6), joint="curve")
            d.rectangle([s * 0.28, s * 0.72, s * 0.72, s * 0.77], fill=col)
        elif glyph == "view":
            d.rounded_rectangle([s * 0.24, s * 0.36, s * 0.64, s * 0.66], radius=s * 0.05, fill=col)
            d.polygon([(s * 0.64, s * 0.46), (s * 0.78, s * 0.38), (s * 0.78, s * 0.64), (s * 0.64, s * 0.56)], fill=col)
            d.arc([s * 0.2, s * 0.16, s * 0.8, s * 0.86], 200, 250, fill=col, width=_w(3))
            d.arc([s * 0.2, s * 0.16, s * 0.8, s * 0.86], 20, 70, fill=col, width=_w(3))
        elif glyph == "pause":
            d.rectangle([s * 0.36, s * 0.3, s * 0.46, s * 0.7], fill=col)
            d.rectangle([s * 0.54, s * 0.3, s * 0.64, s * 0.7], fill=col)
        else:
            d.ellipse([s * 0.26, s * 0.36, s * 0.74, s * 0.64], outline=col, width=_w(4))
            d.ellipse([s * 0.42, s * 0.42, s * 0.58, s * 0.58], fill=col)
        finish(img, "prompts/touch/button_" + name)


def main():
    panels()
    buttons()
    sliders()
    toggles()
    tabs()
    icons()
    for name, label, width in (
            [(c.lower(), c, 64) for c in "WASDEQFRCXZVP"] + [(str(n), str(n), 64) for n in range(1, 4)] +
            [("space", "SPACE", 128), ("enter", "ENTER", 96), ("escape", "ESC", 64), ("tab", "TAB", 80), ("shift", "SHIFT", 96),
             ("ctrl", "CTRL", 80), ("alt", "ALT", 80), ("backspace", "BKSP", 96),
             ("up", "\u2191", 64), ("down", "\u2193", 64), ("left", "\u2190", 64), ("right", "\u2192", 64)]):
        key_prompt(name, label, width)
    for part in ("left", "right", "wheel", "move"):
        mouse_prompt("mouse", part)
    ps_prompts()
    xbox_prompts()
    touch_prompts()


if __name__ == "__main__":
    main()
