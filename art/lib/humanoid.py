"""The human skeleton and its clips, shared by the player and the quest character.

Rotations are in the armature's axes (degrees): +X tips a bone's top forward and swings a hanging
limb backward, so a leg steps forward with a negative X and the spine leans forward with a positive
one. The right arm's rest pose holds the gun: upper arm down, forearm pointing forward."""
import math

# 19 joints.
def skeleton(gun_arm=True):
    fore_r = ((-0.25, 0.0, 1.17), (-0.25, -0.26, 1.15)) if gun_arm else ((-0.26, 0.0, 1.17), (-0.28, 0.0, 0.93))
    hand_r = (fore_r[1], (fore_r[1][0], fore_r[1][1] - 0.1, fore_r[1][2])) if gun_arm else ((-0.28, 0.0, 0.93), (-0.28, 0.0, 0.83))
    return [
        ("Root", (0, 0, 0), (0, 0, 0.2), None),
        ("Hips", (0, 0, 0.95), (0, 0, 1.1), "Root"),
        ("Spine", (0, 0, 1.1), (0, 0, 1.3), "Hips"),
        ("Chest", (0, 0, 1.3), (0, 0, 1.5), "Spine"),
        ("Neck", (0, 0, 1.5), (0, 0, 1.6), "Chest"),
        ("Head", (0, 0, 1.6), (0, 0, 1.85), "Neck"),
        ("UpperArm.L", (0.22, 0, 1.45), (0.25, 0, 1.17), "Chest"),
        ("LowerArm.L", (0.25, 0, 1.17), (0.27, 0, 0.93), "UpperArm.L"),
        ("Hand.L", (0.27, 0, 0.93), (0.27, 0, 0.83), "LowerArm.L"),
        ("UpperArm.R", (-0.22, 0, 1.45), (-0.25, 0, 1.17), "Chest"),
        ("LowerArm.R", fore_r[0], fore_r[1], "UpperArm.R"),
        ("Hand.R", hand_r[0], hand_r[1], "LowerArm.R"),
        ("UpperLeg.L", (0.1, 0, 0.95), (0.1, 0, 0.52), "Hips"),
        ("LowerLeg.L", (0.1, 0, 0.52), (0.1, 0, 0.1), "UpperLeg.L"),
        ("Foot.L", (0.1, 0, 0.1), (0.1, -0.15, 0.03), "LowerLeg.L"),
        ("UpperLeg.R", (-0.1, 0, 0.95), (-0.1, 0, 0.52), "Hips"),
        ("LowerLeg.R", (-0.1, 0, 0.52), (-0.1, 0, 0.1), "UpperLeg.R"),
        ("Foot.R", (-0.1, 0, 0.1), (-0.1, -0.15, 0.03), "LowerLeg.R"),
    ]


def ease(x):
    x = min(1.0, max(0.0, x))
    return x * x * (3 - 2 * x)


def pulse(t, peak, width):
    """0 -> 1 -> 0 around `peak`, `width` seconds either side."""
    return max(0.0, 1.0 - abs(t - peak) / width)


def idle(t, period=2.0):
    b = math.sin(2 * math.pi * t / period)
    return {
        "Spine": (1.5 * b, 0, 0),
        "Chest": (1.0 * b, 0, 0),
        "Head": (-1.5 * b, 0, 2 * math.sin(2 * math.pi * t / (period * 2))),
        "UpperArm.L": (2 * b, -4, 0),
        "LowerArm.L": (-8, 0, 0),
        "UpperArm.R": (-8 + 2 * b, 3, 0),
        "Hips": ((0, 0, 0), (0, 0, -0.01 * (b + 1))),
    }


def gait(t, period, thigh, knee, arm, lean, bob, elbow, gun_arm=True):
    p = 2 * math.pi * t / period
    s, c = math.sin(p), math.cos(p)
    pose = {
        "Hips": ((0, 0, 4 * s * (thigh / 25)), (0, 0, -bob * abs(s))),
        "Spine": (lean, 0, -3 * s),
        "Chest": (lean * 0.3, 0, -4 * s),
        "Head": (-lean * 0.8, 0, 3 * s),
        "UpperLeg.L": (-thigh * s, 0, 0),
        "LowerLeg.L": (5 + knee * max(0.0, c), 0, 0),
        "Foot.L": (-10 * s, 0, 0),
        "UpperLeg.R": (thigh * s, 0, 0),
        "LowerLeg.R": (5 + knee * max(0.0, -c), 0, 0),
        "Foot.R": (10 * s, 0, 0),
        "UpperArm.L": (arm * s, -5, 0),
        "LowerArm.L": (-elbow, 0, 0),
    }
    if gun_arm:
        pose["UpperArm.R"] = (-10 - arm * 0.2 * s, 4, 0)
    else:
        pose["UpperArm.R"] = (-arm * s, 5, 0)
        pose["LowerArm.R"] = (-elbow, 0, 0)
    return pose


