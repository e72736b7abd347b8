"""The environment kit: modular pieces on a 4 m grid, in one variant per place.
Floors are 4 x 4 m with their top at 0; walls run 4 m along X, 4 m high and 0.4 m thick, centred on
their origin's X and Y; a corner column stands where two walls meet. The tiling surfaces use
world-space UVs (one repeat per 2 m), so neighbouring pieces meet without a seam.
blender -b --factory-startup -P art/models/kit.py [-- THEME [PIECE ...]]"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ibart  # noqa: E402

TILE = 2.0

# theme: (place it dresses, trim, second trim, accent glow, lamp glow, crate, crate band)
THEMES = {
    "hq": ("HQ interior", "white", "tile_blue", "screen_blue", "lamp_cold", "white", "tile_blue"),
    "hub": ("hub plaza", "concrete", "coat_trim", "portal_rune", "lamp_warm", "wood", "copper"),
    "yard": ("Level1, industrial yard", "hazard_yellow", "rust", "screen_green", "lamp_warm", "wood", "rust"),
    "cold": ("Level2, cold storage", "frost", "steel", "screen_blue", "lamp_cold", "steel", "ice"),
    "reactor": ("Level3, reactor core", "gunmetal", "copper", "reactor_glow", "reactor_hot", "dark_grey", "reactor_glow"),
}

FLOOR, WALL, TRIM = 0, 1, 2


class Theme:
    def __init__(self, key):
        self.key = key
        self.place, self.trim, self.trim2, self.accent, self.lamp, self.crate, self.band = THEMES[key]
        title = key.capitalize()
        metal = 0.6 if key in ("yard", "reactor", "cold") else 0.1
        self.materials = [ibart.surface_material(title + "Floor", key, "floor", metallic=metal, roughness=0.55),
                          ibart.surface_material(title + "Wall", key, "wall", metallic=metal * 0.7, roughness=0.6),
                          ibart.atlas_material(title + "Trim")]

    def builder(self, name):
        return ibart.Builder(name, self.materials)


def floor(t, b):
    b.box((4, 4, 0.2), at=(0, 0, -0.1), slot=FLOOR, tile=TILE)


def wall(t, b, x0=-2.0, x1=2.0, z0=0.0, z1=4.0):
    b.box((x1 - x0, 0.4, z1 - z0), at=((x0 + x1) / 2, 0, (z0 + z1) / 2), slot=WALL, tile=TILE)


def wall_piece(t, b):
    wall(t, b)
    b.box((4, 0.5, 0.2), at=(0, 0, 0.1), swatch=t.trim, slot=TRIM)
    b.box((4, 0.5, 0.12), at=(0, 0, 3.94), swatch=t.trim2, slot=TRIM)
    b.box((3.2, 0.44, 0.06), at=(0, 0, 2.6), swatch=t.accent, slot=TRIM)


def corner(t, b):
    b.box((0.6, 0.6, 4.1), at=(0, 0, 2.05), slot=WALL, tile=TILE)
    b.box((0.7, 0.7, 0.25), at=(0, 0, 0.125), swatch=t.trim, slot=TRIM, bevel=0.03)
    b.box((0.7, 0.7, 0.15), at=(0, 0, 4.05), swatch=t.trim2, slot=TRIM, bevel=0.03)


def doorway(t, b):
    wall(t, b, -2.0, -1.1)
    wall(t, b, 1.1, 2.0)
    wall(t, b, -1.1, 1.1, 3.0, 4.0)
    for x in (-1.15, 1.15):
        b.box((0.14, 0.56, 3.0), at=(x, 0, 1.5), swatch=t.trim2, slot=TRIM, bevel=0.02)
    b.box((2.44, 0.56, 0.14), at=(0, 0, 3.0), swatch=t.trim2, slot=TRIM, bevel=0.02)
    b.box((0.8, 0.05, 0.12), at=(0, -0.29, 3.2), swatch=t.accent, slot=TRIM)
    b.box((0.8, 0.05, 0.12), at=(0, 0.29, 3.2), swatch=t.accent, slot=TRIM)
    b.box((2.2, 0.4, 0.04), at=(0, 0, 0.02), swatch="hazard_yellow" if t.key != "hub" else t.trim, slot=TRIM)


def crate(t, b):
    s = 1.2
    b.box((s, s, s), at=(0, 0, s / 2), swatch=t.crate, slot=TRIM, bevel=0.05)
    for z in (0.12, s - 0.12):
        b.box((s + 0.04, s + 0.04, 0.1), at=(0, 0, z), swatch=t.band, slot=TRIM)
    for x in (s / 2 + 0.01, -s / 2 - 0.01):
        b.box((0.04, 0.5, 0.5), at=(x, 0, s / 2), swatch=t.band, slot=TRIM)
    b.box((0.4, 0.04, 0.2), at=(0, -s / 2 - 0.02, s / 2), swatch=t.accent if t.key in ("reactor", "hq") else "hazard_black",
          slot=TRIM)


def barrier(t, b):
    b.prism([(-1.0, 0), (1.0, 0), (0.9, 1.1), (-0.9, 1.1)], 0.5, swatch=t.trim2, slot=TRIM)
    b.prism([(-1.1, 0), (1.1, 0), (1.05, 0.35), (-1.05, 0.35)], 0.7, swatch="concrete", slot=TRIM)
    for k in range(4):
        b.box((0.22, 0.52, 0.18), at=(-0.66 + 0.44 * k, 0, 0.8), rot=(0, 35, 0),
              swatch="hazard_yellow" if k % 2 == 0 else "hazard_black", slot=TRIM)


def ramp(t, b):
    # Rises 2 m over 4 m towards the front (glTF +Z); 4 m wide.
    b.prism([(-2, 0), (2, 0), (-2, 2)], 4, rot=(0, 0, 90), slot=FLOOR, tile=TILE)
    for x in (2.05, -2.05):
        b.prism([(-2, 0), (2, 0), (2, 0.2), (-2, 2.2)], 0.1, at=(x, 0, 0), rot=(0, 0, 90), swatch=t.trim, slot=TRIM)


def stairs(t, b):
    # Eight 0.25 m steps climbing towards the front (glTF +Z), each a slab reaching to the back.
    for k in range(8):
        depth = 4.0 - 0.5 * k
        b.box((4, depth, 0.25), at=(0, -2 + depth / 2, 0.25 * k + 0.125), slot=FLOOR, tile=TILE)
        b.box((4, 0.06, 0.04), at=(0, -2 + depth - 0.03, 0.25 * (k + 1) - 0.02), swatch=t.trim, slot=TRIM)


def pillar(t, b):
    b.box((0.8, 0.8, 4), at=(0, 0, 2), slot=WALL, tile=TILE, bevel=0.06)
    b.box((1.1, 1.1, 0.3), at=(0, 0, 0.15), swatch=t.trim, slot=TRIM, bevel=0.05)
    b.box((1.1, 1.1, 0.3), at=(0, 0, 3.85), swatch=t.trim2, slot=TRIM, bevel=0.05)
    for a in range(4):
        r = math.radians(90 * a)
        b.box((0.06, 0.06, 2.4), at=(0.42 * math.cos(r), 0.42 * math.sin(r), 2), swatch=t.accent, slot=TRIM)


def railing(t, b):
    for x in (-1.9, -0.63, 0.63, 1.9):
        b.box((0.08, 0.08, 1.1), at=(x, 0, 0.55), swatch=t.trim2, slot=TRIM)
    b.between((-2, 0, 1.08), (2, 0, 1.08), 0.04, swatch=t.trim, slot=TRIM, segments=6)
    b.between((-2, 0, 0.6), (2, 0, 0.6), 0.025, swatch=t.trim2, slot=TRIM, segments=6)
    b.box((4, 0.06, 0.1), at=(0, 0, 0.05), swatch=t.trim, slot=TRIM)


def lamp(t, b):
    b.box((0.5, 0.5, 0.15), at=(0, 0, 0.075), swatch=t.trim2, slot=TRIM, bevel=0.03)
    b.cylinder(0.07, 3.0, at=(0, 0, 1.6), swatch=t.trim2, slot=TRIM, segments=8)
    b.box((0.5, 0.22, 0.1), at=(0, -0.15, 3.1), swatch=t.trim, slot=TRIM, bevel=0.02)
    b.box((0.42, 0.16, 0.04), at=(0, -0.18, 3.04), swatch=t.lamp, slot=TRIM)
    return {"Light": (0, -0.18, 2.98)}


def console(t, b):
    b.box((1.4, 0.6, 0.9), at=(0, 0.05, 0.45), swatch=t.trim, slot=TRIM, bevel=0.04, taper=(1.0, 0.8))
    b.box((1.3, 0.5, 0.06), at=(0, -0.05, 0.95), rot=(-20, 0, 0), swatch="dark_grey", slot=TRIM)
    b.box((1.1, 0.02, 0.3), at=(0, -0.08, 0.96), rot=(-20, 0, 0), swatch=t.accent, slot=TRIM)
    b.box((1.4, 0.14, 0.7), at=(0, 0.3, 1.25), swatch="dark_grey", slot=TRIM, bevel=0.03)
    b.box((1.2, 0.02, 0.5), at=(0, 0.22, 1.27), swatch=t.accent, slot=TRIM)
    for k in range(5):
        b.box((0.08, 0.08, 0.03), at=(-0.4 + 0.2 * k, -0.25, 0.93), rot=(-20, 0, 0),
              swatch=("glow_red", "pickup_energy", "screen_green")[k % 3], slot=TRIM)
    return {"Screen": (0, 0.2, 1.27)}


PIECES = {
    "floor": (floor, "floor tile, 4 x 4 m, top at 0"),
    "wall": (wall_piece, "wall, 4 m long, 4 m high, 0.4 m thick"),
    "corner": (corner, "corner column where two walls meet"),
    "doorway": (doorway, "wall with a 2.2 x 3 m opening (a door prop fits it)"),
    "crate": (crate, "cover crate, 1.2 m"),
    "barrier": (barrier, "low cover barrier, 2.2 m wide, 1.1 m high"),
    "ramp": (ramp, "ramp rising 2 m over 4 m towards the front"),
    "stairs": (stairs, "stairs rising 2 m over 4 m towards the front, 8 steps"),
    "pillar": (pillar, "pillar, 4 m"),
    "railing": (railing, "railing, 4 m long, 1.1 m high"),
    "lamp": (lamp, "lamp post, 3 m; node 'Light' at the bulb"),
    "console": (console, "console desk with glowing screens; node 'Screen'"),
}


def make(theme_key, piece):
    ibart.reset()
    t = Theme(theme_key)
    fn, purpose = PIECES[piece]
    b = t.builder(piece.capitalize())
    points = fn(t, b) or {}
    obj = b.build()
    for name, at in points.items():
        ibart.empty(name, at=at, parent=obj)
    used = {p.material_index for p in obj.data.polygons}
    textured = bool(used & {FLOOR, WALL})
    ibart.export(f"env/{theme_key}/{piece}", f"{t.place}: {purpose}", tangents=textured)


def main():
    args = ibart.script_args()
    themes = [args[0]] if args else list(THEMES)
    pieces = args[1:] if len(args) > 1 else list(PIECES)
    for theme in themes:
        for piece in pieces:
            make(theme, piece)


main()
