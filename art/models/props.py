"""Props that the places' behaviours animate. Each moving part is its own node with its pivot where
it turns or slides, so code can drive it; the clips show the intended motion and serve previews.
  fan         "Blades" spins about the fan's axis (clip "Spin")
  flicker_lamp "Bulb" is the glowing part to switch; "Light" marks where a light goes
  door        "DoorLeft" / "DoorRight" slide apart (clips "Open", "Close"); fits the kit's doorway
  hover_pad   "Pad" floats over its base (clip "Hover")
  sign        "Board" hangs from its hinge at the top (clip "Sway")
blender -b --factory-startup -P art/models/props.py [-- NAME ...]"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ibart  # noqa: E402


def fan(mat):
    root = ibart.empty("Fan")
    b = ibart.Builder("Housing", [mat])
    b.torus(0.7, 0.1, rot=(90, 0, 0), at=(0, 0, 1.0), swatch="gunmetal", segments=20, sides=6)
    b.box((1.7, 0.2, 1.7), at=(0, 0.2, 1.0), swatch="dark_grey", bevel=0.05)
    for r in (0, 90):
        b.box((1.4, 0.04, 0.05), at=(0, -0.12, 1.0), rot=(0, r, 0), swatch="steel")
    b.box((0.3, 0.05, 0.1), at=(0.6, -0.12, 1.75), swatch="hazard_yellow")
    b.build(parent=root)
    blades = ibart.Builder("Blades", [mat])
    blades.cylinder(0.12, 0.14, rot=(90, 0, 0), swatch="steel", segments=10)
    for k in range(4):
        a = math.radians(90 * k)
        blades.box((0.22, 0.03, 0.5), at=(0.33 * math.sin(a), 0, 0.33 * math.cos(a)), rot=(0, 90 * k, 0), swatch="light_grey")
    obj = blades.build(at=(0, 0.02, 1.0), parent=root)
    ibart.node_clip(obj, "Spin", 0.6, lambda t: ((0, 0, 0), (0, 360 * t / 0.6, 0)), step=1)
    return "a wall fan, 1.7 m square; 'Blades' spins about its facing axis"


def flicker_lamp(mat):
    root = ibart.empty("FlickerLamp")
    b = ibart.Builder("Fixture", [mat])
    b.box((0.3, 0.12, 0.4), at=(0, 0.1, 2.6), swatch="gunmetal", bevel=0.02)
    b.between((0, 0.06, 2.55), (0, -0.3, 2.55), 0.03, swatch="steel", segments=6)
    for k in range(4):
        a = math.radians(90 * k + 45)
        b.box((0.02, 0.02, 0.3), at=(0.14 * math.cos(a), -0.35 + 0.14 * math.sin(a), 2.45), swatch="black")
    b.box((0.34, 0.34, 0.04), at=(0, -0.35, 2.62), swatch="black")
    b.build(parent=root)
    bulb = ibart.Builder("Bulb", [mat])
    bulb.sphere(0.11, swatch="lamp_warm", segments=8, rings=5)
    bulb.build(at=(0, -0.35, 2.45), parent=root)
    ibart.empty("Light", at=(0, -0.35, 2.4), parent=root)
    return "a caged wall lamp for flickering lights; 'Bulb' glows, 'Light' marks the light"


def door(mat):
    root = ibart.empty("Door")
    for name, x in (("DoorLeft", 0.55), ("DoorRight", -0.55)):
        b = ibart.Builder(name, [mat])
        b.box((1.1, 0.15, 3.0), at=(0, 0, 1.5), swatch="grey", bevel=0.03)
        b.box((0.9, 0.17, 0.08), at=(0, 0, 2.2), swatch="hazard_yellow")
        b.box((0.9, 0.17, 0.08), at=(0, 0, 0.8), swatch="hazard_yellow")
        b.box((0.05, 0.18, 1.2), at=(-0.52 * (1 if x > 0 else -1), 0, 1.5), swatch="screen_green")
        obj = b.build(at=(x, 0, 0), parent=root)
        side = 1 if x > 0 else -1
        ibart.node_clip(obj, "Open", 1.0, lambda t, s=side: ((s * 1.0 * ibart_ease(t / 1.0), 0, 0), (0, 0, 0)), loop=False, step=2)
        ibart.node_clip(obj, "Close", 1.0, lambda t, s=side: ((s * 1.0 * (1 - ibart_ease(t / 1.0)), 0, 0), (0, 0, 0)), loop=False,
                        step=2)
    return "a sliding double door for the kit's doorway (2.2 x 3 m); panels slide 1 m each"


def ibart_ease(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3 - 2 * x)


def hover_pad(mat):
    root = ibart.empty("HoverPad")
    b = ibart.Builder("Base", [mat])
    b.cylinder(1.3, 0.2, at=(0, 0, 0.1), swatch="dark_grey", segments=12, smooth=False)
    b.torus(1.1, 0.05, at=(0, 0, 0.22), swatch="pickup_core", segments=16, sides=4)
    b.build(parent=root)
    pad = ibart.Builder("Pad", [mat])
    pad.cylinder(1.0, 0.18, swatch="steel", segments=12, smooth=False)
    pad.cylinder(0.8, 0.02, at=(0, 0, 0.1), swatch="hazard_yellow", segments=12)
    pad.cylinder(0.6, 0.03, at=(0, 0, -0.1), swatch="pickup_core", segments=12)
    obj = pad.build(at=(0, 0, 0.8), parent=root)
    ibart.node_clip(obj, "Hover", 2.0, lambda t: ((0, 0, 0.12 * math.sin(2 * math.pi * t / 2.0)), (0, 0, 8 * t)), step=2)
    return "a hovering platform, 2 m across, floating 0.8 m over its base"


def sign(mat):
    root = ibart.empty("Sign")
    b = ibart.Builder("Bracket", [mat])
    b.box((0.1, 0.1, 3.2), at=(-1.0, 0, 1.6), swatch="gunmetal")
    b.box((1.3, 0.1, 0.1), at=(-0.4, 0, 3.2), swatch="gunmetal")
    b.build(parent=root)
    board = ibart.Builder("Board", [mat])
    for x in (-0.2, 0.2):
        board.box((0.02, 0.02, 0.3), at=(x, 0, -0.15), swatch="steel")
    board.box((0.9, 0.06, 0.5), at=(0, 0, -0.55), swatch="tile_blue", bevel=0.02)
    board.prism([(-0.25, -0.1), (0.1, -0.1), (0.1, -0.2), (0.3, 0.0), (0.1, 0.2), (0.1, 0.1), (-0.25, 0.1)], 0.07,
                at=(0, 0, -0.55), swatch="glow_white")
    obj = board.build(at=(0, 0, 3.15), parent=root)
    ibart.node_clip(obj, "Sway", 2.4, lambda t: ((0, 0, 0), (8 * math.sin(2 * math.pi * t / 2.4), 0, 0)), step=2)
    return "a hanging arrow sign; 'Board' swings about its hinge at the top"


PROPS = {"fan": fan, "flicker_lamp": flicker_lamp, "door": door, "hover_pad": hover_pad, "sign": sign}


def main():
    for name in ibart.script_args() or list(PROPS):
        ibart.reset()
        purpose = PROPS[name](ibart.atlas_material("Props"))
        ibart.export("props/" + name, purpose, animated=True)


main()
