"""The player: a suited field medic with a backpack power cell and a laser pistol in the right hand.
Blue suit with orange trim and a cyan visor so the silhouette reads against every level.
blender -b --factory-startup -P art/models/player.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import humanoid as hu  # noqa: E402
import ibart  # noqa: E402


def body(b, suit="suit_blue", dark="suit_dark", trim="suit_trim", visor="visor", helmet=True):
    """The armoured human body on the humanoid skeleton (gun arm pose)."""
    # head
    if helmet:
        b.box((0.26, 0.29, 0.27), at=(0, 0.0, 1.73), swatch=suit, bone="Head", bevel=0.04)
        b.box((0.23, 0.06, 0.1), at=(0, -0.135, 1.74), swatch=visor, bone="Head", bevel=0.015)
        b.box((0.05, 0.24, 0.06), at=(0, 0.02, 1.875), swatch=trim, bone="Head", bevel=0.01)
        for x in (0.14, -0.14):
            b.cylinder(0.05, 0.04, at=(x, 0.01, 1.72), rot=(0, 90, 0), swatch=dark, bone="Head", segments=10)
    b.cylinder(0.06, 0.12, at=(0, 0, 1.56), swatch=dark, bone="Neck", segments=8)
    # torso
    b.box((0.44, 0.27, 0.3), at=(0, 0, 1.37), swatch=suit, bone="Chest", bevel=0.04, taper=(1.05, 1.0))
    b.box((0.3, 0.05, 0.16), at=(0, -0.14, 1.4), swatch=trim, bone="Chest", bevel=0.015)
    b.box((0.27, 0.15, 0.32), at=(0, 0.19, 1.35), swatch="gunmetal", bone="Chest", bevel=0.03)
    b.box((0.05, 0.02, 0.22), at=(0, 0.27, 1.35), swatch="gun_glow", bone="Chest")
    b.box((0.32, 0.21, 0.2), at=(0, 0, 1.2), swatch=dark, bone="Spine", bevel=0.03)
    b.box((0.35, 0.23, 0.16), at=(0, 0, 1.0), swatch=dark, bone="Hips", bevel=0.03)
    b.box((0.37, 0.25, 0.05), at=(0, 0, 1.09), swatch=trim, bone="Hips")
    # arms
    for side, x in (("L", 1), ("R", -1)):
        b.box((0.17, 0.2, 0.13), at=(0.25 * x, 0, 1.47), swatch=suit, bone="UpperArm." + side, bevel=0.04)
        b.between((0.225 * x, 0, 1.42), (0.25 * x, 0, 1.17), 0.055, swatch=dark, bone="UpperArm." + side)
    b.between((0.25, 0, 1.17), (0.27, 0, 0.95), 0.05, swatch=dark, bone="LowerArm.L")
    b.box((0.11, 0.12, 0.14), at=(0.265, 0, 1.02), swatch=suit, bone="LowerArm.L", bevel=0.02)
    b.box((0.08, 0.1, 0.11), at=(0.27, 0, 0.88), swatch="gunmetal", bone="Hand.L", bevel=0.015)
    b.between((-0.25, 0, 1.17), (-0.25, -0.24, 1.15), 0.05, swatch=dark, bone="LowerArm.R")
    b.box((0.12, 0.14, 0.11), at=(-0.25, -0.13, 1.155), swatch=suit, bone="LowerArm.R", bevel=0.02)
    b.box((0.08, 0.11, 0.1), at=(-0.25, -0.3, 1.14), swatch="gunmetal", bone="Hand.R", bevel=0.015)
    # legs
    for side, x in (("L", 1), ("R", -1)):
        b.box((0.15, 0.17, 0.44), at=(0.1 * x, 0, 0.74), swatch=suit, bone="UpperLeg." + side, bevel=0.03, taper=(1.1, 1.05))
        b.box((0.13, 0.14, 0.42), at=(0.1 * x, 0.005, 0.31), swatch=dark, bone="LowerLeg." + side, bevel=0.03, taper=(1.1, 1.1))
        b.box((0.12, 0.06, 0.14), at=(0.1 * x, -0.08, 0.5), swatch=trim, bone="LowerLeg." + side, bevel=0.02)
        b.box((0.13, 0.27, 0.09), at=(0.1 * x, -0.05, 0.045), swatch="black", bone="Foot." + side, bevel=0.02)


def laser_pistol(b, bone="Hand.R", hand=(-0.25, -0.3, 1.14)):
    x, y, z = hand
    b.box((0.07, 0.09, 0.13), at=(x, y + 0.01, z - 0.06), rot=(-15, 0, 0), swatch="gun_body", bone=bone, bevel=0.01)
    b.box((0.1, 0.42, 0.11), at=(x, y - 0.12, z + 0.045), swatch="gun_body", bone=bone, bevel=0.02)
    b.box((0.105, 0.2, 0.035), at=(x, y - 0.06, z + 0.11), swatch="suit_trim", bone=bone)
    b.box((0.06, 0.12, 0.05), at=(x, y + 0.1, z + 0.07), swatch="gunmetal", bone=bone, bevel=0.01)
    b.cylinder(0.036, 0.16, at=(x, y - 0.4, z + 0.055), rot=(90, 0, 0), swatch="steel", bone=bone, segments=10)
    for k in range(3):
        b.cylinder(0.052, 0.022, at=(x, y - 0.22 - 0.06 * k, z + 0.055), rot=(90, 0, 0), swatch="gun_glow", bone=bone, segments=10)
    b.box((0.03, 0.1, 0.05), at=(x + 0.06, y - 0.05, z + 0.035), swatch="gun_glow", bone=bone)
    return (x, y - 0.49, z + 0.055)


def main():
    ibart.reset()
    arm = ibart.armature("Player", hu.skeleton(gun_arm=True))
    b = ibart.Builder("PlayerBody", [ibart.atlas_material("Player")])
    body(b)
    muzzle = laser_pistol(b)
    mesh = b.build()
    ibart.bind(mesh, arm)
    ibart.empty("Muzzle", at=muzzle, parent=arm, bone="Hand.R")
    ibart.clip(arm, "Idle", 2.0, hu.idle)
    ibart.clip(arm, "Walk", 1.0, hu.walk)
    ibart.clip(arm, "Run", 0.66, hu.run)
    ibart.clip(arm, "Shoot", 0.4, hu.shoot)
    ibart.clip(arm, "Hurt", 0.5, hu.hurt, loop=False)
    ibart.clip(arm, "Die", 1.2, hu.die, loop=False)
    ibart.export("characters/player", "the player character (templates/Player.json); muzzle node 'Muzzle' for the beam",
                 animated=True)


if __name__ == "__main__":
    main()
