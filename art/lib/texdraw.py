"""Small drawing helpers for textures made with numpy and PIL: seeded noise, height fields and
tangent-space normal maps in the glTF convention (+X right, +Y up in the green channel)."""
import numpy as np
from PIL import Image


def rng(seed):
    return np.random.default_rng(seed)


def value_noise(size, cells, seed, octaves=3):
    """Tileable smooth noise in 0..1: bilinear blends of seeded lattices, summed over octaves."""
    r = rng(seed)
    out = np.zeros((size, size), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = cells * (2 ** o)
        lattice = r.random((n, n)).astype(np.float32)
        coords = np.arange(size, dtype=np.float32) * n / size
        i0 = np.floor(coords).astype(int) % n
        i1 = (i0 + 1) % n
        f = coords - np.floor(coords)
        f = f * f * (3 - 2 * f)
        a = lattice[i0][:, i0] * (1 - f)[None, :] + lattice[i0][:, i1] * f[None, :]
        b = lattice[i1][:, i0] * (1 - f)[None, :] + lattice[i1][:, i1] * f[None, :]
        out += amp * (a * (1 - f)[:, None] + b * f[:, None])
        total += amp
        amp *= 0.5
    return out / total


def grain(size, seed, amount=1.0):
    return (rng(seed).random((size, size)).astype(np.float32) - 0.5) * amount


def grid_seams(size, count, width, offset_rows=False):
    """1 on seams between `count` x `count` tiles (running bond when offset_rows), else 0."""
    y, x = np.mgrid[0:size, 0:size].astype(np.float32)
    step = size / count
    xs = x.copy()
    if offset_rows:
        row = np.floor(y / step)
        xs = (x + (row % 2) * step / 2) % size
    dx = np.minimum(xs % step, step - xs % step)
    dy = np.minimum(y % step, step - y % step)
    return np.clip(1.0 - np.minimum(dx, dy) / width, 0, 1)


def rect_mask(size, x0, y0, x1, y1, soft=1.0):
    y, x = np.mgrid[0:size, 0:size].astype(np.float32)
    d = np.minimum.reduce([x - x0, x1 - x, y - y0, y1 - y])
    return np.clip(d / soft + 0.5, 0, 1)


def dots(size, spacing, radius, margin=0, phase=(0, 0)):
    """Bolt heads: round bumps (0..1) on a grid."""
    y, x = np.mgrid[0:size, 0:size].astype(np.float32)
    cx = ((x - phase[0]) % spacing) - spacing / 2
    cy = ((y - phase[1]) % spacing) - spacing / 2
    d = np.sqrt(cx * cx + cy * cy)
    return np.clip(1 - d / radius, 0, 1) ** 0.5


def normal_map(height, strength):
    """Tangent-space normals from a tileable height field (0..1), as an RGB image."""
    h = height.astype(np.float32)
    dx = (np.roll(h, -1, axis=1) - np.roll(h, 1, axis=1)) * strength
    dy = (np.roll(h, -1, axis=0) - np.roll(h, 1, axis=0)) * strength
    # Image rows grow downwards while the texture's +Y (green) points up.
    n = np.stack([-dx, dy, np.ones_like(h)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return Image.fromarray(((n * 0.5 + 0.5) * 255).astype(np.uint8), "RGB")


def colorize(shade, dark, light):
    """Maps a 0..1 field between two RGB colours."""
    shade = np.clip(shade, 0, 1)[..., None]
    d = np.array(dark, np.float32)[None, None, :]
    l = np.array(light, np.float32)[None, None, :]
    return d + (l - d) * shade


def to_image(rgb):
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def save_png(img, path):
    img.save(path, optimize=True)
