#!/usr/bin/python3
"""Composes and renders a music loop per scene as Ogg Vorbis in content/sounds/ (music_<scene>.ogg).
Each piece comes from its seed and a style (tempo, key, mode, chords, which parts play): the
melody is a seeded walk over the chord tones and the scale, the bass follows the chord roots, and
the drums pick from patterns the style allows. Sections (A, B, A', break) keep a minute or more
from sounding like one bar repeated. Note tails and echoes wrap round from the end to the start,
so the loop point cannot be heard.
Usage: make_music.py [scene ...]"""
import os
import random
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import synth as sy  # noqa: E402

RATE = 44100
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "sounds")

MODES = {
    "major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10], "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10], "phrygian": [0, 1, 3, 5, 7, 8, 10],
}

# scene: seed, bpm, root (MIDI), mode, chord degrees (one per bar), bars, parts, lead shape, drums
STYLES = {
    "menu": (101, 100, 57, "minor", [0, 5, 2, 6], 32, "pad arp bass lead drums", "saw", "steady"),
    "hq": (202, 84, 50, "dorian", [0, 3, 0, 4], 24, "pad bells bass lead soft", "triangle", "soft"),
    "hub": (303, 96, 55, "mixolydian", [0, 6, 3, 0], 32, "pad arp bass lead drums", "square", "steady"),
    "level1": (404, 124, 52, "minor", [0, 0, 5, 6], 40, "pad bass lead drums arp", "saw", "drive"),
    "level2": (505, 108, 50, "minor", [0, 5, 3, 4], 32, "pad bells bass lead half", "triangle", "half"),
    "level3": (606, 138, 54, "phrygian", [0, 1, 0, 6], 48, "pad bass lead drums arp", "square", "drive"),
    "credits": (707, 90, 48, "major", [0, 4, 5, 3], 32, "pad arp bass lead soft", "triangle", "soft"),
}


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


class Track:
    """A stereo loop buffer; notes that run past the end wrap to the start."""

    def __init__(self, seconds):
        self.n = int(seconds * RATE)
        self.buf = np.zeros((self.n, 2))

    def add(self, start_sec, sound, pan=0.0, gain=1.0):
        s = int(start_sec * RATE) % self.n
        idx = (np.arange(len(sound)) + s) % self.n
        left, right = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
        np.add.at(self.buf[:, 0], idx, sound * gain * left)
        np.add.at(self.buf[:, 1], idx, sound * gain * right)


def note(freq, dur, shape, env, bright=0.7, vibrato=0.0, detune=0.0):
    tail = env[3]
    total = dur + tail
    x = sy.osc(freq, total, RATE, shape, harmonics=14, bright=bright, vibrato=vibrato)
    if detune:
        x = 0.5 * x + 0.5 * sy.osc(freq * (1 + detune), total, RATE, shape, harmonics=14, bright=bright)
    n = len(x)
    e = sy.adsr(n, RATE, env[0], env[1], env[2], tail)
    return x * e


def kick():
    d = 0.35
    t = np.linspace(0, 1, int(d * RATE))
    return sy.osc(50 + 110 * (1 - t) ** 6, d, RATE, "sine") * sy.decay(len(t), RATE, 0.12)


def snare(seed):
    d = 0.25
    m = int(d * RATE)
    return (sy.band(sy.noise(m, seed), RATE, lo=1200, hi=8000) * sy.decay(m, RATE, 0.06) * 0.8 +
            sy.osc(190, d, RATE, "sine") * sy.decay(m, RATE, 0.04) * 0.5)


def hat(seed, open_=False):
    d = 0.25 if open_ else 0.06
    m = int(d * RATE)
    return sy.band(sy.noise(m, seed), RATE, lo=7000) * sy.decay(m, RATE, 0.08 if open_ else 0.015) * 0.5


DRUMS = {  # 16 steps per bar: K kick, S snare, h hat, o open hat
    "steady": ["K...h...S...h...", "K...h.K.S...h..o", "K.h.h.h.S.h.h.h.", "K..Kh...S...h.h."],
    "drive": ["K.h.K.h.S.h.K.h.", "K.hKK.h.S.h.K.ho", "KhhhKhhhShhhKhhh", "K.h.K.hKS.hhK.ho"],
    "half": ["K.......S.......", "K...h...S...h..h", "K.h...h.S...h...", "K.......S...h.o."],
    "soft": ["K.......h.......", "K...h.......h...", "K.......S.......", "K...h...h...h.h."],
}


