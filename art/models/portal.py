"""The hub's portals, open and closed: a stone-and-metal ring on a stepped base. Open, its membrane
glows violet with lit runes and swirls ("Swirl" clip on the "Membrane" node); closed, the ring is
dark, the membrane is a dim red seal behind crossed bars.
blender -b --factory-startup -P art/models/portal.py [-- open|closed]"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ibart  # noqa: E402

RADIUS = 1.5
CENTRE_Z = 1.9


def frame(mat, open_):
    b = ibart.Builder("Frame", [mat])
    b.box((4.2, 1.6, 0.2), at=(0, 0, 0.1), swatch="concrete", bevel=0.05)
    b.box((3.6, 1.3, 0.2), at=(0, 0, 0.3), swatch="portal_frame", bevel=0.04)
    b.torus(RADIUS + 0.15, 0.2, at=(0, 0, CENTRE_Z), rot=(90, 0, 0), swatch="portal_frame", segments=24, sides=6, smooth=False)
    b.torus(RADIUS - 0.02, 0.06, at=(0, -0.12, CENTRE_Z), rot=(90, 0, 0), swatch="portal_rune" if open_ else "dark_grey",
            segments=24, sides=4)
    for k in range(8):
        a = 2 * math.pi * k / 8
        x, z = math.cos(a) * (RADIUS + 0.2), CENTRE_Z + math.sin(a) * (RADIUS + 0.2)
        b.box((0.28, 0.5, 0.28), at=(x, 0, z), rot=(0, -math.degrees(a), 0), swatch="steel", bevel=0.04)
        b.box((0.12, 0.04, 0.12), at=(x, -0.26, z), rot=(0, -math.degrees(a), 0),
              swatch="portal_rune" if open_ else "portal_closed")
    for x in (1.95, -1.95):
        b.box((0.4, 0.7, 1.4), at=(x, 0, 0.9), swatch="portal_frame", bevel=0.06, taper=(0.7, 0.8))
        b.box((0.1, 0.05, 0.8), at=(x, -0.36, 0.95), swatch="portal_rune" if open_ else "portal_closed")
    if not open_:
        for r in (35, -35):
            b.box((0.16, 0.16, 2 * RADIUS + 0.1), at=(0, -0.18, CENTRE_Z), rot=(0, r, 0), swatch="hazard_black", bevel=0.03)
        b.box((0.5, 0.2, 0.5), at=(0, -0.26, CENTRE_Z), swatch="hazard_yellow", bevel=0.05)
        b.box((0.2, 0.05, 0.2), at=(0, -0.37, CENTRE_Z), swatch="glow_red")
    return b.build()


def membrane(mat, open_):
    b = ibart.Builder("Membrane", [mat])
    swatch = "portal_open" if open_ else "portal_closed"
    b.cylinder(RADIUS, 0.04, rot=(90, 0, 0), swatch=swatch, segments=24)
    if open_:
        # A spiral of brighter vanes so the swirl reads while it turns.
        for k in range(6):
            a = 2 * math.pi * k / 6
            b.box((0.1, 0.02, RADIUS * 0.9), at=(math.cos(a) * 0.6, -0.04, math.sin(a) * 0.6),
                  rot=(0, -math.degrees(a) + 60, 0), swatch="glow_white")
    return b.build(at=(0, 0, CENTRE_Z))


def make(open_):
    ibart.reset()
    mat = ibart.atlas_material("PortalOpen" if open_ else "PortalClosed")
    root = ibart.empty("Portal")
    frame(mat, open_).parent = root
    mem = membrane(mat, open_)
    mem.parent = root
    name = "open" if open_ else "closed"
    if open_:
        ibart.node_clip(mem, "Swirl", 4.0, lambda t: ((0, 0, 0), (0, 360 * t / 4.0, 0)), step=4)
    ibart.empty("Entry", at=(0, -1.2, 0.4), parent=root)
    ibart.export(f"places/portal_{name}", f"a hub portal, {name}; its trigger is the designers' own, 'Entry' in front",
                 animated=open_)


which = ibart.script_args() or ["open", "closed"]
for w in which:
    make(w == "open")
