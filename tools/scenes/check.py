#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Checks the committed scene pictures against the level table.

For every level's pair: both files are baseline JFIF, 350 x 350, three 8-bit
components sampled 1 x 1, with a restart marker after every MCU row on level
3 and none elsewhere; decoded, the two pictures are equal in every pixel
outside the five hotspot rectangles, and inside each rectangle at least 40
pixels differ by 48 or more in some channel. Exits non-zero on any fault."""

import sys
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
import scenelib as sl  # noqa: E402

STRONG = 48
MIN_STRONG = 40


def header_faults(path, level):
    hdr = sl.read_jpeg_header(path.read_bytes())
    faults = []
    if not hdr.jfif:
        faults.append("no JFIF APP0 segment")
    if hdr.sof != 0xC0 or hdr.precision != 8:
        faults.append(f"frame SOF{hdr.sof - 0xC0} with {hdr.precision}-bit samples, want baseline 8-bit")
    if (hdr.width, hdr.height) != (sl.SCENE_SIZE, sl.SCENE_SIZE):
        faults.append(f"{hdr.width} x {hdr.height}")
    if [(c[0], c[1], c[2], c[3]) for c in hdr.components] != [(1, 1, 1, 0), (2, 1, 1, 1), (3, 1, 1, 1)]:
        faults.append(f"components {hdr.components}, want Y/Cb/Cr sampled 1x1 on tables 0/1/1")
    want_interval = sl.MCUS_PER_ROW if level in sl.RESTART_LEVELS else 0
    if hdr.restart_interval != want_interval:
        faults.append(f"restart interval {hdr.restart_interval}, want {want_interval}")
    want_markers = sl.MCUS_PER_ROW - 1 if want_interval else 0
    if hdr.rst_markers != want_markers:
        faults.append(f"{hdr.rst_markers} restart markers, want {want_markers}")
    return faults, hdr


def decode(path):
    with Image.open(path) as img:
        return np.asarray(img.convert("RGB"), dtype=np.int16)


def check_level(level, diffs):
    faults = []
    click_path, ref_path = sl.scene_paths(level)
    headers = []
    for path in (click_path, ref_path):
        if not path.exists():
            return [f"{path.name}: missing"]
        f, hdr = header_faults(path, level)
        faults += [f"{path.name}: {x}" for x in f]
        headers.append(hdr)
    click, ref = decode(click_path), decode(ref_path)
    if click.shape != ref.shape:
        return faults + [f"decoded sizes differ: {click.shape} and {ref.shape}"]
    delta = np.abs(click - ref).max(axis=2)
    outside = np.ones(delta.shape, dtype=bool)
    counts = []
    for d in diffs:
        h = d.hot
        outside[h.y0:h.y1, h.x0:h.x1] = False
        n = int((delta[h.y0:h.y1, h.x0:h.x1] >= STRONG).sum())
        counts.append(f"{d.hotspot} {n}")
        if n < MIN_STRONG:
            faults.append(f"{d.hotspot}: only {n} pixels differ by {STRONG} or more")
    max_outside = int(delta[outside].max()) if outside.any() else 0
    if max_outside:
        ys, xs = np.nonzero(outside & (delta > 0))
        faults.append(f"{len(xs)} pixels differ outside the hotspots, first at ({xs[0]}, {ys[0]})")
    form = "; ".join(
        f"{h.width}x{h.height} sampling {'/'.join(f'{c[1]}x{c[2]}' for c in h.components)} "
        f"DRI {h.restart_interval} RST {h.rst_markers} {p.stat().st_size} B"
        for h, p in zip(headers, (click_path, ref_path)))
    print(f"level {level}: click/reference {form}")
    print(f"  max diff outside hotspots = {max_outside}; strong pixels per hotspot: {', '.join(counts)}")
    return faults


def main():
    diffs = sl.read_differences()
    faults = []
    for level in range(1, 6):
        faults += [f"level {level}: {x}" for x in check_level(level, [d for d in diffs if d.level == level])]
    if faults:
        print("FAIL\n  " + "\n  ".join(faults))
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
