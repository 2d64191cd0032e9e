#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Builds the scene pictures, assets/scenes/level{N}-{click,reference}.jpg and
their double-size renditions level{N}-{click,reference}@2x.jpg.

Each level starts from one free photograph (unpacked by make.sh into
build/asset-sources), cropped to a square and scaled straight from the
photograph to 700 x 700 and to 350 x 350. The five differences are edits of
the photograph's own content or, where nothing photographed can be brought
under a hotspot, shapes shaded into it (see edits.py), made on the 700 x 700 picture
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
PALAPELI = "palapeli-data/usr/share/palapeli/collection/"
LOMIRI = "lomiri-wallpapers-16.04/usr/share/backgrounds/"

# Per level: photograph (relative to the unpacked packages), its title, and
# the square crop (left, top, side) in its pixels that is scaled to 700 x 700
# and 350 x 350. Each crop puts the five hotspots on things that can be edited.
PHOTOS = {
    1: (PLASMA.format("EveningGlow"), "Evening Glow", (1150, 800, 700)),
    2: (LOMIRI + "picosdeeuropa_by_Aitzol_Berasategi.jpg", "Picos de Europa", (648, 184, 1450)),
    3: (LOMIRI + "friends_by_Aitzol_Berasategi.jpg", "friends", (203, 682, 1602)),
    4: (PALAPELI + "cincinnati-bridge.jpg", "Roebling Suspension Bridge", (414, 110, 726)),
    5: (PALAPELI + "citrus-fruits.jpg", "Citrus Fruits", (541, 18, 792)),
}

# Photographs used mirrored left to right (their crop is given in the mirrored
# photograph's pixels): the two spaniels, so that the tip of the hook by the
# lower dog's paw, the end of the pipe's bracket and the upper dog's ear fall
# where a difference can be made, the mountain photograph, so that the snow
# patch in the meadow and a snow-streaked ledge fall under two of them, and
# the citrus slices, so that an orange's white centre, a point of the
# grapefruit's white star, a lemon's seeds and a lime's dark rind against the
# light box fall under them.
MIRRORED = {2, 3, 5}

# An edit whose name ends in "_far" (place_far, ...) takes its object from
# the part of the photograph outside the crop, so that nothing added is a
# copy of a thing the player can see elsewhere in the pair.
FAR = "_far"

# Parts of a photograph taken out before anything else, on both sides of the
# pair (left, top, right, bottom in the photograph's pixels, then the offset of
# the piece of photograph laid over them): the small figures on the river
# boat's open deck, covered by the cabin carried on to the left, so that no
# person is in the pictures; and the left edge and the tips of the three thin
# arms of the white star at the bottom-left orange's centre, covered by the
# flesh beside it or filled from the flesh round them, so that the star lies
# wholly inside the area where one picture closes it.
RETOUCH = {4: [(866, 708, 934, 770, 70, 0, "rect")],
           5: [(590, 654, 599, 683, -12, 0), (648, 612, 662, 628, 0, 0), (641, 626, 654, 639, 0, 0),
               (569, 682, 597, 696, 0, 0), (592, 696, 608, 717, 0, 0)]}


# Where each photograph comes from, for the credits: package and version,
# photographer as the package names them, and the licence statements.
PLASMA_PACKAGE = "`plasma-workspace-wallpapers` 4:5.27.5-2"
PALAPELI_PACKAGE = "`palapeli-data` 4:22.12.3-1"
LOMIRI_PACKAGE = "`lomiri-wallpapers-16.04` 20.04.0-2"
AUTHORS = {
    1: (PLASMA_PACKAGE, "Ian Hex"),
    2: (LOMIRI_PACKAGE, "Aitzol Berasategi"),
    3: (LOMIRI_PACKAGE, "Aitzol Berasategi"),
    4: (PALAPELI_PACKAGE, "Derek Jensen"),
    5: (PALAPELI_PACKAGE, "US Department of Agriculture"),
}
LICENCES = {
    PLASMA_PACKAGE: "GPL-2+ (package copyright file); LGPLv3 (the wallpaper's own metadata.json)",
    LOMIRI_PACKAGE: "CC-BY-4.0 (package copyright file, for this picture)",
}
# Where a picture's own licence statement adds to its package's.
PICTURE_LICENCES = {
    4: "GPL-2+ (package copyright file); Public Domain (the picture's own .desktop file)",
    5: "GPL-2+ (package copyright file); Public Domain (the picture's own .desktop file)",
}

