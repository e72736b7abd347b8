"""What a cured robot drops: a health capsule, an energy cell and the robot's spent fault core.
Each turns and bobs with its "Spin" clip on the "Pickup" node (the root stays where it was dropped).
blender -b --factory-startup -P art/models/pickups.py [-- health|energy|core]"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ibart  # noqa: E402


def health(b):
    b.cylinder(0.16, 0.3, rot=(0, 90, 0), swatch="white", segments=10)
    for x in (0.17, -0.17):
        b.sphere(0.16, at=(x, 0, 0), scale=(0.6, 1, 1), swatch="white", segments=10, rings=5)
    b.box((0.08, 0.34, 0.26), swatch="pickup_health")
    b.box((0.08, 0.26, 0.34), swatch="pickup_health")


def energy(b):
    b.cylinder(0.11, 0.34, swatch="pickup_energy", segments=8)
    for k in range(4):
        a = math.radians(90 * k)
        b.box((0.04, 0.04, 0.36), at=(0.11 * math.cos(a), 0.11 * math.sin(a), 0), swatch="gunmetal")
    for z in (0.2, -0.2):
        b.cylinder(0.15, 0.06, at=(0, 0, z), swatch="steel", segments=8, smooth=False)
    b.cylinder(0.05, 0.06, at=(0, 0, 0.26), swatch="copper", segments=6)


def core(b):
    b.sphere(0.15, swatch="pickup_core", segments=8, rings=4, smooth=False)
    b.torus(0.22, 0.025, rot=(90, 0, 0), swatch="robot_joint", segments=14, sides=4)
    b.torus(0.22, 0.025, rot=(0, 90, 0), swatch="robot_joint", segments=14, sides=4)
    for k in range(4):
        a = math.radians(90 * k + 45)
        b.box((0.06, 0.06, 0.14), at=(0.2 * math.cos(a), 0, 0.2 * math.sin(a)), rot=(0, -math.degrees(a) + 90, 0),
              swatch="robot_spike")


KINDS = {"health": health, "energy": energy, "core": core}


def make(kind):
    ibart.reset()
    mat = ibart.atlas_material("Pickup")
    root = ibart.empty("PickupRoot")
    b = ibart.Builder("Pickup", [mat])
    KINDS[kind](b)
    obj = b.build(at=(0, 0, 0.5), parent=root)
    ibart.node_clip(obj, "Spin", 2.0, lambda t: ((0, 0, 0.08 * math.sin(2 * math.pi * t / 2.0)), (0, 0, 360 * t / 2.0)),
                    step=2)
    ibart.export(f"pickups/{kind}", f"{kind} pickup dropped by a cured robot (the drop template)", animated=True)


for k in ibart.script_args() or list(KINDS):
    make(k)
