#!/usr/bin/python3
"""Draws the fight's own markings:
- textures/env/hazard_stripes.png (256 x 64): yellow and black warning stripes at 45 degrees for
  the frames around deadly floors, worn a little so they read as paint on metal;
- textures/ui/hurt_vignette.png (256 x 144): the red edge the screen shows when the player is
  hurt, clear in the middle so the fight stays in view."""
import os

import numpy as np
from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TEX = os.path.join(ROOT, "content", "textures")
YELLOW = np.array([232, 186, 34], dtype=np.float32)
BLACK = np.array([26, 24, 22], dtype=np.float32)


def stripes(w=256, h=64):
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    period = w / 8.0
    phase = ((x + y) % period) / period
    # A soft edge of a pixel or two, so the stripes do not shimmer when the texture is minified.
    edge = 1.5 / period
    t = np.clip((np.abs(phase - 0.5) - 0.25 + edge) / (2 * edge), 0.0, 1.0)
    img = BLACK[None, None, :] * t[..., None] + YELLOW[None, None, :] * (1.0 - t[..., None])
    rng = np.random.default_rng(7)
    wear = rng.normal(0.0, 6.0, (h, w))[..., None]
    border = np.minimum(np.minimum(y, h - 1 - y), 6.0)[..., None] / 6.0
    img = img * (0.8 + 0.2 * border) + wear
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def vignette(w=256, h=144):
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    # Distance from the centre on an ellipse the shape of the screen: 0 there, 1 at the corners.
    d = np.sqrt(((x + 0.5) / w - 0.5) ** 2 + ((y + 0.5) / h - 0.5) ** 2) / np.sqrt(0.5)
    a = np.clip((d - 0.45) / 0.55, 0.0, 1.0) ** 1.6
    rgba = np.zeros((h, w, 4), dtype=np.float32)
    rgba[..., 0] = 210
    rgba[..., 1] = 24
    rgba[..., 2] = 18
    rgba[..., 3] = 255 * a
    return Image.fromarray(rgba.astype(np.uint8), "RGBA")


def write(image, path):
    out = os.path.join(TEX, path)
    image.save(out, optimize=True)
    print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    write(stripes(), os.path.join("env", "hazard_stripes.png"))
    write(vignette(), os.path.join("ui", "hurt_vignette.png"))