# Per hotspot: the side that carries the edit, what a player is told changed,
# how it was done, and the edit: (operation, arguments, area). Operations are
# those of edits.py; offsets are single-size pixels; the area is where the
# edit writes, over the editable rectangle: the whole rectangle (RECT) or an
# ellipse, always inside the rectangle's border. ("steps", [edit, ...])
# applies several edits in turn.
RECT = ("rect", (0.5, 0.5), (0.5, 0.5))
# the whole rectangle up to its border, for what is laid over the ground
# and blends into it by itself
FULL = ("rect", (0.5, 0.5), (0.5, 0.5), 0)


def oval(centre=(0.5, 0.5), radii=(0.4, 0.4)):
    return ("ellipse", centre, radii)


# Edits made on both sides of a pair before the differences, each inside one
# hotspot's editable rectangle (hotspot, edit as in EDITS): a thing the
# photograph shows too faintly for its difference to be seen is brought out
# first, the same in both pictures, so the pair still differs only where
# the difference itself is made. Level 1: the coil of rope on the near
# boat's bow, grey-blue and as light as the wood round it, is made a rope
# of tan hemp a little bigger, lighter than the dark bow but no brighter
# than the gunwale's lit edge, so that where it is taken away the bare
# bow board and the rail under it show.
SHARED = {
    1: [("Image3", ("steps", [("place", ((168, 86, 191, 101), 0.34, 0.2, 1.15, 0, 1.0, "cool"), RECT),
                              ("recolour", (180, (215, 45, 0.06), 0.7, 1.08), RECT)]))],
}


