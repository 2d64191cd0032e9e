#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Builds the ten scene pictures, assets/scenes/level{N}-{click,reference}.jpg.

Each level starts from one free photograph (unpacked by make.sh into
build/asset-sources), cropped and scaled to 350 x 350. The five differences
are painted into whole 8 x 8 blocks that lie inside both the hotspot and its
marker square, on one side of the pair only. Both sides are then encoded by
cjpeg with the same settings and no chroma subsampling, so every block
outside the changed ones gets the same coefficients and decodes to the same
pixels: the pair differs nowhere else, bit for bit.

Also writes tools/scenes/DIFFERENCES.md (the answers) and
build/contact-sheet.png (the pairs side by side with hotspots and rings)."""

import math
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, str(Path(__file__).resolve().parent))
import scenelib as sl  # noqa: E402

SOURCES = sl.REPO / "build" / "asset-sources" / "x"
QUALITY = 90
STRONG = 48          # a channel step a player sees at once
MIN_STRONG = 40      # pixels per difference that must change by STRONG or more

SKIMAGE = "python3-skimage/usr/lib/python3/dist-packages/skimage/data/"
MPL = "python-matplotlib-data/usr/share/matplotlib/mpl-data/sample_data/"

# Per level: photograph (relative to the unpacked packages) and the crop box
# (left, top, right, bottom) in its pixels that is scaled to 350 x 350.
PHOTOS = {
    1: (SKIMAGE + "astronaut.png", (0, 0, 512, 512)),
    2: (SKIMAGE + "chelsea.png", (100, 0, 400, 300)),
    3: (SKIMAGE + "coffee.png", (100, 0, 500, 400)),
    4: (MPL + "grace_hopper.jpg", (0, 0, 512, 512)),
    5: (SKIMAGE + "rocket.jpg", (107, 0, 534, 427)),
}

# Per hotspot: the side that carries the change, what a player is told it is,
# and the painting steps, each a shape and how it is painted. Positions are
# fractions of the editable block rectangle (0,0 top-left .. 1,1 bottom-right);
# radii and widths are pixels.
GOLD = (215, 172, 55)
EDITS = {
    # level 1
    "Image3": ("reference", "a gold earring at the jaw", [(("bead", 4.5, (0.8, 0.6)), ("colour", GOLD))]),
    "Image4": ("click", "a dark spot on the grey wall", [(("bead", 4.3, (0.5, 0.5)), ("colour", (40, 40, 48)))]),
    "Image5": ("click", "a green lamp on the model's stand", [(("bead", 4.5, (0.5, 0.5)), ("colour", (40, 210, 70)))]),
    "Image6": ("reference", "a white star on the dark backdrop", [(("star", 9, (0.5, 0.5)), ("solid", (250, 250, 250)))]),
    "Image23": ("click", "a navy stripe down the sleeve", [(("line", (0.5, 0.12), (0.5, 0.88), 4.5), ("solid", (30, 35, 80)))]),
    # level 2
    "Image16": ("click", "a dark tabby stripe above the left eye",
                [(("line", (0.06, 0.62), (0.94, 0.38), 4, 1.5), ("shade", 0.25))]),
    "Image17": ("reference", "a green leaf caught in the chin fur",
                [(("ellipse", 11, 4.5, -20, (0.5, 0.5)), ("tint", (75, 150, 45))),
                 (("line", (0.2, 0.75), (0.8, 0.25), 1), ("shade", 0.7))]),
    "Image18": ("reference", "a dark patch of fur under the right eye",
                [(("ellipse", 10, 5.5, 10, (0.5, 0.62), 1.5), ("shade", 0.3))]),
    "Image19": ("click", "a black fleck in the left iris", [(("disc", 3.9, (0.3, 0.6)), ("solid", (25, 20, 15)))]),
    "Image21": ("reference", "a black freckle on the muzzle", [(("disc", 4.2, (0.5, 0.5), 0.7), ("solid", (40, 28, 22)))]),
    # level 3
    "Image31": ("click", "a bubble of foam on the coffee", [(("bead", 4.5, (0.5, 0.5)), ("colour", (245, 232, 210)))]),
    "Image32": ("reference", "a bright reflection on the saucer",
                [(("ellipse", 3.5, 13, 12, (0.5, 0.5)), ("lighten", 0.8))]),
    "Image33": ("click", "a pale drip running down the saucer",
                [(("ellipse", 2.5, 11, 0, (0.5, 0.45)), ("tint", (235, 212, 180))),
                 (("bead", 3.2, (0.5, 0.78)), ("colour", (235, 212, 180)))]),
    "Image34": ("reference", "a dark knot in the table's wood",
                [(("ellipse", 9, 6, 30, (0.5, 0.5), 1.2), ("shade", 0.3))]),
    "Image35": ("click", "a grain of sugar on the saucer's rim", [(("bead", 4.2, (0.5, 0.5)), ("colour", (250, 250, 245)))]),
    # level 4
    "Image43": ("reference", "a white star on the blue backdrop", [(("star", 11, (0.5, 0.5)), ("solid", (250, 250, 250)))]),
    "Image44": ("click", "a short gold cord on the flag",
                [(("line", (0.5, 0.0), (0.5, 1.0), 3.5), ("solid", GOLD))]),
    "Image45": ("click", "a mole on the chin", [(("bead", 4.0, (0.5, 0.5)), ("colour", (85, 45, 40)))]),
    "Image46": ("reference", "a gold button on the jacket", [(("bead", 4.2, (0.5, 0.5)), ("colour", GOLD))]),
    "Image47": ("click", "a gold braid across the sleeve",
                [(("line", (0.1, 0.55), (0.9, 0.45), 4), ("solid", GOLD))]),
    # level 5
    "Image55": ("reference", "a bright star in the sky", [(("star", 7, (0.5, 0.5)), ("solid", (255, 255, 230)))]),
    "Image56": ("click", "a red warning light on the tower", [(("glow", 3.2, (0.5, 0.5)), ("light", (255, 40, 25)))]),
    "Image57": ("reference", "a dark hatch on the rocket's side",
                [(("ellipse", 2.6, 5.5, 0, (0.5, 0.5)), ("solid", (40, 40, 45)))]),
    "Image58": ("click", "a full moon low over the horizon", [(("glow", 5, (0.5, 0.5)), ("light", (255, 240, 200)))]),
    "Image59": ("reference", "a blue beacon at the foot of the pad", [(("bead", 4.2, (0.5, 0.5)), ("colour", (40, 90, 215)))]),
}

SS = 4  # supersampling factor for anti-aliased shapes


def load_photo(level):
    rel, box = PHOTOS[level]
    img = Image.open(SOURCES / rel).convert("RGB").crop(box)
    img = img.resize((sl.SCENE_SIZE, sl.SCENE_SIZE), Image.Resampling.LANCZOS)
    return np.asarray(img, dtype=np.float64)


def _canvas(r):
    img = Image.new("L", (r.width * SS, r.height * SS), 0)
    return img, ImageDraw.Draw(img)


def _mask_from(img):
    small = img.resize((img.width // SS, img.height // SS), Image.Resampling.BOX)
    return np.asarray(small, dtype=np.float64) / 255.0


def _at(r, frac):
    return (frac[0] * r.width * SS, frac[1] * r.height * SS)


def _grid(r):
    """Supersample centres in patch pixels, shape (h*SS, w*SS)."""
    yy, xx = np.mgrid[0:r.height * SS, 0:r.width * SS]
    return (xx + 0.5) / SS, (yy + 0.5) / SS


def _down(a):
    h, w = a.shape[0] // SS, a.shape[1] // SS
    return a.reshape(h, SS, w, SS, *a.shape[2:]).mean(axis=(1, 3))


def shape_mask(r, shape):
    """Coverage of the shape, 0..1 per patch pixel."""
    kind, *args = shape
    blur = 0
    if kind in ("disc", "ellipse", "line") and len(args) == {"disc": 3, "ellipse": 5, "line": 4}[kind]:
        *args, blur = args
    img, d = _canvas(r)
    if kind == "disc":
        radius, at = args
        cx, cy = _at(r, at)
        rr = radius * SS
        d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=255)
    elif kind == "ellipse":
        rx, ry, angle, at = args
        cx, cy = _at(r, at)
        a = math.radians(angle)
        pts = [(cx + rx * SS * math.cos(t) * math.cos(a) - ry * SS * math.sin(t) * math.sin(a),
                cy + rx * SS * math.cos(t) * math.sin(a) + ry * SS * math.sin(t) * math.cos(a))
               for t in np.linspace(0, 2 * math.pi, 72, endpoint=False)]
        d.polygon(pts, fill=255)
    elif kind == "star":
        radius, at = args
        cx, cy = _at(r, at)
        pts = []
        for i in range(10):
            rad = radius * SS * (1.0 if i % 2 == 0 else 0.42)
            t = -math.pi / 2 + i * math.pi / 5
            pts.append((cx + rad * math.cos(t), cy + rad * math.sin(t)))
        d.polygon(pts, fill=255)
    elif kind == "line":
        p0, p1, width = args
        d.line([_at(r, p0), _at(r, p1)], fill=255, width=int(round(width * SS)))
    else:
        raise ValueError(f"unknown shape {kind}")
    if blur:
        img = img.filter(ImageFilter.GaussianBlur(blur * SS))
    return _mask_from(img)


def bead(patch, r, radius, at, colour):
    """A small shaded sphere lit from the upper left: a stud, a drop, a spot."""
    x, y = _grid(r)
    cx, cy = at[0] * r.width, at[1] * r.height
    nx, ny = (x - cx) / radius, (y - cy) / radius
    inside = nx * nx + ny * ny < 1.0
    nz = np.sqrt(np.clip(1.0 - nx * nx - ny * ny, 0.0, 1.0))
    light = np.array([-0.45, -0.55, 0.70])
    light /= np.linalg.norm(light)
    diffuse = np.clip(nx * light[0] + ny * light[1] + nz * light[2], 0.0, 1.0)
    rgb = np.asarray(colour, dtype=np.float64) * (0.55 + 0.55 * diffuse)[..., None] + 255.0 * 0.45 * diffuse[..., None] ** 24
    alpha = inside.astype(np.float64)
    colour_sum = _down(rgb * alpha[..., None])
    m = _down(alpha)
    fill = colour_sum / np.maximum(m, 1e-9)[..., None]
    return patch * (1 - m[..., None]) + np.clip(fill, 0, 255) * m[..., None]


def glow(patch, r, radius, at, colour):
    """A lamp or the moon: a bright core inside a coloured halo that dies out
    before the edge of the editable blocks, so no block border shows."""
    x, y = _grid(r)
    cx, cy = at[0] * r.width, at[1] * r.height
    reach = min(cx, cy, r.width - cx, r.height - cy)
    dist = np.hypot(x - cx, y - cy)
    halo = np.clip(1.0 - dist / reach, 0.0, 1.0) ** 1.5
    core = np.clip((radius - dist) / 1.0, 0.0, 1.0)
    m = _down(np.maximum(halo, core))
    hot = _down(core)
    c = np.asarray(colour, dtype=np.float64)
    lit = c + (255.0 - c) * hot[..., None] * 0.85
    return patch * (1 - m[..., None]) + np.maximum(patch, lit) * m[..., None]


def paint(patch, r, step):
    shape, (mode, arg) = step
    if shape[0] == "bead":
        return bead(patch, r, shape[1], shape[2], arg)
    if shape[0] == "glow":
        return glow(patch, r, shape[1], shape[2], arg)
    m = shape_mask(r, shape)[..., None]
    if mode == "solid":
        target = np.broadcast_to(np.asarray(arg, dtype=np.float64), patch.shape)
    elif mode == "tint":
        # The new colour keeps the light and dark of the fur or grain below.
        grey = patch.mean(axis=2, keepdims=True)
        target = np.asarray(arg, dtype=np.float64) + 0.6 * (grey - grey.mean())
    elif mode == "shade":
        target = patch * arg
    elif mode == "lighten":
        target = patch + (255.0 - patch) * arg
    else:
        raise ValueError(f"unknown mode {mode}")
    return patch * (1 - m) + target * m


def apply_edit(img, diff, steps):
    r = diff.editable()
    if r.empty():
        raise SystemExit(f"{diff.hotspot}: no whole 8 x 8 block inside hotspot and marker")
    patch = img[r.y0:r.y1, r.x0:r.x1].copy()
    for step in steps:
        patch = paint(patch, r, step)
    img[r.y0:r.y1, r.x0:r.x1] = patch


def encode(pixels, path, restart):
    img = Image.fromarray(np.clip(np.rint(pixels), 0, 255).astype(np.uint8), "RGB")
    with tempfile.TemporaryDirectory() as tmp:
        ppm = Path(tmp) / "scene.ppm"
        img.save(ppm)
        cmd = ["cjpeg", "-quality", str(QUALITY), "-sample", "1x1", "-optimize", "-baseline"]
        if restart:
            cmd += ["-restart", "1"]   # one MCU row
        cmd += ["-outfile", str(path), str(ppm)]
        subprocess.run(cmd, check=True)


def decode(path):
    with Image.open(path) as img:
        return np.asarray(img.convert("RGB"), dtype=np.int16)


def strong_pixels(a, b, r):
    d = np.abs(a[r.y0:r.y1, r.x0:r.x1] - b[r.y0:r.y1, r.x0:r.x1]).max(axis=2)
    return int((d >= STRONG).sum())


def contact_sheet(diffs, path):
    gap, label = 10, 18
    cell = sl.SCENE_SIZE
    sheet = Image.new("RGB", (3 * cell + 4 * gap, 5 * (cell + label + gap) + gap), (40, 40, 40))
    draw = ImageDraw.Draw(sheet)
    for level in range(1, 6):
        click_path, ref_path = sl.scene_paths(level)
        click, ref = decode(click_path), decode(ref_path)
        top = gap + (level - 1) * (cell + label + gap)
        diff = np.clip(np.abs(click - ref).max(axis=2) * 3, 0, 255).astype(np.uint8)
        tiles = [Image.fromarray(click.astype(np.uint8)), Image.fromarray(ref.astype(np.uint8)),
                 Image.fromarray(diff, "L").convert("RGB")]
        names = [f"level {level} click set", "reference", "|difference| x 3"]
        for i, tile in enumerate(tiles):
            left = gap + i * (cell + gap)
            sheet.paste(tile, (left, top + label))
            draw.text((left, top + 3), names[i], fill=(230, 230, 230))
            for d in diffs:
                if d.level != level:
                    continue
                h, k = d.hot, d.ring
                draw.rectangle([left + h.x0, top + label + h.y0, left + h.x1 - 1, top + label + h.y1 - 1],
                               outline=(0, 255, 0) if i == 2 else (0, 200, 0))
                if i != 1:
                    draw.ellipse([left + k.x0, top + label + k.y0, left + k.x1 - 1, top + label + k.y1 - 1],
                                 outline=(255, 120, 20), width=2)
    sheet.save(path, optimize=False)


def differences_table(diffs, path):
    lines = [
        "# Scene differences (answers)",
        "",
        "Written by `tools/scenes/generate.py` from its edit table: what it paints into",
        "each level's pair. *Click set* means the detail is in the click-set picture only",
        "(the left one, where the player clicks); *reference* means it is in the reference",
        "picture only. Left and right are as the player sees the picture.",
        "",
        "| Level | Hotspot | Side | What changed |",
        "|---|---|---|---|",
    ]
    for d in diffs:
        side, what, _ = EDITS[d.hotspot]
        lines.append(f"| {d.level} | `{d.hotspot}` | {'click set' if side == 'click' else 'reference'} | {what} |")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main():
    diffs = sl.read_differences()
    missing = [d.hotspot for d in diffs if d.hotspot not in EDITS]
    if missing or len(EDITS) != len(diffs):
        raise SystemExit(f"edits do not match the level table: missing {missing}")
    sl.SCENE_DIR.mkdir(parents=True, exist_ok=True)
    failures = []
    for level in range(1, 6):
        base = load_photo(level)
        sides = {"click": base.copy(), "reference": base.copy()}
        mine = [d for d in diffs if d.level == level]
        for d in mine:
            side, _, steps = EDITS[d.hotspot]
            apply_edit(sides[side], d, steps)
        click_path, ref_path = sl.scene_paths(level)
        encode(sides["click"], click_path, level in sl.RESTART_LEVELS)
        encode(sides["reference"], ref_path, level in sl.RESTART_LEVELS)
        click, ref = decode(click_path), decode(ref_path)
        figures = []
        for d in mine:
            n = strong_pixels(click, ref, d.hot)
            figures.append(f"{d.hotspot}={n}")
            if n < MIN_STRONG:
                failures.append(f"level {level} {d.hotspot}: only {n} strong pixels")
        print(f"level {level}: " + " ".join(figures))
    differences_table(diffs, Path(__file__).resolve().parent / "DIFFERENCES.md")
    sheet = sl.REPO / "build" / "contact-sheet.png"
    contact_sheet(diffs, sheet)
    print(f"wrote {sheet}")
    if failures:
        raise SystemExit("too faint:\n  " + "\n  ".join(failures))


if __name__ == "__main__":
    main()