def compose(scene):
    seed, bpm, root, mode, degrees, bars, parts, lead_shape, drum_style = STYLES[scene]
    parts = parts.split()
    rnd = random.Random(seed)
    scale = MODES[mode]
    beat = 60.0 / bpm
    bar = 4 * beat
    track = Track(bars * bar)

    def degree_note(deg, octave=0):
        return root + 12 * (octave + deg // 7) + scale[deg % 7]

    # Sections of 8 bars: A (theme), B (variation on new seeds), A again, then a lighter break.
    section_seeds = [rnd.randrange(1 << 30) for _ in range(3)]
    motif = {}
    for bi in range(bars):
        section = (bi // 8) % 4
        chord_deg = degrees[bi % len(degrees)]
        if section == 1 and bi % 8 >= 4:
            chord_deg = degrees[(bi + 1) % len(degrees)]
        t0 = bi * bar
        chord = [degree_note(chord_deg + k) for k in (0, 2, 4)]
        light = section == 3
        if "pad" in parts:
            for k, m in enumerate(chord):
                track.add(t0, note(hz(m), bar, "saw", (0.4 * bar / 2, 0.3, 0.8, 0.6), bright=0.45, detune=0.004),
                          pan=(-0.5, 0.0, 0.5)[k], gain=0.07)
        if "bass" in parts and not (light and bi % 2):
            pattern = [0, 2, 2.5, 3] if drum_style == "drive" else [0, 2]
            for p in pattern:
                m = degree_note(chord_deg) - 24
                d = beat * (0.45 if drum_style == "drive" else 1.5)
                track.add(t0 + p * beat, note(hz(m), d, "square" if drum_style == "drive" else "saw", (0.005, 0.1, 0.6, 0.08),
                                              bright=0.55), gain=0.22)
        if "arp" in parts:
            order = [0, 1, 2, 1] if section != 1 else [0, 2, 1, 2]
            for s in range(8):
                m = chord[order[s % 4]] + 12 * (1 if s >= 4 and section == 2 else 0)
                track.add(t0 + s * beat / 2, note(hz(m + 12), beat * 0.4, "triangle", (0.003, 0.08, 0.3, 0.15), bright=0.6),
                          pan=0.6 * np.sin(s), gain=0.06 if light else 0.09)
        if "bells" in parts and bi % 2 == 0:
            for k, m in enumerate(chord):
                bell = (sy.osc(hz(m + 24), 2.0, RATE, "sine") + 0.3 * sy.osc(hz(m + 24) * 2.76, 2.0, RATE, "sine"))
                track.add(t0 + k * beat * 0.75, bell * sy.decay(len(bell), RATE, 0.5), pan=(-0.4, 0.4, 0.0)[k], gain=0.06)
        if "lead" in parts and not light:
            key = (section % 2, bi % 4)
            if key not in motif:
                r = random.Random(section_seeds[section % 2] + bi % 4)
                rhythm = r.choice([[1, 1, 1, 1], [1.5, 0.5, 1, 1], [2, 1, 1], [1, 0.5, 0.5, 2], [3, 1], [0.5, 0.5, 1, 2]])
                pos = r.choice([0, 2, 4])
                phrase = []
                for length in rhythm:
                    pos += r.choice([-2, -1, -1, 0, 1, 1, 2])
                    pos = max(-2, min(9, pos))
                    rest = r.random() < 0.12
                    phrase.append((pos, length, rest))
                motif[key] = phrase
            t = t0
            for pos, length, rest in motif[key]:
                if not rest:
                    m = degree_note(chord_deg + pos) + 12
                    track.add(t, note(hz(m), length * beat * 0.9, lead_shape, (0.01, 0.15, 0.6, 0.25), bright=0.65,
                                      vibrato=0.004), pan=0.1, gain=0.11)
                t += length * beat
        drums = "drums" in parts or drum_style in ("soft", "half")
        if drums:
            pattern = rnd.choice(DRUMS[drum_style][:2] if light else DRUMS[drum_style])
            if bi % 8 == 7 and not light:
                pattern = DRUMS[drum_style][-1]
            for s, ch in enumerate(pattern):
                at = t0 + s * beat / 4
                if ch == "K":
                    track.add(at, kick(), gain=0.5)
                elif ch == "S":
                    track.add(at, snare(seed + bi * 16 + s), gain=0.3, pan=0.05)
                elif ch == "h":
                    track.add(at, hat(seed + s), gain=0.16, pan=-0.3)
                elif ch == "o":
                    track.add(at, hat(seed + s, True), gain=0.12, pan=-0.3)
    mix = track.buf
    # A dotted-eighth echo over everything, wrapped round so the loop stays seamless.
    wet = np.stack([sy.echo(mix[:, c], RATE, beat * 0.75, 0.32, 5) - mix[:, c] for c in range(2)], axis=1)
    mix = mix + 0.35 * np.roll(wet, int(0.01 * RATE) * (1, -1)[0], axis=0)
    return sy.normalise(mix, 0.85), bars * bar


def write_ogg(scene):
    mix, length = compose(scene)
    path = os.path.join(OUT, f"music_{scene}.ogg")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, scene + ".wav")
        sy.write_wav(wav, mix, RATE)
        subprocess.run(["oggenc", "-Q", "-q", "3", "-t", f"Ironbloom {scene}", "-a", "Ironbloom", "-o", path, wav], check=True)
    print(f"music_{scene}.ogg: {length:.1f} s, {os.path.getsize(path) // 1024} KB")


def main():
    os.makedirs(OUT, exist_ok=True)
    for scene in sys.argv[1:] or list(STYLES):
        write_ogg(scene)


if __name__ == "__main__":
    main()