EDITS = {
    # level 1: rowing boats drawn up on the shingle; bold changes
    "Image3": ("click", "the pale coil of mooring rope on the bow", "taken away: the gunwale's lit rail and the bow board run on where it lay",
               ("steps", [("mend", ((167, 86, 192, 102), 0.5, (-24, -2)), RECT),
                          ("relight", (0.7, 0.9), oval(centre=(0.46, 0.17), radii=(0.36, 0.12)))])),
    "Image4": ("reference", "the near boat's hull just below the gunwale", "a pale fender hung on it, taller than wide, in the gunwale's shade, lit only on top, grained like the planks, its shadow on the planks below and beside it",
               ("pebble", ([("ellipse", (0.5, 0.52), (0.34, 0.46))], (146, 130, 110), (-0.3, -1.0, 1.4), (0.5, 1.0, 0.8, 0.5), 0.25, (0.1, 8.0, 0, 0.4)),
                FULL)),
    "Image5": ("click", "the shingle below the stick", "a big pale stone lying on it, pitted with the beach's grain, shaded below, its shadow on the pebbles below",
               ("pebble", ([("ellipse", (0.5, 0.48), (0.36, 0.3), -8), ("ellipse", (0.38, 0.5), (0.22, 0.3), 10)], (142, 147, 154), (-0.4, -1.0, 1.3), (1.2, 2.0, 0.9, 1.0), 0.25, (0.12, 6.0, 0, 0.45)),
                oval(radii=(0.5, 0.5)))),
    "Image6": ("reference", "the shingle by the right edge", "a ribbed shell lying in it, pale orange, as sharp and grained as the pebbles round it, shaded below, its shadow on the pebbles below and a few pebbles over its lower edge",
               ("steps", [("pebble", ([("ellipse", (0.5, 0.48), (0.24, 0.15), 12), ("ellipse", (0.53, 0.6), (0.1, 0.036), 12)], (140, 128, 122), (-0.4, -1.0, 1.1), (1.2, 2.0, 0.85, 0.6), 0.25, (0.1, 7.0, 0.14, 0.45)),
                           oval(radii=(0.5, 0.5))),
                          ("clone", (0, 6), oval(centre=(0.42, 0.635), radii=(0.07, 0.05))),
                          ("clone", (1, 6), oval(centre=(0.6, 0.645), radii=(0.06, 0.045)))])),
    "Image23": ("click", "the shingle", "two pale pebbles added, one long and one round, from elsewhere on the beach",
                ("steps", [("grow", (145, 37.5, 1.2, 1.0), oval(centre=(0.5, 0.34), radii=(0.5, 0.28))), ("recolour", (0, (10, 60, 0.06), 0.35, 1.28), oval(centre=(0.5, 0.34), radii=(0.5, 0.3))), ("place", ((236, 240, 242, 245), 0.5, 0.78, (1.15, 1.7), 0, 0.6, False), oval(centre=(0.5, 0.78), radii=(0.5, 0.2))),
                           ("relight", (1.75, 1.3), oval(centre=(0.5, 0.78), radii=(0.42, 0.17)))])),
    # level 2: a mountain meadow under limestone cliffs streaked with snow
    "Image16": ("click", "the clear sky left of the peak", "a small wisp of cloud in it, thin and see-through at its edges, grey below, from a lobe of the big cloud where the picture leaves it out",
                ("cloudlet_far", ((530, -2, 572, 22), 1.0, 0.86, 1.6, 1.7), ("lumpy", (0.49, 0.5), (0.47, 0.47), 0))),
    "Image17": ("reference", "the patch of old snow at the meadow's edge", "taken away: grass and earth where it lay",
                ("cover", (24, 0, 170, 1.0), RECT)),
    "Image18": ("reference", "the dark rock face right of the middle", "a thin band of snow lying along a ledge of the rock, flat along its top and narrowing to its right end, like the one on the ledge beside it but greyer and bluer in the rock's shade, from a gully the picture leaves out",
                ("drift_far", ((-83, 191, -12, 224), 0.45, 0.47, (0.6, 0.24), 0, 166, ((0.77, 0.8, 0.88), 0.08, 0.8)), ("lumpy", (0.45, 0.45), (0.33, 0.12), 0))),
    "Image19": ("click", "the snow in the gully at the left", "more of it, and a dark boulder lying on it: the snow fills the gully from side to side over the rock that showed beside its thin streak, and a block of dark rock fallen from the face, lit on top, sits in it",
                ("steps", [("spread", ((80, 134, 96, 141), 200, 12, 1.19, (0.5, 0.5, 0.62, 0.62, 0)), FULL),
                           ("place_far", ((-120, 224, -100, 248), 0.5, 0.5, (0.7, 0.55), 0, 0.3, False), ("lumpy", (0.5, 0.5), (0.33, 0.22), 3)),
                           ("relight", (0.82, 0.87), oval(centre=(0.55, 0.72), radii=(0.38, 0.08))),
                           ("relight", (1.3, 1.25), oval(centre=(0.47, 0.4), radii=(0.22, 0.07)))])),
    "Image21": ("click", "the grass below the cliff's foot", "a pale boulder lying on it, its shaded face and its shadow on the grass: the pale rock at the bottom edge, whole as the photograph has it below the picture, smaller and turned",
                ("steps", [("place_far", ((228, 337, 250, 361), 0.52, 0.48, (0.72, 0.66), -6, 0.3), oval(radii=(0.49, 0.47))),
                           ("recolour", (0, (60, 60, 0.1), 1.0, 0.6), oval(centre=(0.33, 0.8), radii=(0.3, 0.07))),
                           ("relight", (1.0, 0.95), oval(radii=(0.47, 0.44))),
                           ("soften", (0.1,), oval(radii=(0.47, 0.44)))])),
    # level 3: two spaniels looking out over a towel hung on a wooden hut,
    # a hook and a rope on the planks below them, a white pipe on the right
    "Image31": ("click", "the top of the lower dog's head, by the dark post", "a tuft of its curls standing up from the top of its head, in front of the post",
                ("lock", ((108, 190, 124, 215), 0.55, 0.55, 0.9, 0,
                          [(0.5, 0.9, 0.48, 0.13), (0.3, 0.72, 0.26, 0.14, -15), (0.7, 0.7, 0.27, 0.14, 10), (0.5, 0.6, 0.3, 0.13),
                           (0.3, 0.47, 0.2, 0.11, -25), (0.56, 0.42, 0.24, 0.11, 10), (0.4, 0.33, 0.17, 0.09, -10), (0.64, 0.32, 0.15, 0.08, 25),
                           (0.82, 0.52, 0.13, 0.1, -30)],
                          1.1, ((200, 166, 136), 1.2), (1.1, 0.94, 6), 0.15), RECT)),
    "Image32": ("reference", "the plank left of the lower dog", "a dark knot in it, like the two beside it",
                ("steps", [("warp", ((0, 0), 0.6, (0.46, 0.42), 2, (0.46, 0.42)), RECT),
                           ("relight", (0.76, 0.8), oval(centre=(0.55, 0.43), radii=(0.44, 0.065))),
                           ("relight", (0.8, 0.84), oval(centre=(0.3, 0.415), radii=(0.27, 0.055))),
                           ("relight", (0.54, 0.6), oval(centre=(0.47, 0.42), radii=(0.4, 0.14))),
                           ("relight", (1.2, 1.12), oval(centre=(0.53, 0.41), radii=(0.25, 0.07))),
                           ("relight", (0.62, 0.7), oval(centre=(0.38, 0.435), radii=(0.13, 0.05))),
                           ("recolour", (-4, (30, 40, 0.05), 1.5, 1.0), oval(centre=(0.48, 0.42), radii=(0.49, 0.16))),
                           ("soften", (0.45,), oval(centre=(0.48, 0.42), radii=(0.49, 0.18)))])),
    "Image33": ("click", "the lower tip of the hook by the lower dog's paw", "turned down and longer: it hangs across the dark gap onto the plank below instead of curling left",
                ("steps", [("snip", (25, 1.5), FULL),
                           ("rod", ([(148, 299.5), (146, 301.2), (144, 302.8), (142.2, 304.4), (140.9, 306.8), (140.2, 310.2), (140, 314.5), (140.2, 319), (140.8, 323), (141.7, 326)],
                                    3.0, (238, 238, 240), 0.42, 0.35, (100, 110, 96), (-0.3, 1.0, 0.3, 0.45)), FULL)])),
    "Image34": ("reference", "the upper dog's ear against the post", "larger: its curls reach further out and up over the pale towel and the post",
                ("steps", [("lock", ((249, 24, 265, 40), 0.5, 0.45, 1.0, 0,
                                     [(0.35, 0.75, 0.3, 0.2), (0.62, 0.62, 0.2, 0.14, -20), (0.74, 0.78, 0.16, 0.12, 15),
                                      (0.5, 0.42, 0.22, 0.13, 10), (0.68, 0.44, 0.15, 0.11, -25), (0.3, 0.3, 0.22, 0.12, -10),
                                      (0.5, 0.24, 0.16, 0.09, 20), (0.2, 0.2, 0.17, 0.1)],
                                     0.8, ((150, 108, 74), 1.6), (1.05, 0.88, 8), 0.3), RECT)])),
    "Image35": ("reference", "the white bracket on the pipe", "longer: the bar and its pale foot reach further out onto the grey post",
                ("steps", [("extend", (5.5, 0.02, 2.0, 0.6, (1.05, 0.6)), FULL),
                           ("relight", (1.0, 0.78), ("ellipse", (0.25, 0.55), (0.19, 0.5), 0))])),
    # level 4: a suspension bridge lit at night, a river boat and the city behind
    "Image43": ("reference", "the cable at the top right, up from its lamp", "a second lamp hung on it, lit like its neighbour",
                ("kindle", ((0.75, 0.67), (0.22, 0.40), 18, 10.9, [(15, 14, 0.7), (195, 12, 0.65), (128, 7, 0.5), (-52, 7, 0.5)]), RECT)),
    "Image44": ("click", "the lamp on the tower's lit stone at the left", "moved up: it stands well higher on the stone on a taller post, plain lit stone where it shone",
                ("steps", [("move", ((0.62, 0.48), 6.0, (-0.5, -11.0), 4.0), FULL), ("rod", ([(21.0, 178.5), (21.0, 170), (21.0, 158.5)], 1.0, (150, 95, 32), 0.35, 0.5), FULL)])),
    "Image45": ("click", "the truss beside a lamp on the deck, right of the middle", "a second small lamp lit on it, glowing round like the one at its right",
                ("twin", ((1.125, 0.25), 5.5, (-5.5, 1.5)), FULL)),
    "Image46": ("reference", "the water in front of the tower's pier", "a lit wooden pile with a worn round top standing in it, dark and wet at its foot, its reflection dark at the top and broken by the ripples below",
                ("pile", (0.5, 0.33, 0.15, 0.53, 0.3, (232, 120, 34), 2.4, 1.0), RECT)),
    "Image47": ("reference", "the boat's wall above its lit doorway", "a red and white life ring hung on it",
                ("steps", [("ring", ((0.5, 0.2), 0.40, 0.14, ((250, 232, 204), (125, 40, 30)), 6, (0.3, -0.7), (0.6, 1.0, 0.3)), FULL),
                           ("soften", (0.15,), oval(centre=(0.5, 0.19), radii=(0.5, 0.22)))])),
    # level 5: slices of citrus fruit on a light box
    "Image55": ("reference", "the top lime slice's rind at its right", "pulled in: a rounded dent in the slice's outline, white where the rind was",
                ("warp", ((-7, 0), 0.0, (0.5, 0.5), (1.0, 1.6), (0.7, 0.4)), RECT)),
    "Image56": ("click", "the left lime slice's flesh by its rind, facing the grapefruit", "a dark seed lying in it, from a lemon slice the picture leaves out",
                ("seed_far", ((-91, 312, -80, 331), 0.34, 0.5, (0.8, 0.72), -8, (0.55, 0.5, 0.97, 0.2, 0.3)), RECT)),
    "Image57": ("click", "a point of the grapefruit's white star", "a seed lying on the flesh at its tip, from a lemon slice the picture leaves out",
                ("seed_far", ((-91, 312, -80, 331), 0.5, 0.56, (0.6, 0.58), -2, (0.59, 0.6, 1.0, 0.5, 0.2)), RECT)),
    "Image58": ("reference", "the orange's flesh beside its white star", "two dark seeds lying in it, pointing to the centre, from a lemon slice the picture leaves out",
                ("steps", [("seed_far", ((-91, 312, -80, 331), 0.74, 0.28, (0.72, 0.72), 25, (0.62, 0.4, 0.9, 0.5, 0.3)), RECT),
                           ("seed_far", ((-91, 312, -80, 331), 0.7, 0.78, (-0.64, 0.68), -140, (0.62, 0.4, 0.9, 0.5, 0.3)), RECT)])),
    "Image59": ("click", "the pair of seeds in the lemon slice at the bottom", "shorter: their rounded ends stop above the lemon's core, pale pulp below",
                ("steps", [("trim", ([(0.38, -0.45, 0.3, 0.72), (0.84, -0.2, 0.23, 0.8)], 176, False, 2.2), ("box", (0.0, 0.0), (1.0, 1.0), 0)),
                           ("soften", (0.7,), ("box", (0.0, 0.0), (1.0, 0.9)))])),
}