def walk(t, gun_arm=True):
    return gait(t, 1.0, 25, 40, 20, 3, 0.03, 10, gun_arm)


def run(t, gun_arm=True):
    return gait(t, 0.66, 42, 85, 38, 14, 0.06, 65, gun_arm)


def aim_pose(recoil=0.0):
    return {
        "Chest": (0, 0, -12),
        "Spine": (2 - 4 * recoil, 0, -6),
        "Head": (0, 0, 14),
        "UpperArm.R": (-82 + 10 * recoil, 0, 8),
        "LowerArm.R": (78 - 6 * recoil, 0, 0),
        "Hand.R": (4 - 10 * recoil, 0, 0),
        "UpperArm.L": (-55, 0, -30),
        "LowerArm.L": (-50, 0, 0),
        "UpperLeg.L": (-8, 0, 0),
        "UpperLeg.R": (8, 0, 0),
        "LowerLeg.L": (6, 0, 0),
    }


def shoot(t):
    return aim_pose(pulse(t, 0.05, 0.2))


def hurt(t):
    k = pulse(t, 0.12, 0.38)
    return {
        "Spine": (-14 * k, 0, 6 * k),
        "Chest": (-8 * k, 0, 0),
        "Head": (-18 * k, 0, -6 * k),
        "UpperArm.L": (-20 * k, -25 * k, 0),
        "UpperArm.R": (-10 - 15 * k, 20 * k, 0),
        "UpperLeg.R": (10 * k, 0, 0),
        "LowerLeg.R": (15 * k, 0, 0),
        "Hips": ((0, 0, 0), (0, 0.05 * k, -0.02 * k)),
    }


def die(t):
    buckle = ease(t / 0.35)
    fall = ease((t - 0.25) / 0.7)
    return {
        "Root": ((-88 * fall, 0, 0), (0, 0.1 * fall, 0.14 * fall)),
        "Hips": ((0, 0, 0), (0, 0, -0.12 * buckle * (1 - fall))),
        "Spine": (12 * buckle * (1 - fall) - 6 * fall, 0, 0),
        "Head": (-20 * fall, 0, 15 * fall),
        "UpperLeg.L": (-35 * buckle * (1 - fall) - 10 * fall, -6 * fall, 0),
        "LowerLeg.L": (60 * buckle * (1 - fall) + 10 * fall, 0, 0),
        "UpperLeg.R": (-25 * buckle * (1 - fall), 8 * fall, 0),
        "LowerLeg.R": (50 * buckle * (1 - fall) + 20 * fall, 0, 0),
        "UpperArm.L": (-30 * fall, -55 * fall, 0),
        "LowerArm.L": (-20 * fall, 0, 0),
        "UpperArm.R": (-10 - 40 * fall, 60 * fall, 0),
        "LowerArm.R": (20 * fall, 0, 0),
    }


def talk(t):
    """Quest character: explains with one hand, nods now and then."""
    g = math.sin(2 * math.pi * t / 1.5)
    return {
        "Head": (4 * math.sin(2 * math.pi * t / 0.75), 0, 6 * g),
        "Spine": (2, 0, 3 * g),
        "UpperArm.R": (-40 - 8 * g, 0, -15),
        "LowerArm.R": (-60 + 15 * g, 0, 0),
        "Hand.R": (-10 * g, 0, 0),
        "UpperArm.L": (2, -4, 0),
        "LowerArm.L": (-10, 0, 0),
    }


def wave(t):
    w = math.sin(2 * math.pi * t / 0.6)
    return {
        "Head": (-4, 0, -8),
        "Spine": (-2, 0, 4),
        "UpperArm.L": (0, -150, 0),
        "LowerArm.L": (0, -20 - 25 * w, 0),
        "UpperArm.R": (2, 4, 0),
        "LowerArm.R": (-10, 0, 0),
    }
