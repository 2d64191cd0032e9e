#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Checks the committed scene pictures against the level table.

For every level's pair, at single size (350 x 350) and at double size
(level{N}-*@2x.jpg, 700 x 700): both files are baseline JFIF 1.02, three
8-bit components sampled 1 x 1, with a restart marker after every MCU row on
level 3 and none elsewhere; decoded, the two pictures are equal in every
pixel outside the five hotspot rectangles (doubled at 2x), and inside each
rectangle enough pixels differ by 48 or more in some channel (see
scenelib.MIN_STRONG). Then each marker ring is laid over the click-set
picture where the game shows it and the colour distance between the ring's
pixels and the scene pixels beneath is measured: a ring that sinks into its
picture fails. Last, no picture's bytes may spell a word the package lint
calls misspelt. Exits non-zero on any fault."""

import re
import sys
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
import scenelib as sl  # noqa: E402

# How far a ring stands out from the picture under it: the ring has a dark
# edge and a bright band, so on any ground one of the two should differ from
# nearly every scene pixel it covers. For each of the two parts, the RGB
# distance that 90 % of its pixels exceed; the better part counts. The
# earlier plain orange ring measured 29 at its weakest (a red saucer) and 27
# over these pictures; a ring that sinks into its picture measures 0.
MIN_RING_CONTRAST = 80
# Seen with protanopia or deuteranopia the magenta band turns a grey-blue and
# the rings on level 1's blue-grey shingle measure about 32; any ring that
# falls below this has sunk for those players.
MIN_RING_CONTRAST_CVD = 30
DARK_TONE = 80        # ring pixels with a mean of R, G and B below this are the edge

def header_faults(path, level, scale):
    hdr = sl.read_jpeg_header(path.read_bytes())
    faults = []
    if not hdr.jfif:
        faults.append("no JFIF APP0 segment")
    elif hdr.jfif_version != (1, 2):
        faults.append(f"JFIF version {hdr.jfif_version[0]}.{hdr.jfif_version[1]:02d}, want 1.02")
    if hdr.sof != 0xC0 or hdr.precision != 8:
        faults.append(f"frame SOF{hdr.sof - 0xC0} with {hdr.precision}-bit samples, want baseline 8-bit")
    size = sl.SCENE_SIZE * scale
    if (hdr.width, hdr.height) != (size, size):
        faults.append(f"{hdr.width} x {hdr.height}, want {size} x {size}")
    if [(c[0], c[1], c[2], c[3]) for c in hdr.components] != [(1, 1, 1, 0), (2, 1, 1, 1), (3, 1, 1, 1)]:
        faults.append(f"components {hdr.components}, want Y/Cb/Cr sampled 1x1 on tables 0/1/1")
    want_interval = sl.mcus_per_row(scale) if level in sl.RESTART_LEVELS else 0
    if hdr.restart_interval != want_interval:
        faults.append(f"restart interval {hdr.restart_interval}, want {want_interval}")
    want_markers = -(-size // sl.BLOCK) - 1 if want_interval else 0
    if hdr.rst_markers != want_markers:
        faults.append(f"{hdr.rst_markers} restart markers, want {want_markers}")
    return faults, hdr


def decode(path):
    with Image.open(path) as img:
        return np.asarray(img.convert("RGB"), dtype=np.int16)


def check_level(level, diffs, scale):
    faults = []
    click_path, ref_path = sl.scene_paths(level, scale)
    headers = []
    for path in (click_path, ref_path):
        if not path.exists():
            return [f"{path.name}: missing"]
        f, hdr = header_faults(path, level, scale)
        faults += [f"{path.name}: {x}" for x in f]
        headers.append(hdr)
    click, ref = decode(click_path), decode(ref_path)
    if click.shape != ref.shape:
        return faults + [f"decoded sizes differ: {click.shape} and {ref.shape}"]
    delta = np.abs(click - ref).max(axis=2)
    outside = np.ones(delta.shape, dtype=bool)
    counts = []
    for d in diffs:
        h = d.hot.scaled(scale)
        outside[h.y0:h.y1, h.x0:h.x1] = False
        n = int((delta[h.y0:h.y1, h.x0:h.x1] >= sl.STRONG).sum())
        counts.append(f"{d.hotspot} {n}")
        if n < d.min_strong(scale):
            faults.append(f"{d.hotspot} at {scale}x: only {n} pixels differ by {sl.STRONG} or more")
        faults += cvd_faults(click, ref, d, h, scale)
    max_outside = int(delta[outside].max()) if outside.any() else 0
    if max_outside:
        ys, xs = np.nonzero(outside & (delta > 0))
        faults.append(f"{scale}x: {len(xs)} pixels differ outside the hotspots, first at ({xs[0]}, {ys[0]})")
    form = "; ".join(
        f"{h.width}x{h.height} JFIF {h.jfif_version[0]}.{h.jfif_version[1]:02d} "
        f"sampling {'/'.join(f'{c[1]}x{c[2]}' for c in h.components)} "
        f"DRI {h.restart_interval} RST {h.rst_markers} {p.stat().st_size} B"
        for h, p in zip(headers, (click_path, ref_path)))
    print(f"level {level} at {scale}x: click/reference {form}")
    print(f"  max diff outside hotspots = {max_outside}; strong pixels per hotspot: {', '.join(counts)}")
    return faults


def cvd_faults(click, ref, d, h, scale):
    """A difference must still show to a player with protanopia or
    deuteranopia: as many pixels as in normal vision, or nearly, must stay
    clearly changed when both sides are seen through the simulation."""
    normal = sl.cvd_seen(click, ref, h, "normal")
    faults = []
    for kind in sl.CVD_MATRICES:
        seen = sl.cvd_seen(click, ref, h, kind)
        want = max(sl.CVD_MIN_PIXELS * scale * scale, sl.CVD_MIN_SHARE * normal)
        if seen < want:
            faults.append(f"{d.hotspot} at {scale}x fades for {kind}: {seen} of {normal} pixels still differ")
    return faults


def load_marker(scale):
    name = "marker.gif" if scale == 1 else f"marker@{scale}x.gif"
    with Image.open(sl.REPO / "assets" / name) as gif:
        rgba = np.asarray(gif.convert("RGBA"), dtype=np.float64)
    return rgba[..., :3], rgba[..., 3] > 0


def ring_contrast(picture, ring_rgb, opaque, square, kind="normal"):
    """How far the ring stands out (see MIN_RING_CONTRAST) for a marker
    square in picture coordinates; it may reach past the picture, which the
    panel clips. With a colour-vision deficiency, ring and picture are both
    seen through its simulation; the edge is told from the band by the ring's
    own colours."""
    n = picture.shape[0]
    x0, y0 = max(square.x0, 0), max(square.y0, 0)
    x1, y1 = min(square.x1, n), min(square.y1, n)
    under = sl.simulate(picture[y0:y1, x0:x1], kind)
    ring = ring_rgb[y0 - square.y0:y1 - square.y0, x0 - square.x0:x1 - square.x0]
    mask = opaque[y0 - square.y0:y1 - square.y0, x0 - square.x0:x1 - square.x0]
    dist = np.sqrt(((sl.simulate(ring, kind) - under) ** 2).sum(axis=2))
    dark = ring.mean(axis=2) < DARK_TONE
    parts = [dist[mask & tone] for tone in (dark, ~dark)]
    return max(float(np.percentile(p, 10)) for p in parts if p.size)


def check_rings(diffs, scale):
    ring_rgb, opaque = load_marker(scale)
    faults = []
    results = []
    weakest_cvd = {}
    for level in range(1, 6):
        click = decode(sl.scene_paths(level, scale)[0])
        for d in (x for x in diffs if x.level == level):
            c = ring_contrast(click, ring_rgb, opaque, d.ring.scaled(scale))
            results.append((c, d.marker, level))
            if c < MIN_RING_CONTRAST:
                faults.append(f"ring {d.marker} (level {level}) at {scale}x sinks into its picture: contrast {c:.0f}")
            for kind in sl.CVD_MATRICES:
                c = ring_contrast(click, ring_rgb, opaque, d.ring.scaled(scale), kind)
                weakest_cvd[kind] = min(weakest_cvd.get(kind, (1e9, "")), (c, d.marker))
                if c < MIN_RING_CONTRAST_CVD:
                    faults.append(f"ring {d.marker} (level {level}) at {scale}x sinks for {kind}: contrast {c:.0f}")
    for kind, (c, marker) in weakest_cvd.items():
        print(f"rings at {scale}x for {kind}: weakest {c:.0f} ({marker})")
    results.sort()
    c, marker, level = results[0]
    print(f"rings at {scale}x: contrast (RGB distance 90 % of the better part exceed) weakest {c:.0f} "
          f"({marker}, level {level}), median {results[len(results) // 2][0]:.0f}, strongest {results[-1][0]:.0f}")
    return faults


# The pictures are compiled into the program, and the package's lint reads
# the program's printable strings for misspelt words: a run of JPEG bytes
# that happens to spell one ("WTh") fails the package. The same reading as
# the lint's: printable runs of four or more bytes, split at white space,
# brackets and parentheses dropped, trailing punctuation stripped, short
# all-capital words let through, the rest looked up in lower case.
SPELLING = Path("/usr/share/lintian/data/spelling/corrections")


def misspellings(paths):
    if not SPELLING.exists():
        print(f"spelling: {SPELLING} missing (lintian not installed), not checked")
        return []
    wrong = set()
    for line in SPELLING.read_text(encoding="utf-8").splitlines():
        if "||" in line and not line.startswith("#"):
            wrong.add(line.split("||")[0].strip())
    faults = []
    for path in paths:
        for run in re.findall(rb"[\x20-\x7e\t]{4,}", path.read_bytes()):
            text = re.sub(rb"[\[\]]|\((?!s\))|(?<!\(s)\)", b"", run).decode("ascii")
            for word in text.split():
                word = re.sub(r"[.,;:?!]+$", "", word)
                if word and not re.fullmatch(r"[A-Z]{1,5}", word) and word.lower() in wrong:
                    faults.append(f"{path.name}: the bytes spell {word!r}, which the package lint calls misspelt; nudge an edit")
    return faults


def main():
    diffs = sl.read_differences()
    faults = []
    for scale in sl.SCALES:
        for level in range(1, 6):
            faults += [f"level {level}: {x}" for x in check_level(level, [d for d in diffs if d.level == level], scale)]
        faults += check_rings(diffs, scale)
    faults += misspellings(sorted(sl.SCENE_DIR.glob("*.jpg")))
    if faults:
        print("FAIL\n  " + "\n  ".join(faults))
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
