"""The quest character of the headquarters: the station's chief engineer, bareheaded in a long green
coat with gold trim and a data pad, so she never reads as the player or a robot.
blender -b --factory-startup -P art/models/npc.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import humanoid as hu  # noqa: E402
import ibart  # noqa: E402


def build_mesh():
    b = ibart.Builder("QuestGiverBody", [ibart.atlas_material("QuestGiver")])
    # head: face, hair with a swept crest, a headset with one glowing lens
    b.box((0.2, 0.22, 0.25), at=(0, -0.01, 1.72), swatch="skin", bone="Head", bevel=0.05)
    b.box((0.22, 0.2, 0.1), at=(0, 0.03, 1.84), swatch="hair", bone="Head", bevel=0.04)
    b.box((0.2, 0.08, 0.22), at=(0, 0.1, 1.72), swatch="hair", bone="Head", bevel=0.03)
    b.box((0.12, 0.1, 0.12), at=(0, 0.13, 1.58), swatch="hair", bone="Head", bevel=0.03)
    b.box((0.14, 0.02, 0.025), at=(0, -0.12, 1.74), swatch="black", bone="Head")
    b.cylinder(0.035, 0.03, at=(0.11, -0.02, 1.72), rot=(0, 90, 0), swatch="gunmetal", bone="Head", segments=8)
    b.cylinder(0.02, 0.02, at=(0.09, -0.12, 1.71), rot=(90, 0, 0), swatch="screen_green", bone="Head", segments=6)
    b.cylinder(0.055, 0.12, at=(0, 0, 1.56), swatch="skin", bone="Neck", segments=8)
    # coat: torso, collar, skirt panels on the thighs so they swing with the legs
    b.box((0.38, 0.24, 0.32), at=(0, 0, 1.36), swatch="coat", bone="Chest", bevel=0.04, taper=(1.08, 1.0))
    b.box((0.3, 0.2, 0.06), at=(0, 0.0, 1.52), swatch="coat_trim", bone="Chest", bevel=0.02)
    b.box((0.04, 0.01, 0.3), at=(0.04, -0.125, 1.3), swatch="coat_trim", bone="Chest")
    b.box((0.1, 0.02, 0.06), at=(-0.1, -0.125, 1.42), swatch="screen_blue", bone="Chest")
    b.box((0.34, 0.22, 0.22), at=(0, 0, 1.18), swatch="coat", bone="Spine", bevel=0.03)
    b.box((0.36, 0.24, 0.06), at=(0, 0, 1.07), swatch="boots", bone="Hips")
    b.box((0.36, 0.24, 0.14), at=(0, 0, 0.99), swatch="coat", bone="Hips", bevel=0.02)
    for x, s in ((1, "L"), (-1, "R")):
        b.box((0.19, 0.25, 0.4), at=(0.1 * x, 0, 0.74), swatch="coat", bone="UpperLeg." + s, bevel=0.03, taper=(0.95, 0.95))
        b.box((0.012, 0.26, 0.4), at=(0.19 * x, 0, 0.74), swatch="coat_trim", bone="UpperLeg." + s)
        b.box((0.11, 0.12, 0.4), at=(0.1 * x, 0, 0.32), swatch="suit_dark", bone="LowerLeg." + s, bevel=0.02)
        b.box((0.13, 0.26, 0.1), at=(0.1 * x, -0.05, 0.05), swatch="boots", bone="Foot." + s, bevel=0.03)
        b.box((0.14, 0.17, 0.12), at=(0.23 * x, 0, 1.46), swatch="coat", bone="UpperArm." + s, bevel=0.04)
    b.between((0.225, 0, 1.42), (0.25, 0, 1.17), 0.055, swatch="coat", bone="UpperArm.L")
    b.between((0.25, 0, 1.17), (0.27, 0, 0.95), 0.05, swatch="coat", bone="LowerArm.L")
    b.box((0.07, 0.09, 0.1), at=(0.27, 0, 0.88), swatch="skin", bone="Hand.L", bevel=0.02)
    b.between((-0.225, 0, 1.42), (-0.26, 0, 1.17), 0.055, swatch="coat", bone="UpperArm.R")
    b.between((-0.26, 0, 1.17), (-0.28, 0, 0.95), 0.05, swatch="coat", bone="LowerArm.R")
    b.box((0.07, 0.09, 0.1), at=(-0.28, 0, 0.88), swatch="skin", bone="Hand.R", bevel=0.02)
    # the data pad in her right hand
    b.box((0.02, 0.16, 0.22), at=(-0.32, -0.03, 0.86), swatch="gunmetal", bone="Hand.R", bevel=0.005)
    b.box((0.005, 0.13, 0.18), at=(-0.332, -0.03, 0.86), swatch="screen_blue", bone="Hand.R")
    return b.build()


def main():
    ibart.reset()
    arm = ibart.armature("QuestGiver", hu.skeleton(gun_arm=False))
    ibart.bind(build_mesh(), arm)
    ibart.empty("Marker", at=(0, 0, 2.2), parent=arm, bone="Head")
    ibart.clip(arm, "Idle", 2.0, hu.idle)
    ibart.clip(arm, "Talk", 1.5, hu.talk)
    ibart.clip(arm, "Wave", 1.2, hu.wave)
    ibart.clip(arm, "Walk", 1.0, lambda t: hu.walk(t, gun_arm=False))
    ibart.export("characters/quest_giver", "the quest character in HQ; node 'Marker' above her head for the quest marker",
                 animated=True)


main()
