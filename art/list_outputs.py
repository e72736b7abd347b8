#!/usr/bin/python3
"""Writes art/OUTPUTS.md: every output of the art scripts with what it is for, from
art/manifest.json (models, as the export recorded them) and the files themselves (textures, sounds)."""
import json
import os
import wave
import subprocess

ART = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ART)
CONTENT = os.path.join(ROOT, "content")


def kb(path):
    return f"{os.path.getsize(path) / 1024:.0f} KB"


def sound_seconds(path):
    if path.endswith(".wav"):
        with wave.open(path) as w:
            return w.getnframes() / w.getframerate()
    out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True).stdout.strip()
    return float(out) if out else 0.0


def main():
    with open(os.path.join(ART, "manifest.json")) as f:
        models = json.load(f)
    lines = ["# Outputs of the art scripts", "",
             "Made by `art/list_outputs.py` (run by `art/build`); the models' figures are what the export counted.", "",
             "## Models (`content/models/`)", "",
             "| file | what it is for | triangles | joints | clips | materials | nodes | size |",
             "|---|---|---|---|---|---|---|---|"]
    for rel, info in models.items():
        nodes = ", ".join(info.get("nodes", []))
        lines.append(f"| `{rel}` | {info['purpose']} | {info['triangles']} | {info['joints'] or '-'} | "
                     f"{', '.join(info['clips']) or '-'} | {', '.join(info['materials'])} | {nodes} | {info['bytes'] // 1024} KB |")
    lines += ["", "## Textures (`content/textures/`)", "", "| file | size |", "|---|---|"]
    tex = os.path.join(CONTENT, "textures")
    for dirpath, _, files in sorted(os.walk(tex)):
        for name in sorted(files):
            p = os.path.join(dirpath, name)
            lines.append(f"| `{os.path.relpath(p, CONTENT)}` | {kb(p)} |")
    lines += ["", "## Sounds and music (`content/sounds/`)", "", "| file | seconds | size |", "|---|---|---|"]
    snd = os.path.join(CONTENT, "sounds")
    for name in sorted(os.listdir(snd)):
        p = os.path.join(snd, name)
        lines.append(f"| `sounds/{name}` | {sound_seconds(p):.2f} | {kb(p)} |")
    with open(os.path.join(ART, "OUTPUTS.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


main()
