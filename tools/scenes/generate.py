#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Builds the scene pictures, assets/scenes/level{N}-{click,reference}.jpg and
their double-size renditions level{N}-{click,reference}@2x.jpg.

Each level starts from one free photograph (unpacked by make.sh into
build/asset-sources), cropped to a square and scaled straight from the
photograph to 700 x 700 and to 350 x 350. The five differences are edits of
the photograph's own content (see edits.py), made on the 700 x 700 picture
inside whole 8 x 8 blocks that lie in both the hotspot and its marker square,
on one side of the pair only. The same change, averaged over 2 x 2 pixels, is
added to the 350 x 350 picture, so both sizes show the same differences in
the same places. Both sides are encoded by cjpeg with the same settings and
no chroma subsampling, so every block outside the changed ones gets the same
coefficients and decodes to the same pixels: a pair differs nowhere else, bit
for bit. cjpeg writes JFIF 1.01; the version bytes are set to 1.02.

Also writes tools/scenes/DIFFERENCES.md (the answers, with how much each
difference changes), tools/scenes/CREDITS.md (sources, licences, crops),
build/contact-sheet-{1x,2x}.png (the pairs side by side with their hotspots,
and every ring shown over the click set) and build/scene-edits-zoomed.png
(each edit enlarged beside the unedited side)."""

import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
import edits as ed  # noqa: E402
import scenelib as sl  # noqa: E402

SOURCES = sl.REPO / "build" / "asset-sources" / "x"
QUALITY = 90
STRONG = sl.STRONG   # a channel step a player sees at once
VISIBLE = 16         # a channel step counted as a changed pixel in the answers table

PLASMA = "plasma-workspace-wallpapers/usr/share/wallpapers/{}/contents/images/2560x1600.jpg"
MATE = "mate-backgrounds/usr/share/backgrounds/mate/nature/"

# Per level: photograph (relative to the unpacked packages), its title, and
# the square crop (left, top, side) in its pixels that is scaled to 700 x 700
# and 350 x 350. Each crop puts the five hotspots on things that can be edited.
PHOTOS = {
    1: (PLASMA.format("EveningGlow"), "Evening Glow", (1150, 800, 700)),
    2: (PLASMA.format("OneStandsOut"), "One Stands Out", (1300, 150, 700)),
    3: (PLASMA.format("FallenLeaf"), "Fallen Leaf", (1350, 300, 900)),
    4: (MATE + "RainDrops.jpg", "Rain Drops", (200, 250, 700)),
    5: (PLASMA.format("Path"), "Path", (500, 250, 1100)),
}

# Where each photograph comes from, for the credits: package and version,
# photographer as the package names them, and the licence statements.
PLASMA_PACKAGE = "`plasma-workspace-wallpapers` 4:5.27.5-2"
MATE_PACKAGE = "`mate-backgrounds` 1.26.0-1"
AUTHORS = {
    1: (PLASMA_PACKAGE, "Ian Hex"),
    2: (PLASMA_PACKAGE, "Risto Saukonpää"),
    3: (PLASMA_PACKAGE, "Martin Klapetek"),
    4: (MATE_PACKAGE, "\"blackcombwhistler07\""),
    5: (PLASMA_PACKAGE, "Risto Saukonpää"),
}
LICENCES = {
    PLASMA_PACKAGE: "GPL-2+ (package copyright file); LGPLv3 (the wallpaper's own metadata.json)",
    MATE_PACKAGE: "GPL-2+",
}

# Per hotspot: the side that carries the edit, what a player is told changed,
# how it was done, and the edit: (operation, arguments, mask). Operations are
# those of edits.py; offsets are single-size pixels; the mask is (feather in
# single-size pixels, shape, centre, radii) over the editable rectangle.
RECT = (1.5, "rect", (0.5, 0.5), (0.5, 0.5))
HARD = (0.5, "rect", (0.5, 0.5), (0.5, 0.5))   # for one-block edits


def oval(feather, centre=(0.5, 0.5), radii=(0.4, 0.4)):
    return (feather, "ellipse", centre, radii)


EDITS = {
    # level 1: rowing boats drawn up on the shingle; bold changes
    "Image3": ("click", "the coil of mooring rope on the bow", "recoloured from grey-blue to red",
               ("recolour", (150, (215, 70, 0.02), 4.0, 0.95), RECT)),
    "Image4": ("reference", "a white metal fitting on the hull below the gunwale",
               "copied from the rowlock above it", ("clone", (35, -45), HARD)),
    "Image5": ("click", "a stick lying on the shingle", "flipped top to bottom, so it lies lower",
               ("mirror", ("v",), RECT)),
    "Image6": ("reference", "a patch of the shingle", "darkened as if wet",
               ("shade", (0.42,), oval(3, radii=(0.46, 0.46)))),
    "Image23": ("click", "the pebbles in a short strip of shingle", "enlarged to about twice their size",
                ("scale", (2.0, (0.5, 0.5)), (1.0, "rect", (0.5, 0.5), (0.5, 0.5)))),
    # level 2: a carpet of star moss seen from above
    "Image16": ("click", "the tip of a green moss leaf", "recoloured to the brown of the dry leaves",
                ("recolour", (-65, (80, 50, 0.15), 1.1, 0.8), RECT)),
    "Image17": ("reference", "a green moss leaf in the dark gap", "copied from the rosette to its left",
                ("clone", (-22, -6), RECT)),
    "Image18": ("click", "a group of leaves of a rosette", "mirrored left to right",
                ("mirror", ("h",), oval(3, radii=(0.4, 0.4)))),
    "Image19": ("reference", "a leaf crossing the dark gap", "removed: the gap filled from beside it",
                ("clone", (-12, -8), RECT)),
    "Image21": ("click", "the tips of the orange rosette's leaves", "enlarged, so they reach further",
                ("scale", (1.5, (0.0, 0.5)), RECT)),
    # level 3: a fallen maple leaf in the grass
    "Image31": ("click", "a faint brown blotch left of the main vein", "copied from higher up the leaf",
                ("clone", (12, -43), oval(3, radii=(0.4, 0.4)))),
    "Image32": ("reference", "the edge of the leaf's left lobe", "moved outwards by a few pixels",
                ("clone", (4, -3), (4, "rect", (0.5, 0.5), (0.5, 0.5)))),
    "Image33": ("click", "the pale patch between two veins", "removed: filled from the leaf beside it",
                ("clone", (11, -6), oval(2, radii=(0.42, 0.44)))),
    "Image34": ("reference", "a patch of light in the blurred background at the top", "lightened",
                ("shade", (1.45,), oval(6, radii=(0.32, 0.28)))),
    "Image35": ("click", "the brown of the curled leaf tip", "recoloured further down over the pale underside",
                ("recolour", (8, (0, 180, 0.0, 1.0, 0.6), 6.0, 0.7), RECT)),
    # level 4: rain drops on a leaf
    "Image43": ("click", "a rain drop on the leaf", "copied from the large drop below right",
                ("clone", (47, 45), oval(2, radii=(0.35, 0.35)))),
    "Image44": ("reference", "the pale blurred shape behind the leaf's edge", "stretched downwards",
                ("scale", ((1.0, 1.8), (0.5, 0.1)), (2, "rect", (0.5, 0.5), (0.5, 0.5)))),
    "Image45": ("click", "a glint of light in the large drop", "the drop lightened there",
                ("shade", (1.5,), oval(1, radii=(0.38, 0.38)))),
    "Image46": ("reference", "the end of the dark grass blade", "recoloured a dry olive-brown",
                ("recolour", (-38, (110, 60, 0.2, 0.45), 0.75, 1.35), (2.5, "rect", (0.5, 0.5), (0.5, 0.5)))),
    "Image47": ("click", "a small drop", "moved down a little, so it looks longer",
                ("clone", (0, -5), RECT)),
    # level 5: a path through a spruce forest; subtle changes
    "Image55": ("click", "the gaps of sky in the canopy", "copied from the canopy just beside them",
                ("clone", (10, 5), RECT)),
    "Image56": ("reference", "a thin trunk in the clearing", "removed: filled from beside it",
                ("clone", (-6, 0), RECT)),
    "Image57": ("click", "the ferns by the big trunk", "recoloured a paler yellow-green",
                ("recolour", (-50, (110, 60, 0.1), 1.0, 1.7), oval(2, radii=(0.45, 0.45)))),
    "Image58": ("reference", "the edge of the path", "mirrored left to right",
                ("mirror", ("h",), oval(3, radii=(0.36, 0.36)))),
    "Image59": ("click", "the clover at the foot of the picture", "lit: a fleck of sunlight",
                ("shade", (2.3,), oval(2, radii=(0.45, 0.45)))),
}


def load_photo(level):
    rel, _, (left, top, side) = PHOTOS[level]
    Image.MAX_IMAGE_PIXELS = None
    with Image.open(SOURCES / rel) as src:
        crop = src.convert("RGB").crop((left, top, left + side, top + side))
    out = {}
    for k in sl.SCALES:
        n = sl.SCENE_SIZE * k
        out[k] = np.asarray(crop.resize((n, n), Image.Resampling.LANCZOS), dtype=np.float64)
    return out


def apply_edit(work, diff, edit):
    """Applies one edit to the double-size picture `work` in place."""
    op, args, (feather, shape, centre, radii) = edit
    r = diff.editable()
    if r.empty():
        raise SystemExit(f"{diff.hotspot}: no whole 8 x 8 block inside hotspot and marker")
    r2 = r.scaled(ed.K)
    m = ed.mask(r2, feather, shape, centre, radii)
    if op == "clone":
        ed.clone(work, r2, *args, m)
    elif op == "mirror":
        ed.mirror(work, r2, *args, m)
    elif op == "scale":
        ed.scale(work, r2, *args, m)
    elif op == "recolour":
        turn, select, *rest = args
        ed.recolour(work, r2, turn, select, m, *rest)
    elif op == "shade":
        ed.shade(work, r2, *args, m)
    else:
        raise ValueError(f"unknown edit {op}")


def encode(pixels, path, restart):
    with tempfile.TemporaryDirectory() as tmp:
        ppm = Path(tmp) / "scene.ppm"
        ed.to_image(pixels).save(ppm)
        cmd = ["cjpeg", "-quality", str(QUALITY), "-sample", "1x1", "-optimize", "-baseline"]
        if restart:
            cmd += ["-restart", "1"]   # one MCU row
        cmd += ["-outfile", str(path), str(ppm)]
        subprocess.run(cmd, check=True)
    set_jfif_102(path)


def set_jfif_102(path):
    """cjpeg writes JFIF 1.01; the game's pictures are 1.02. The version is
    two bytes of the APP0 segment that opens the file; nothing else moves."""
    data = bytearray(path.read_bytes())
    if data[2:4] != b"\xff\xe0" or data[6:11] != b"JFIF\0":
        raise SystemExit(f"{path}: cjpeg wrote no JFIF APP0 segment first")
    data[11:13] = b"\x01\x02"
    path.write_bytes(bytes(data))


def decode(path):
    with Image.open(path) as img:
        return np.asarray(img.convert("RGB"), dtype=np.int16)


def measure(a, b, r):
    """(strong pixels, changed pixels, mean colour difference of the changed
    ones as RGB distance) inside rectangle r."""
    d = (a[r.y0:r.y1, r.x0:r.x1] - b[r.y0:r.y1, r.x0:r.x1]).astype(np.float64)
    top = np.abs(d).max(axis=2)
    changed = top >= VISIBLE
    dist = np.sqrt((d * d).sum(axis=2))
    mean = float(dist[changed].mean()) if changed.any() else 0.0
    return int((top >= STRONG).sum()), int(changed.sum()), mean


def marker_image(scale):
    name = "marker.gif" if scale == 1 else f"marker@{scale}x.gif"
    path = sl.REPO / "assets" / name
    if not path.exists():
        return None
    with Image.open(path) as gif:
        return gif.convert("RGBA")


def contact_sheet(diffs, scale, path):
    """Per level: click set with every ring, reference, and the difference x 3
    with the hotspot rectangles."""
    gap, label = 10 * scale, 18 * scale
    cell = sl.SCENE_SIZE * scale
    ring = marker_image(scale)
    sheet = Image.new("RGB", (3 * cell + 4 * gap, 5 * (cell + label + gap) + gap), (40, 40, 40))
    draw = ImageDraw.Draw(sheet)
    for level in range(1, 6):
        click_path, ref_path = sl.scene_paths(level, scale)
        click, ref = decode(click_path), decode(ref_path)
        top = gap + (level - 1) * (cell + label + gap)
        diff = np.clip(np.abs(click - ref).max(axis=2) * 3, 0, 255).astype(np.uint8)
        tiles = [Image.fromarray(click.astype(np.uint8)), Image.fromarray(ref.astype(np.uint8)),
                 Image.fromarray(diff, "L").convert("RGB")]
        names = [f"level {level} click set, rings", "reference", "|difference| x 3, hotspots"]
        for i, tile in enumerate(tiles):
            left = gap + i * (cell + gap)
            sheet.paste(tile, (left, top + label))
            draw.text((left, top + 3), names[i], fill=(230, 230, 230))
        for d in diffs:
            if d.level != level:
                continue
            h, k = d.hot.scaled(scale), d.ring.scaled(scale)
            left = gap + 2 * (cell + gap)
            draw.rectangle([left + h.x0, top + label + h.y0, left + h.x1 - 1, top + label + h.y1 - 1],
                           outline=(0, 255, 0))
            if ring is not None:
                # clip the ring to the picture, as the panel does
                piece = ring.crop((max(0, -k.x0), max(0, -k.y0), ring.width, ring.height))
                sheet.paste(piece, (gap + max(0, k.x0), top + label + max(0, k.y0)), piece)
    sheet.save(path, optimize=False)


def zoom_sheet(diffs, path, zoom=6):
    """Every edit enlarged, click set beside reference, for judging by eye."""
    pad = 8
    size = 56 * zoom
    sheet = Image.new("RGB", (5 * (2 * size + 3 * pad), 5 * (size + 2 * pad)), (30, 30, 30))
    for level in range(1, 6):
        click, ref = (decode(p) for p in sl.scene_paths(level))
        for j, d in enumerate(x for x in diffs if x.level == level):
            cx, cy = (d.ring.x0 + d.ring.x1) // 2, (d.ring.y0 + d.ring.y1) // 2
            box = (cx - 28, cy - 28, cx + 28, cy + 28)
            for s, pic in enumerate((click, ref)):
                tile = Image.fromarray(pic.astype(np.uint8)).crop(box).resize((size, size), Image.Resampling.NEAREST)
                sheet.paste(tile, (j * (2 * size + 3 * pad) + pad + s * (size + pad), (level - 1) * (size + 2 * pad) + pad))
    sheet.save(path)


def differences_table(diffs, figures, path):
    lines = [
        "# Scene differences (answers)",
        "",
        "Written by `tools/scenes/generate.py` from its edit table. *Click set* means",
        "the edit is in the click-set picture (the left one, where the player",
        "clicks); *reference* means it is in the reference picture. Every edit",
        "reworks the photograph's own pixels; nothing is drawn on it.",
        "",
        "Measured on the single-size pictures as decoded: *changed* counts the pixels",
        f"that differ by {VISIBLE} or more in some channel, *strong* those that differ by",
        f"{STRONG} or more (the pair checker wants {sl.MIN_STRONG}, or {sl.MIN_STRONG_ONE_BLOCK} where only one 8 x 8",
        "block can change), and *mean difference* is the mean RGB distance between",
        "the two sides over the changed pixels.",
        "",
        "| Level | Hotspot | Side | What changed | How | Changed px | Strong px | Mean difference |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for d in diffs:
        side, what, how, _ = EDITS[d.hotspot]
        strong, changed, mean = figures[d.hotspot]
        lines.append(f"| {d.level} | `{d.hotspot}` | {'click set' if side == 'click' else 'reference'} "
                     f"| {what} | {how} | {changed} | {strong} | {mean:.0f} |")
    lines += ["", "Per level (sums of changed pixels, mean of the mean differences):", "",
              "| Level | Changed px | Mean difference |", "|---|---|---|"]
    for level in range(1, 6):
        mine = [figures[d.hotspot] for d in diffs if d.level == level]
        lines.append(f"| {level} | {sum(f[1] for f in mine)} | {np.mean([f[2] for f in mine]):.0f} |")
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def credits(path):
    lines = [
        "# Scene picture sources",
        "",
        "The twenty scene pictures in `assets/scenes/` (ten at 350 x 350 and their",
        "700 x 700 `@2x` renditions) are built by `tools/scenes/make.sh` from five",
        "photographs shipped in Debian packages (Debian 12 \"bookworm\"). The packages",
        "are only downloaded and unpacked into `build/asset-sources/`; nothing is",
        "installed. Each photograph is cropped to the square given below (left, top,",
        "side in the photograph's pixels), scaled with a Lanczos filter to 700 x 700",
        "and to 350 x 350, given five differences by editing its own content (copied,",
        "moved, mirrored, resized, recoloured or relit pieces of the same photograph;",
        "see `DIFFERENCES.md` for each one) and encoded with `cjpeg`.",
        "",
        "| Level | File in the package | Package, version | Photographer | Licence | Crop |",
        "|---|---|---|---|---|---|",
    ]
    for level, (rel, title, (left, top, side)) in PHOTOS.items():
        package, author = AUTHORS[level]
        with Image.open(SOURCES / rel) as src:
            w, h = src.size
        inside = "/" + rel.split("/", 1)[1]
        lines.append(f"| {level} | `{inside}` ({w} x {h}), \"{title}\" | {package} | {author} "
                     f"| {LICENCES[package]} | ({left}, {top}, {side}) |")
    lines += [
        "",
        "## Licence statements, quoted",
        "",
        "`plasma-workspace-wallpapers`: the package's",
        "`/usr/share/doc/plasma-workspace-wallpapers/copyright` covers every wallpaper",
        "under its catch-all stanza:",
        "",
        "> Files: *",
        "> Copyright: 2014 KDE Visual Design Group http://vdesign.kde.org/",
        "> License: GPL-2+",
        "",
        "and each wallpaper's `metadata.json` names its photographer and gives",
        "`\"License\": \"LGPLv3\"`. The derived pictures are offered under the same",
        "terms; the changes made are the crop and scaling above and the edits listed",
        "in `DIFFERENCES.md`.",
        "",
        "`mate-backgrounds`: the package's `/usr/share/doc/mate-backgrounds/copyright`:",
        "",
        "> Files: nature/RainDrops.jpg",
        "> Copyright: 2008, \"blackcombwhistler07\" <blackcombwhistler07@googlemail.com>",
        "> License: GPL-2+",
        "",
        "The level 4 pictures are that photograph cropped and scaled as above, with",
        "the five level 4 edits listed in `DIFFERENCES.md`.",
    ]
    path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def main():
    diffs = sl.read_differences()
    missing = [d.hotspot for d in diffs if d.hotspot not in EDITS]
    if missing or len(EDITS) != len(diffs):
        raise SystemExit(f"edits do not match the level table: missing {missing}")
    sl.SCENE_DIR.mkdir(parents=True, exist_ok=True)
    failures = []
    figures = {}
    for level in range(1, 6):
        base = load_photo(level)
        mine = [d for d in diffs if d.level == level]
        work = {"click": base[2].copy(), "reference": base[2].copy()}
        for d in mine:
            side, _, _, edit = EDITS[d.hotspot]
            apply_edit(work[side], d, edit)
        for side in work:
            delta = work[side] - base[2]
            pictures = {2: work[side], 1: base[1] + ed.downsample(delta)}
            for k in sl.SCALES:
                path = sl.scene_paths(level, k)[0 if side == "click" else 1]
                encode(pictures[k], path, level in sl.RESTART_LEVELS)
        line = []
        for k in sl.SCALES:
            click, ref = (decode(p) for p in sl.scene_paths(level, k))
            for d in mine:
                strong, changed, mean = measure(click, ref, d.hot.scaled(k))
                if k == 1:
                    figures[d.hotspot] = (strong, changed, mean)
                    line.append(f"{d.hotspot}={strong}/{changed}/{mean:.0f}")
                if strong < d.min_strong(k):
                    failures.append(f"level {level} {d.hotspot} at {k}x: only {strong} strong pixels")
        print(f"level {level}: " + " ".join(line))
    here = Path(__file__).resolve().parent
    differences_table(diffs, figures, here / "DIFFERENCES.md")
    credits(here / "CREDITS.md")
    build = sl.REPO / "build"
    for k in sl.SCALES:
        contact_sheet(diffs, k, build / f"contact-sheet-{k}x.png")
    zoom_sheet(diffs, build / "scene-edits-zoomed.png")
    print(f"wrote {build}/contact-sheet-1x.png, contact-sheet-2x.png, scene-edits-zoomed.png")
    if failures:
        raise SystemExit("too faint:\n  " + "\n  ".join(failures))


if __name__ == "__main__":
    main()
