"""Six armour suits for the showcase ("Armor1".."Armor6"), each on a display stand: the player's
build in six liveries, each with its own piece of kit (pauldrons, a crest, a cape, a sensor mast).
Static models: the showcase turns them. blender -b --factory-startup -P art/models/armor.py [-- N ...]"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ibart  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from player import body  # noqa: E402

# name: (title, suit, dark, trim, visor)
SUITS = {
    1: ("Scout", "suit_blue", "suit_dark", "white", "visor"),
    2: ("Vanguard", "armor_red", "dark_grey", "gold", "pickup_energy"),
    3: ("Ranger", "armor_green", "boots", "armor_sand", "screen_green"),
    4: ("Arcanist", "armor_violet", "black", "portal_rune", "portal_open"),
    5: ("Nomad", "armor_sand", "wood", "copper", "lamp_warm"),
    6: ("Sentinel", "armor_teal", "gunmetal", "gold", "glow_white"),
}


def extras(b, n, trim, suit):
    if n == 2:
        for x in (1, -1):
            b.box((0.24, 0.28, 0.1), at=(0.27 * x, 0, 1.56), rot=(0, -18 * x, 0), swatch=suit, bevel=0.03)
            b.box((0.25, 0.29, 0.03), at=(0.27 * x, 0, 1.62), rot=(0, -18 * x, 0), swatch=trim)
    elif n == 3:
        b.between((0.1, 0.25, 1.4), (0.14, 0.3, 2.05), 0.015, swatch="steel", segments=5)
        b.sphere(0.03, at=(0.14, 0.3, 2.06), swatch="screen_green", segments=6, rings=4)
    elif n == 4:
        b.sphere(0.07, at=(0, -0.17, 1.4), swatch="portal_open", segments=8, rings=5)
        b.torus(0.09, 0.015, at=(0, -0.16, 1.4), rot=(90, 0, 0), swatch=trim, segments=12, sides=4)
    elif n == 5:
        b.prism([(-0.2, 1.5), (0.2, 1.5), (0.3, 0.6), (-0.3, 0.6)], 0.03, at=(0, 0.29, 0), swatch="armor_red")
        b.box((0.5, 0.3, 0.06), at=(0, 0, 1.5), swatch="wood", bevel=0.02)
    elif n == 6:
        b.box((0.06, 0.34, 0.16), at=(0, 0.0, 1.92), swatch=trim, bevel=0.02, taper=(1.0, 0.6))
        for x in (1, -1):
            b.box((0.05, 0.12, 0.12), at=(0.15 * x, -0.04, 1.78), swatch=trim)


def make(n):
    ibart.reset()
    title, suit, dark, trim, visor = SUITS[n]
    b = ibart.Builder(f"Armor{n}", [ibart.atlas_material(f"Armor{n}")])
    b.cylinder(0.5, 0.12, at=(0, 0, 0.06), swatch="dark_grey", segments=12, smooth=False)
    b.cylinder(0.42, 0.02, at=(0, 0, 0.13), swatch=visor, segments=12)
    b.between((0, 0.2, 0.12), (0, 0.2, 1.1), 0.03, swatch="steel", segments=6)
    body(b, suit=suit, dark=dark, trim=trim, visor=visor)
    extras(b, n, trim, suit)
    obj = b.build()
    obj.vertex_groups.clear()
    ibart.export(f"showcase/Armor{n}", f"showcase suit {n} \"{title}\" on its stand (asset tag Armor{n})")


for a in ibart.script_args() or list(SUITS):
    make(int(a))