def takes_away(edit):
    """Whether an edit (or the first of its steps) takes something away."""
    if edit[0] == "steps":
        return takes_away(edit[1][0])
    return edit[0] in ("remove", "mend", "snip", "trim")


def steps(edit):
    """The single edits an edit is made of."""
    return [s for step in edit[1] for s in steps(step)] if edit[0] == "steps" else [edit]


def load_photo(level, far):
    """The photograph's crop at every scale and, with `far`, the whole
    photograph at the double-size picture's scale with the crop's corner in
    it, for edits that bring something in from outside the crop."""
    rel, _, (left, top, side) = PHOTOS[level]
    Image.MAX_IMAGE_PIXELS = None
    with Image.open(SOURCES / rel) as src:
        photo = src.convert("RGB")
    if level in MIRRORED:
        photo = photo.transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    if level in RETOUCH:
        # taken out of the photograph itself, the same on both sides
        photo = ed.to_image(ed.retouch(np.asarray(photo, dtype=np.float64), RETOUCH[level]))
    crop = photo.crop((left, top, left + side, top + side))
    whole = None
    if far:
        f = sl.SCENE_SIZE * ed.K / side
        scaled = photo.resize((round(photo.width * f), round(photo.height * f)), Image.Resampling.LANCZOS)
        whole = (np.asarray(scaled, dtype=np.float64), (left * f, top * f))
    out = {}
    for k in sl.SCALES:
        n = sl.SCENE_SIZE * k
        out[k] = np.asarray(crop.resize((n, n), Image.Resampling.LANCZOS), dtype=np.float64)
    return out, whole


