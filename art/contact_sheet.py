#!/usr/bin/python3
"""Lays preview stills side by side with their names: contact_sheet.py OUT.png [--cols N] [--cell PX] image.png ..."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont


def main():
    args = sys.argv[1:]
    out = args.pop(0)
    cols, cell = 6, 200
    if "--cols" in args:
        i = args.index("--cols")
        cols = int(args[i + 1])
        del args[i:i + 2]
    if "--cell" in args:
        i = args.index("--cell")
        cell = int(args[i + 1])
        del args[i:i + 2]
    rows = (len(args) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell, rows * (cell + 16)), (24, 26, 32))
    draw = ImageDraw.Draw(sheet)
    try:
        font = ImageFont.truetype("DejaVuSans.ttf", 11)
    except OSError:
        font = ImageFont.load_default()
    for i, path in enumerate(args):
        img = Image.open(path).convert("RGB")
        img.thumbnail((cell, cell))
        x, y = (i % cols) * cell, (i // cols) * (cell + 16)
        sheet.paste(img, (x + (cell - img.width) // 2, y))
        draw.text((x + 4, y + cell + 1), os.path.splitext(os.path.basename(path))[0][:30], fill=(220, 220, 220), font=font)
    sheet.save(out, optimize=True)


main()
