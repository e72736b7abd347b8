#!/usr/bin/python3
"""Makes the game's sound effects as 16-bit mono WAV files in content/sounds/ (22050 Hz: short
clips, played often, decoded once). Names ending in _loop, and ambient_wind, loop seamlessly.
Usage: make_sounds.py [name ...]   (without names: all of them)"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import synth as sy  # noqa: E402

RATE = 22050
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "sounds")


def n(sec):
    return int(sec * RATE)


def sweep(f0, f1, dur, shape="saw", curve=2.0, **kw):
    t = np.linspace(0, 1, n(dur))
    return sy.osc(f0 + (f1 - f0) * t ** (1 / curve), dur, RATE, shape, **kw)


# --- the player's laser and the robots -----------------------------------------------------------------------

def laser():
    d = 0.28
    zap = sweep(2400, 380, d, "saw", curve=3, harmonics=10, bright=0.8) * sy.decay(n(d), RATE, 0.09)
    ring = sy.osc(1320, d, RATE, "sine", vibrato=0.02, vib_rate=40) * sy.decay(n(d), RATE, 0.05) * 0.4
    hiss = sy.band(sy.noise(n(d), 3), RATE, lo=3000) * sy.decay(n(d), RATE, 0.03) * 0.3
    return sy.fade(zap * 0.6 + ring + hiss, RATE)


def laser_hit():
    d = 0.3
    crack = sy.band(sy.noise(n(d), 5), RATE, lo=800, hi=7000) * sy.decay(n(d), RATE, 0.05)
    sizzle = sy.band(sy.noise(n(d), 6), RATE, lo=4000) * sy.decay(n(d), RATE, 0.12) * 0.4
    ping = sweep(900, 600, d, "triangle") * sy.decay(n(d), RATE, 0.06) * 0.5
    return sy.fade(crack + sizzle + ping, RATE)


def robot_shot():
    d = 0.4
    thump = sweep(220, 60, d, "sine", curve=0.5) * sy.decay(n(d), RATE, 0.12)
    buzz = sweep(700, 150, d, "square", harmonics=14, bright=0.9) * sy.decay(n(d), RATE, 0.08) * 0.35
    blast = sy.band(sy.noise(n(d), 8), RATE, lo=200, hi=3000) * sy.decay(n(d), RATE, 0.06) * 0.6
    return sy.fade(thump + buzz + blast, RATE)


def robot_hit():
    d = 0.35
    clank = sum(sy.osc(f, d, RATE, "sine") * sy.decay(n(d), RATE, 0.08 + 0.02 * i) for i, f in enumerate((523, 1187, 1913, 2771)))
    clank *= 0.3
    knock = sy.band(sy.noise(n(d), 9), RATE, lo=300, hi=2500) * sy.decay(n(d), RATE, 0.02)
    return sy.fade(clank + knock, RATE)


def servo_step():
    d = 0.45
    whine = sweep(380, 620, 0.18, "saw", harmonics=8, bright=0.7) * sy.adsr(n(0.18), RATE, 0.01, 0.05, 0.6, 0.05) * 0.25
    whine = np.concatenate([whine, np.zeros(n(d) - len(whine))])[:n(d)]
    stomp = np.zeros(n(d))
    k = n(0.16)
    body = sweep(120, 45, d - 0.16, "sine", curve=0.5)[:len(stomp) - k]
    m = len(body)
    clack = sy.band(sy.noise(m, 12), RATE, lo=500, hi=4000) * sy.decay(m, RATE, 0.02) * 0.5
    stomp[k:k + m] = body * sy.decay(m, RATE, 0.08) + clack
    return sy.fade(whine + stomp, RATE)


def servo_hum_loop():
    d = 2.0  # 100 Hz and its partners repeat a whole number of times in 2 s
    hum = sy.osc(100, d, RATE, "saw", harmonics=10, bright=0.6) * 0.25 + sy.osc(150, d, RATE, "sine") * 0.15
    wobble = 1 + 0.3 * np.sin(2 * np.pi * 1.0 * np.arange(n(d)) / RATE)
    air = sy.band(sy.noise(n(d), 14), RATE, lo=1500, hi=5000, circular=True) * 0.05
    return hum * wobble + air


def cure():
    d = 1.2
    notes = (523.25, 659.25, 783.99, 1046.5)
    out = np.zeros(n(d))
    for i, f in enumerate(notes):
        start = n(0.09 * i)
        length = n(d) - start
        bell = (sy.osc(f, length / RATE, RATE, "sine") + 0.4 * sy.osc(f * 2.01, length / RATE, RATE, "sine") +
                0.2 * sy.osc(f * 3.0, length / RATE, RATE, "sine"))
        out[start:] += bell * sy.decay(length, RATE, 0.35) * 0.3
    shimmer = sy.band(sy.noise(n(d), 15), RATE, lo=5000) * sy.adsr(n(d), RATE, 0.3, 0.2, 0.3, 0.6) * 0.06
    return sy.fade(sy.echo(out + shimmer, RATE, 0.11, 0.35, 4, circular=False), RATE, fout=0.2)


# --- the player ----------------------------------------------------------------------------------------------

def footstep(seed, pitch):
    d = 0.16
    thud = sweep(140 * pitch, 60 * pitch, d, "sine", curve=0.5) * sy.decay(n(d), RATE, 0.03)
    scuff = sy.band(sy.noise(n(d), seed), RATE, lo=600 * pitch, hi=5000) * sy.decay(n(d), RATE, 0.025) * 0.6
    return sy.fade(thud + scuff, RATE)


def hurt():
    d = 0.35
    grunt = sweep(300, 180, d, "saw", harmonics=8, bright=0.6) * sy.adsr(n(d), RATE, 0.01, 0.1, 0.5, 0.15) * 0.5
    impact = sy.band(sy.noise(n(d), 21), RATE, lo=200, hi=2000) * sy.decay(n(d), RATE, 0.04)
    return sy.fade(grunt + impact, RATE)


def death():
    d = 1.4
    fall = sweep(400, 50, d, "saw", curve=0.6, harmonics=10, bright=0.7) * sy.decay(n(d), RATE, 0.5) * 0.5
    crash = sy.band(sy.noise(n(d), 22), RATE, lo=100, hi=3000) * sy.decay(n(d), RATE, 0.25) * 0.6
    return sy.fade(fall + crash, RATE, fout=0.2)


def pickup():
    d = 0.35
    out = np.zeros(n(d))
    for i, f in enumerate((880, 1320, 1760)):
        s = n(0.05 * i)
        out[s:] += sy.osc(f, (n(d) - s) / RATE, RATE, "triangle") * sy.decay(n(d) - s, RATE, 0.08) * 0.35
    return sy.fade(out, RATE)


# --- places --------------------------------------------------------------------------------------------------

def hovercraft_loop():
    d = 2.0
    t = np.arange(n(d)) / RATE
    drone = sy.osc(55, d, RATE, "saw", harmonics=16, bright=0.8) * 0.3 + sy.osc(110, d, RATE, "square", harmonics=7) * 0.1
    fan = sy.band(sy.noise(n(d), 31), RATE, lo=300, hi=2500, circular=True) * (0.6 + 0.4 * np.sin(2 * np.pi * 12 * t)) * 0.3
    return drone * (1 + 0.1 * np.sin(2 * np.pi * 0.5 * t)) + fan


def portal_hum_loop():
    d = 4.0
    t = np.arange(n(d)) / RATE
    chord = sum(sy.osc(f, d, RATE, "sine") for f in (110, 165, 220.5, 330.75)) * 0.15
    shimmer = sy.osc(880, d, RATE, "sine") * (0.5 + 0.5 * np.sin(2 * np.pi * 0.75 * t)) * 0.05
    swirl = sy.band(sy.noise(n(d), 33), RATE, lo=2000, hi=6000, circular=True) * (0.5 + 0.5 * np.sin(2 * np.pi * 0.25 * t)) * 0.06
    return chord * (1 + 0.2 * np.sin(2 * np.pi * 0.5 * t)) + shimmer + swirl


def portal_enter():
    d = 1.2
    rise = sweep(150, 1200, d, "saw", curve=1.5, harmonics=10, bright=0.7) * sy.adsr(n(d), RATE, 0.2, 0.3, 0.7, 0.4) * 0.35
    whoosh = sy.band(sy.noise(n(d), 34), RATE, lo=400, hi=4000) * sy.adsr(n(d), RATE, 0.5, 0.2, 0.6, 0.5) * 0.5
    return sy.fade(rise + whoosh, RATE, fout=0.2)


def wind_loop():
    d = 6.0
    t = np.arange(n(d)) / RATE
    gust = 0.6 + 0.4 * np.sin(2 * np.pi * t / d) * np.sin(2 * np.pi * 2 * t / d + 1)
    return sy.band(sy.noise(n(d), 7), RATE, lo=150, hi=900, circular=True) * gust * 0.8


def door():
    d = 1.0
    motor = sweep(200, 260, d, "saw", harmonics=8, bright=0.6) * sy.adsr(n(d), RATE, 0.05, 0.1, 0.7, 0.2) * 0.2
    slide = sy.band(sy.noise(n(d), 41), RATE, lo=300, hi=1500) * sy.adsr(n(d), RATE, 0.1, 0.1, 0.6, 0.3) * 0.3
    clunk = np.zeros(n(d))
    k = n(0.85)
    seg = sweep(160, 50, d - 0.85, "sine", curve=0.5)
    seg = seg[:len(clunk) - k]
    clunk[k:k + len(seg)] = seg * sy.decay(len(seg), RATE, 0.04)
    return sy.fade(motor + slide + clunk, RATE)


def alarm():
    # A two-tone siren: up then down, so it loops without a click when a warning light repeats it.
    up = sweep(600, 1100, 0.6, "square", curve=1.0, harmonics=6, bright=0.5)
    down = sweep(1100, 600, 0.6, "square", curve=1.0, harmonics=6, bright=0.5)
    return sy.fade(np.concatenate([up, down]) * 0.4, RATE, 0.01)


# --- the UI and the end of a level ---------------------------------------------------------------------------

def blip(f, d, shape="triangle", level=0.5):
    return sy.fade(sy.osc(f, d, RATE, shape, harmonics=6) * sy.decay(n(d), RATE, d / 3) * level, RATE, 0.002)


def ui_submit():
    a = blip(880, 0.07)
    b = blip(1320, 0.12)
    return np.concatenate([a, b])


def jingle(notes, beat, shape="square", level=0.35):
    out = []
    for f, beats in notes:
        d = beat * beats
        tone = sy.osc(f, d, RATE, shape, harmonics=8, bright=0.7) + 0.5 * sy.osc(f / 2, d, RATE, "triangle")
        out.append(tone * sy.adsr(n(d), RATE, 0.01, 0.05, 0.7, min(0.1, d / 2)) * level)
    return sy.fade(sy.echo(np.concatenate(out), RATE, 0.12, 0.3, 3, circular=False), RATE, fout=0.15)


def win():
    return jingle([(523.25, 1), (659.25, 1), (783.99, 1), (1046.5, 3)], 0.13)


def lose():
    return jingle([(392, 1), (329.63, 1), (261.63, 1), (196, 3)], 0.17, "triangle")


SOUNDS = {
    "sfx_laser": laser, "sfx_laser_hit": laser_hit, "sfx_robot_shot": robot_shot, "sfx_robot_hit": robot_hit,
    "sfx_servo_step": servo_step, "sfx_servo_hum_loop": servo_hum_loop, "sfx_cure": cure,
    "sfx_footstep": lambda: footstep(11, 1.0), "sfx_footstep_2": lambda: footstep(12, 1.1),
    "sfx_footstep_3": lambda: footstep(13, 0.92), "sfx_hurt": hurt, "sfx_death": death, "sfx_pickup": pickup,
    "sfx_hover": hovercraft_loop, "sfx_portal": portal_enter, "sfx_portal_hum_loop": portal_hum_loop,
    "ambient_wind": wind_loop, "sfx_door": door, "sfx_alarm": alarm,
    "sfx_select": lambda: blip(1046.5, 0.06), "sfx_click": lambda: blip(1568, 0.045, "square", 0.35),
    "sfx_submit": ui_submit, "sfx_back": lambda: np.concatenate([blip(784, 0.06), blip(523.25, 0.1)]),
    "sfx_win": win, "sfx_lose": lose,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in sys.argv[1:] or list(SOUNDS):
        sy.write_wav(os.path.join(OUT, name + ".wav"), sy.normalise(SOUNDS[name](), 0.85), RATE)


if __name__ == "__main__":
    main()