def apply_edit(work, diff, edit, whole):
    """Applies one edit to the double-size picture `work` in place; `whole`
    is the whole photograph for the "_far" edits (see load_photo)."""
    if edit[0] == "steps":
        # several edits one after another, each with its own mask
        for step in edit[1]:
            apply_edit(work, diff, step, whole)
        return
    op, args, (shape, centre, radii, *margin) = edit
    r = diff.editable()
    if r.empty():
        raise SystemExit(f"{diff.hotspot}: no whole 8 x 8 block inside hotspot and marker")
    r2 = r.scaled(ed.K)
    m = ed.area(r2, shape, centre, radii, *margin)
    operations = {"clone": ed.clone, "grow": ed.grow, "place": ed.place, "remove": ed.remove, "mend": ed.mend, "recolour": ed.recolour,
                  "soften": ed.soften, "trim": ed.trim,
                  "cover": ed.cover, "snip": ed.snip, "relight": ed.relight,
                  "seed": ed.seed, "kindle": ed.kindle, "move": ed.move, "twin": ed.twin, "pile": ed.pile, "ring": ed.ring, "drift": ed.drift, "spread": ed.spread, "cloudlet": ed.cloudlet,
                  "lock": ed.lock, "rod": ed.rod, "extend": ed.extend, "pebble": ed.pebble}
    if op == "warp":
        ed.warp(work, r2, *args)
    elif op.endswith(FAR) and op[:-len(FAR)] in operations:
        operations[op[:-len(FAR)]](work, r2, *args, m, source=whole)
    elif op in operations:
        operations[op](work, r2, *args, m)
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


