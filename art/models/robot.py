"""The hostile robot: a hunched sentry with a slit eye, shoulder spikes, a claw on the left arm and a
cannon for a right forearm. Everything the cure repaints uses the robot_* swatches, so swapping
the body's "Robot" material for the cured atlas turns red glow to green/blue and the dark shell white.
blender -b --factory-startup -P art/models/robot.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import ibart  # noqa: E402
from humanoid import ease, pulse  # noqa: E402

BONES = [
    ("Root", (0, 0, 0), (0, 0, 0.2), None),
    ("Hips", (0, 0, 0.95), (0, 0, 1.05), "Root"),
    ("Spine", (0, 0, 1.05), (0, 0.04, 1.26), "Hips"),
    ("Chest", (0, 0.04, 1.26), (0, 0.0, 1.6), "Spine"),
    ("Head", (0, -0.08, 1.62), (0, -0.14, 1.86), "Chest"),
    ("Antenna", (0.1, 0.0, 1.82), (0.12, 0.06, 2.05), "Head"),
    ("UpperArm.L", (0.38, 0, 1.52), (0.44, 0, 1.2), "Chest"),
    ("LowerArm.L", (0.44, 0, 1.2), (0.44, -0.1, 0.92), "UpperArm.L"),
    ("Claw.L", (0.44, -0.1, 0.92), (0.44, -0.16, 0.76), "LowerArm.L"),
    ("UpperArm.R", (-0.38, 0, 1.52), (-0.44, 0, 1.2), "Chest"),
    ("LowerArm.R", (-0.44, 0, 1.2), (-0.44, -0.42, 1.16), "UpperArm.R"),
    ("UpperLeg.L", (0.18, 0, 0.95), (0.2, -0.1, 0.55), "Hips"),
    ("LowerLeg.L", (0.2, -0.1, 0.55), (0.2, 0.08, 0.14), "UpperLeg.L"),
    ("Foot.L", (0.2, 0.08, 0.14), (0.2, -0.2, 0.04), "LowerLeg.L"),
    ("UpperLeg.R", (-0.18, 0, 0.95), (-0.2, -0.1, 0.55), "Hips"),
    ("LowerLeg.R", (-0.2, -0.1, 0.55), (-0.2, 0.08, 0.14), "UpperLeg.R"),
    ("Foot.R", (-0.2, 0.08, 0.14), (-0.2, -0.2, 0.04), "LowerLeg.R"),
]


def build_mesh():
    b = ibart.Builder("RobotBody", [ibart.atlas_material("Robot")])
    shell, dark, joint, eye, panel, hazard, spike, vent = (
        "robot_shell", "robot_dark", "robot_joint", "robot_eye", "robot_panel", "robot_hazard", "robot_spike", "robot_vent")
    # torso
    b.box((0.62, 0.44, 0.42), at=(0, 0.03, 1.42), swatch=shell, bone="Chest", bevel=0.05, taper=(1.15, 1.0))
    b.box((0.28, 0.04, 0.12), at=(0, -0.2, 1.45), swatch=panel, bone="Chest", bevel=0.01)
    for k in range(3):
        b.box((0.06, 0.04, 0.14), at=(-0.2 + 0.2 * k, -0.19, 1.3), swatch=vent, bone="Chest")
    b.box((0.36, 0.2, 0.3), at=(0, 0.28, 1.44), swatch=dark, bone="Chest", bevel=0.04)
    for x in (0.1, -0.1):
        b.cylinder(0.05, 0.22, at=(x, 0.34, 1.66), swatch=joint, bone="Chest", segments=8)
        b.cylinder(0.035, 0.02, at=(x, 0.34, 1.78), swatch=panel, bone="Chest", segments=8)
    for x in (1, -1):
        b.box((0.28, 0.34, 0.18), at=(0.4 * x, 0.0, 1.62), rot=(0, -12 * x, 0), swatch=shell, bone="UpperArm." + ("L" if x > 0 else "R"), bevel=0.04)
        b.box((0.06, 0.3, 0.02), at=(0.46 * x, -0.02, 1.72), rot=(0, -12 * x, 0), swatch=hazard, bone="UpperArm." + ("L" if x > 0 else "R"))
        for k, y in enumerate((-0.08, 0.06)):
            b.cylinder(0.05, 0.2 - 0.05 * k, at=(0.36 * x, y, 1.78 - 0.02 * k), rot=(0, -25 * x, 0), radius2=0.0, swatch=spike,
                       bone="UpperArm." + ("L" if x > 0 else "R"), segments=6, smooth=False)
    b.between((0, 0, 1.0), (0, 0.04, 1.28), 0.12, swatch=joint, bone="Spine", segments=10)
    b.torus(0.13, 0.025, at=(0, 0.02, 1.14), swatch=dark, bone="Spine", segments=10, sides=4)
    b.box((0.46, 0.3, 0.2), at=(0, 0, 0.95), swatch=dark, bone="Hips", bevel=0.04)
    b.box((0.3, 0.05, 0.1), at=(0, -0.15, 0.95), swatch=hazard, bone="Hips")
    # head: low and forward, one slit eye and two lenses
    b.box((0.3, 0.32, 0.2), at=(0, -0.12, 1.73), swatch=dark, bone="Head", bevel=0.04, taper=(0.85, 0.9))
    b.box((0.26, 0.04, 0.05), at=(0, -0.29, 1.75), swatch=eye, bone="Head")
    for x in (0.07, -0.07):
        b.cylinder(0.028, 0.03, at=(x, -0.3, 1.69), rot=(90, 0, 0), swatch=eye, bone="Head", segments=8)
    b.box((0.22, 0.2, 0.07), at=(0, -0.16, 1.6), swatch=shell, bone="Head", bevel=0.02)
    b.box((0.32, 0.3, 0.04), at=(0, -0.1, 1.85), swatch=shell, bone="Head", bevel=0.015)
    b.between((0.1, 0.0, 1.84), (0.12, 0.06, 2.04), 0.012, swatch=joint, bone="Antenna", segments=5)
    b.sphere(0.025, at=(0.12, 0.06, 2.05), swatch=eye, bone="Antenna", segments=6, rings=4)
    # arms: claw on the left, cannon on the right
    for x, s in ((1, "L"), (-1, "R")):
        b.between((0.39 * x, 0, 1.5), (0.44 * x, 0, 1.2), 0.07, swatch=joint, bone="UpperArm." + s, segments=8)
        b.box((0.14, 0.16, 0.2), at=(0.43 * x, 0, 1.33), swatch=shell, bone="UpperArm." + s, bevel=0.03)
    b.box((0.16, 0.18, 0.3), at=(0.44, -0.05, 1.06), rot=(20, 0, 0), swatch=shell, bone="LowerArm.L", bevel=0.03)
    b.box((0.04, 0.06, 0.16), at=(0.52, -0.08, 1.06), rot=(20, 0, 0), swatch=panel, bone="LowerArm.L")
    for dx, dy in ((0.05, -0.03), (-0.05, -0.03), (0.0, 0.05)):
        b.cylinder(0.035, 0.22, at=(0.44 + dx, -0.15 + dy, 0.8), rot=(12, 0, 0), radius2=0.0, swatch=spike, bone="Claw.L",
                   segments=5, smooth=False)
    b.box((0.14, 0.14, 0.08), at=(0.44, -0.12, 0.9), swatch=joint, bone="Claw.L", bevel=0.02)
    b.between((-0.44, 0.04, 1.19), (-0.44, -0.4, 1.16), 0.1, swatch=dark, bone="LowerArm.R", segments=10)
    b.box((0.2, 0.3, 0.14), at=(-0.44, -0.1, 1.26), swatch=shell, bone="LowerArm.R", bevel=0.03)
    b.torus(0.1, 0.025, at=(-0.44, -0.38, 1.16), rot=(90, 0, 0), swatch=panel, bone="LowerArm.R", segments=10, sides=4)
    b.between((-0.44, -0.38, 1.16), (-0.44, -0.52, 1.16), 0.05, swatch=spike, bone="LowerArm.R", segments=8)
    b.box((0.04, 0.2, 0.03), at=(-0.44, -0.2, 1.34), swatch=hazard, bone="LowerArm.R")
    # legs: knees forward, heels back
    for x, s in ((1, "L"), (-1, "R")):
        b.between((0.18 * x, 0, 0.95), (0.2 * x, -0.1, 0.55), 0.06, swatch=joint, bone="UpperLeg." + s)
        b.box((0.16, 0.2, 0.34), at=(0.19 * x, -0.05, 0.76), rot=(-14, 0, 0), swatch=shell, bone="UpperLeg." + s, bevel=0.03)
        b.cylinder(0.08, 0.2, at=(0.2 * x, -0.1, 0.55), rot=(0, 90, 0), swatch=joint, bone="LowerLeg." + s, segments=8)
        b.box((0.13, 0.15, 0.4), at=(0.2 * x, -0.01, 0.34), rot=(24, 0, 0), swatch=dark, bone="LowerLeg." + s, bevel=0.03)
        b.box((0.03, 0.05, 0.14), at=(0.27 * x, -0.06, 0.38), rot=(24, 0, 0), swatch=panel, bone="LowerLeg." + s)
        b.box((0.2, 0.36, 0.09), at=(0.2 * x, -0.06, 0.05), swatch=shell, bone="Foot." + s, bevel=0.03, taper=(0.9, 0.8))
        b.box((0.12, 0.1, 0.08), at=(0.2 * x, 0.12, 0.1), swatch=joint, bone="Foot." + s, bevel=0.02)
    return b.build()


# --- clips (axes as in the humanoid clips: +X tips a bone's top forward) ----------------------------------------

def idle(t):
    s = math.sin(2 * math.pi * t / 3.0)
    return {"Head": (3 * math.sin(2 * math.pi * t / 1.5), 0, 30 * s), "Chest": (2, 0, 5 * s),
            "Antenna": (8 * math.sin(2 * math.pi * t / 0.75), 0, 0), "Hips": ((0, 0, 0), (0, 0, -0.01 * (1 + s)))}


def patrol_walk(t, period=1.2):
    p = 2 * math.pi * t / period
    s, c = math.sin(p), math.cos(p)
    return {
        "Hips": ((0, 0, 5 * s), (0, 0, -0.04 * abs(c))),
        "Chest": (6, 0, -6 * s),
        "Head": (-4, 0, 8 * s),
        "UpperLeg.L": (-22 * s, 0, 0), "LowerLeg.L": (28 * max(0.0, c), 0, 0), "Foot.L": (-8 * s, 0, 0),
        "UpperLeg.R": (22 * s, 0, 0), "LowerLeg.R": (28 * max(0.0, -c), 0, 0), "Foot.R": (8 * s, 0, 0),
        "UpperArm.L": (14 * s, -6, 0), "LowerArm.L": (-10, 0, 0),
        "UpperArm.R": (-8 - 6 * s, 5, 0),
        "Antenna": (10 * c, 0, 0),
    }


def aim_pose(recoil=0.0):
    return {"Chest": (4 - 6 * recoil, 0, -18), "Head": (-6, 0, 12), "Spine": (4, 0, -6),
            "UpperArm.R": (-78 + 14 * recoil, 0, 10), "LowerArm.R": (76 - 10 * recoil, 0, 0),
            "UpperArm.L": (-20, -20, 0), "LowerArm.L": (-30, 0, 0), "Claw.L": (20, 0, 0),
            "UpperLeg.L": (-14, 0, 0), "LowerLeg.L": (10, 0, 0), "UpperLeg.R": (10, 0, 0),
            "Hips": ((0, 0, 0), (0, 0, -0.05))}


def aim(t):
    """Raises the cannon (first 0.3 s), then holds it with a small tracking sway; loops on the hold."""
    k = ease(t / 0.3)
    hold = aim_pose()
    rest = idle(0)
    pose = {}
    for bone in set(hold) | set(rest):
        a = rest.get(bone, (0, 0, 0))
        h = hold.get(bone, (0, 0, 0))
        a_rot = a[0] if isinstance(a[0], tuple) else a
        h_rot = h[0] if isinstance(h[0], tuple) else h
        pose[bone] = tuple(a_rot[i] + (h_rot[i] - a_rot[i]) * k for i in range(3))
    pose["Hips"] = ((0, 0, 0), (0, 0, -0.05 * k))
    return pose


def shoot(t):
    return aim_pose(pulse(t, 0.06, 0.25))


def hit(t):
    k = pulse(t, 0.1, 0.4)
    return {"Chest": (-18 * k, 0, 10 * k), "Head": (-20 * k, 0, -12 * k), "Spine": (-8 * k, 0, 0),
            "UpperArm.L": (-15 * k, -30 * k, 0), "UpperArm.R": (-20 * k, 25 * k, 0),
            "UpperLeg.L": (12 * k, 0, 0), "LowerLeg.L": (18 * k, 0, 0),
            "Hips": ((0, 0, 0), (0, 0.08 * k, -0.03 * k)), "Antenna": (-30 * k, 0, 0)}


def cured(t):
    """Shudders as the fault clears, sinks to one knee, then looks up with its arms at rest: a calm
    pose that the clip ends on and holds."""
    shake = max(0.0, 1 - t / 0.6) * math.sin(t * 60) * 6
    sink = ease((t - 0.4) / 0.8)
    up = ease((t - 1.3) / 0.6)
    return {
        "Root": ((0, 0, 0), (0, 0, 0)),
        "Hips": ((shake * 0.5, 0, shake), (0, 0.05 * sink, -0.38 * sink)),
        "Chest": (25 * sink - 30 * up + shake, 0, 0),
        "Spine": (10 * sink - 8 * up, 0, 0),
        "Head": (30 * sink - 50 * up, 0, shake * 2),
        "UpperLeg.L": (-75 * sink, 0, 0), "LowerLeg.L": (70 * sink, 0, 0), "Foot.L": (-5 * sink, 0, 0),
        "UpperLeg.R": (10 * sink, 0, 0), "LowerLeg.R": (95 * sink, 0, 0), "Foot.R": (-40 * sink, 0, 0),
        "UpperArm.L": (-10 * sink, -8, 0), "LowerArm.L": (-20 * sink, 0, 0), "Claw.L": (-20 * sink, 0, 0),
        "UpperArm.R": (5 * sink, 4, 0), "LowerArm.R": (-50 * sink, 0, 0),
        "Antenna": (40 * sink - 50 * up, 0, 0),
    }


def main():
    ibart.reset()
    arm = ibart.armature("Robot", BONES)
    mesh = build_mesh()
    ibart.bind(mesh, arm)
    ibart.empty("Muzzle", at=(-0.44, -0.54, 1.16), parent=arm, bone="LowerArm.R")
    ibart.empty("Eye", at=(0, -0.31, 1.75), parent=arm, bone="Head")
    ibart.clip(arm, "Idle", 3.0, idle)
    ibart.clip(arm, "PatrolWalk", 1.2, patrol_walk)
    ibart.clip(arm, "Aim", 0.5, aim, loop=False)
    ibart.clip(arm, "Shoot", 0.5, shoot)
    ibart.clip(arm, "Hit", 0.5, hit, loop=False)
    ibart.clip(arm, "Cured", 2.0, cured, loop=False)
    ibart.export("characters/robot", "the robot enemy (templates/Robot.json); body material 'Robot', cured look: "
                 "material 'RobotCured' = textures/atlas/palette_cured_*.png; nodes 'Muzzle', 'Eye'", animated=True)


main()
