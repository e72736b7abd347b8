"""The hovercraft that carries the player from HQ to the hub: a red and white skiff with a dark
canopy, two ducted fans at the back and glowing thrusters underneath. The fans are their own nodes
("FanLeft", "FanRight") so they spin with the "FanSpin" clip; the bobbing is the game's.
blender -b --factory-startup -P art/models/hovercraft.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ibart  # noqa: E402


def hull(mat):
    b = ibart.Builder("Hull", [mat])
    # skirt and deck: a long hexagonal plan, nose forward (-Y)
    b.prism([(-1.1, 0.3), (1.1, 0.3), (1.1, 0.7), (-1.1, 0.7)], 3.6, at=(0, 0.1, 0), swatch="hull_white")
    b.box((2.3, 3.9, 0.25), at=(0, 0.1, 0.3), swatch="rubber", bevel=0.08)
    b.box((1.6, 1.0, 0.4), at=(0, -1.9, 0.5), swatch="hull_red", bevel=0.1, taper=(0.6, 0.5))
    b.box((2.2, 2.2, 0.35), at=(0, 0.3, 0.85), swatch="hull_red", bevel=0.08)
    for x in (1.02, -1.02):
        b.box((0.12, 3.0, 0.08), at=(x, 0.1, 0.98), swatch="coat_trim")
    # cabin and canopy
    b.box((1.3, 1.4, 0.55), at=(0, 0.1, 1.3), swatch="hull_white", bevel=0.1, taper=(0.85, 0.75))
    b.box((1.1, 0.6, 0.45), at=(0, -0.55, 1.3), rot=(-30, 0, 0), swatch="canopy", bevel=0.06)
    b.box((1.16, 0.9, 0.36), at=(0, 0.2, 1.45), swatch="canopy", bevel=0.06)
    # fan ducts at the back and their struts
    for x in (0.6, -0.6):
        b.torus(0.42, 0.08, at=(x, 1.45, 1.45), rot=(90, 0, 0), swatch="hull_red", segments=14, sides=6)
        b.box((0.1, 0.3, 0.5), at=(x, 1.3, 1.0), swatch="gunmetal", bevel=0.03)
    b.box((0.08, 0.5, 0.7), at=(0, 1.6, 1.55), swatch="hull_white", bevel=0.03)
    # thrusters and running lights
    for x in (0.75, -0.75):
        for y in (-1.1, 1.0):
            b.cylinder(0.22, 0.1, at=(x, y, 0.16), swatch="thruster", segments=10)
    b.box((0.3, 0.06, 0.08), at=(0.45, -2.33, 0.55), swatch="lamp_warm")
    b.box((0.3, 0.06, 0.08), at=(-0.45, -2.33, 0.55), swatch="lamp_warm")
    b.box((0.08, 0.08, 0.08), at=(0, 1.6, 1.95), swatch="glow_red")
    return b.build()


def fan(name, mat, at, parent):
    b = ibart.Builder(name, [mat])
    b.cylinder(0.09, 0.16, rot=(90, 0, 0), swatch="steel", segments=8)
    for k in range(5):
        a = math.radians(72 * k)
        b.box((0.09, 0.02, 0.3), at=(0.22 * math.sin(a), 0, 0.22 * math.cos(a)), rot=(0, 72 * k, 0), swatch="light_grey")
    return b.build(at=at, parent=parent)


def main():
    ibart.reset()
    mat = ibart.atlas_material("Hovercraft")
    root = ibart.empty("Hovercraft")
    body = hull(mat)
    body.parent = root
    for name, x in (("FanLeft", 0.6), ("FanRight", -0.6)):
        obj = fan(name, mat, (x, 1.45, 1.45), root)
        ibart.node_clip(obj, "FanSpin", 0.5, lambda t: ((0, 0, 0), (0, 360 * t / 0.5, 0)), step=1)
    ibart.empty("Seat", at=(0, 0.2, 1.05), parent=root)
    ibart.export("vehicles/hovercraft", "the hovercraft in HQ (Part of the quest: leads to HUB); 'Seat' node for the rider",
                 animated=True)


main()