def differences_table(diffs, figures, cvd, path):
    lines = [
        "# Scene differences (answers)",
        "",
        "Written by `tools/scenes/generate.py` from its edit table. *Click set* means",
        "the edit is in the click-set picture (the left one, where the player",
        "clicks); *reference* means it is in the reference picture. Every edit",
        "reworks the photograph's own pixels; the fender, the pale stone and the shell on the beach,",
        "the hook's tip, the tower lamp's post, the wooden pile and the life ring are shapes",
        "shaded into the photograph with its own grain, focus and light",
        "(`pebble`, `rod`, `pile` and `ring` in `edits.py`).",
        "",
        "Measured on the single-size pictures as decoded: *changed* counts the pixels",
        f"that differ by {VISIBLE} or more in some channel, *strong* those that differ by",
        f"{STRONG} or more (the pair checker wants {sl.MIN_STRONG}, or {sl.MIN_STRONG_ONE_BLOCK} where only",
        "one 8 x 8 block can change), and *mean difference* is the mean",
        "RGB distance between the two sides over the changed pixels. *Seen* counts",
        f"the pixels that differ by {sl.CVD_DELTA_E:.0f} or more (CIE76) in normal vision, with",
        "protanopia and with deuteranopia (simulated); each colour-blind count must",
        f"keep {sl.CVD_MIN_SHARE:.0%} of the normal one.",
        "",
        "| Level | Hotspot | Side | What changed | How | Changed px | Strong px | Mean difference | Seen: normal / prot. / deut. |",
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for d in diffs:
        side, what, how, _ = EDITS[d.hotspot]
        strong, changed, mean = figures[d.hotspot]
        lines.append(f"| {d.level} | `{d.hotspot}` | {'click set' if side == 'click' else 'reference'} "
                     f"| {what} | {how} | {changed} | {strong} | {mean:.0f} | {' / '.join(map(str, cvd[d.hotspot]))} |")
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
        "side in the photograph's pixels; the photographs of levels " + ", ".join(map(str, sorted(MIRRORED)[:-1])) + f" and {max(MIRRORED)}"
        + " are mirrored left to right first", "and their crops are in the mirrored photographs' pixels), scaled with a Lanczos filter to 700 x 700",
        "and to 350 x 350, given five differences by editing its own content (objects",
        "taken away and filled in from the ground around them; copied, enlarged, moved,",
        "mirrored, bent or recoloured pieces of the same photograph; on levels 1, 3 and 4",
        "also a fender, a stone, a shell, a hook's tip, a lamp's post, a wooden pile and a life ring",
        "shaded into it;",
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
                     f"| {PICTURE_LICENCES.get(level) or LICENCES[package]} | ({left}, {top}, {side}) |")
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
        "in `DIFFERENCES.md`. In the level 1 pictures the coil of rope on the near",
        "boat's bow is first made paler and a little bigger, on both sides of the",
        "pair, from its own pixels.",
        "",
        "`palapeli-data`: the package's `/usr/share/doc/palapeli-data/copyright`",
        "covers its files under its catch-all stanza:",
        "",
        "> Files: *",
        "> Copyright: 2014, Ian Wadham <iandw.au@gmail.com>",
        ">            2010, Johannes Loehnert <loehnert.kde@gmx.net>",
        ">            2010, Rosetta Contributors and Canonical Ltd 2010",
        ">            2009-2011, Stefan Majewsky <majewsky@gmx.net>",
        ">            2008, www.ericpouhier.com",
        "> License: GPL-2+",
        "",
        "and each picture's own `.desktop` file beside it in",
        "`/usr/share/palapeli/collection/` names its author, source and licence:",
        "",
        "> cincinnati-bridge.desktop: X-KDE-PluginInfo-Author=Derek Jensen,",
        "> X-KDE-PluginInfo-Website=http://commons.wikimedia.org/wiki/Image:Cincinnati-roebling-suspension-bridge.jpg,",
        "> X-KDE-PluginInfo-License=Public Domain",
        "",
        "> citrus-fruits.desktop: X-KDE-PluginInfo-Author=US Department of Agriculture,",
        "> X-KDE-PluginInfo-Website=http://commons.wikimedia.org/wiki/Image:Citrus_fruits.jpg,",
        "> X-KDE-PluginInfo-License=Public Domain",
        "",
        "The level 4 pictures are the bridge photograph and the level 5 pictures",
        "the citrus photograph (mirrored left to right), each cropped and scaled as above, with the five",
        "edits of its level listed in `DIFFERENCES.md`. Small figures of people on",
        "the river boat's open deck were first covered, on both sides of the pair,",
        "by the part of the same photograph beside them (the box "
        + ", ".join(f"({x0}, {y0})-({x1}, {y1})" for x0, y0, x1, y1, *_ in RETOUCH[4]) + ",",
        "covered by the boat's own cabin, carried on to the left). In the citrus",
        "photograph the left edge and the three thin arm tips of the white star at",
        "one orange's centre were likewise filled from the orange's flesh beside",
        "them, on both sides of the pair (the boxes "
        + ", ".join(f"({x0}, {y0})-({x1}, {y1})" for x0, y0, x1, y1, *_ in RETOUCH[5]) + ").",
        "",
        "`lomiri-wallpapers-16.04`: the package's",
        "`/usr/share/doc/lomiri-wallpapers-16.04/copyright`:",
        "",
        "> Files: 16.04/friends_by_Aitzol_Berasategi.jpg",
        "> Copyright: Aitzol Berasategi, 2018",
        "> License: CC-BY-4.0",
        "",
        "> Files: 16.04/picosdeeuropa_by_Aitzol_Berasategi.jpg",
        "> Copyright: Aitzol Berasategi, 2018",
        "> License: CC-BY-4.0",
        "",
        "The level 2 pictures are \"Picos de Europa\" by Aitzol Berasategi, licensed",
        "under CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/), mirrored",
        "left to right, cropped and scaled as above, with the five level 2 edits",
        "listed in `DIFFERENCES.md` (four of them bring in a cloud, a snow streak,",
        "a patch of snow and a stone from parts of the same photograph outside the crop).",
        "",
        "The level 3 pictures are \"friends\" by Aitzol Berasategi, licensed under",
        "CC BY 4.0 (https://creativecommons.org/licenses/by/4.0/), mirrored left to",
        "right, cropped and scaled as above,",
        "with the five level 3 edits listed in `DIFFERENCES.md`.",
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
    cvd = {}
    for level in range(1, 6):
        mine = [d for d in diffs if d.level == level]
        far = any(step[0].endswith(FAR) for d in mine for step in steps(EDITS[d.hotspot][3]))
        base, whole = load_photo(level, far)
        if level in SHARED:
            by_name = {d.hotspot: d for d in mine}
            shared = base[2].copy()
            for hotspot, edit in SHARED[level]:
                apply_edit(shared, by_name[hotspot], edit, whole)
            base[1] = base[1] + ed.downsample(shared - base[2])
            base[2] = shared
        work = {"click": base[2].copy(), "reference": base[2].copy()}
        # objects are taken away last, so that nothing is copied from a
        # place that has just been emptied
        for d in sorted(mine, key=lambda d: takes_away(EDITS[d.hotspot][3])):
            side, _, _, edit = EDITS[d.hotspot]
            apply_edit(work[side], d, edit, whole)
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
                # every difference must still show with protanopia and deuteranopia
                h = d.hot.scaled(k)
                normal = sl.cvd_seen(click, ref, h, "normal")
                if k == 1:
                    cvd[d.hotspot] = [normal] + [sl.cvd_seen(click, ref, h, kind) for kind in sl.CVD_MATRICES]
                for kind in sl.CVD_MATRICES:
                    seen = sl.cvd_seen(click, ref, h, kind)
                    if seen < max(sl.CVD_MIN_PIXELS * k * k, sl.CVD_MIN_SHARE * normal):
                        failures.append(f"level {level} {d.hotspot} at {k}x fades for {kind}: {seen} of {normal}")
        print(f"level {level}: " + " ".join(line))
    here = Path(__file__).resolve().parent
    differences_table(diffs, figures, cvd, here / "DIFFERENCES.md")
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
