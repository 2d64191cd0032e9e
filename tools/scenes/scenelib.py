# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""What the scene generator and the scene checker share: the 25 differences
read from src/LevelTable.h, the rectangle arithmetic between panel and
picture coordinates, and a reader of the JPEG frame and restart headers."""

import re
import struct
from dataclasses import dataclass
from pathlib import Path

import numpy as np

REPO = Path(__file__).resolve().parents[2]
LEVEL_TABLE = REPO / "src" / "LevelTable.h"
SCENE_DIR = REPO / "assets" / "scenes"

SCENE_SIZE = 350
SCENE_OFFSET = 4      # a scene picture's top-left corner inside its panel
MARKER_SIZE = 40
BLOCK = 8             # JPEG's DCT block edge

# Level 3's pair carries a restart marker after every MCU row; the others none.
RESTART_LEVELS = {3}
MCUS_PER_ROW = -(-SCENE_SIZE // BLOCK)

# A difference is clearly visible when at least MIN_STRONG of its pixels
# differ by STRONG or more in some channel: players looking at the pictures
# at their real size find whole objects that change this many pixels, and
# miss the subtler ones within a level's time. Where the hotspot and its
# marker leave room for a single 8 x 8 block of edits, the change cannot
# fill most of that block and still look like the photograph, so
# MIN_STRONG_ONE_BLOCK applies there. Counts are for the single-size picture
# and grow with the area at 2x.
STRONG = 48
MIN_STRONG = 48
MIN_STRONG_ONE_BLOCK = 24

# Every scene picture also comes at double size, name@2x.jpg beside name.jpg,
# for screens with two device pixels per pixel.
SCALES = (1, 2)


@dataclass(frozen=True)
class Rect:
    """Columns x0 .. x1 - 1 and rows y0 .. y1 - 1."""
    x0: int
    y0: int
    x1: int
    y1: int

    def intersect(self, o):
        return Rect(max(self.x0, o.x0), max(self.y0, o.y0), min(self.x1, o.x1), min(self.y1, o.y1))

    def inner_blocks(self):
        """The largest block-aligned rectangle inside this one (may be empty)."""
        bx0 = -(-self.x0 // BLOCK) * BLOCK
        by0 = -(-self.y0 // BLOCK) * BLOCK
        return Rect(bx0, by0, max(bx0, self.x1 // BLOCK * BLOCK), max(by0, self.y1 // BLOCK * BLOCK))

    @property
    def width(self):
        return self.x1 - self.x0

    @property
    def height(self):
        return self.y1 - self.y0

    def empty(self):
        return self.width <= 0 or self.height <= 0

    def scaled(self, k):
        return Rect(self.x0 * k, self.y0 * k, self.x1 * k, self.y1 * k)


@dataclass(frozen=True)
class Difference:
    level: int
    hotspot: str
    marker: str
    hot: Rect       # picture coordinates, clipped to the picture
    ring: Rect      # the marker square, picture coordinates (may reach past the picture)

    def editable(self):
        """Where a difference may be drawn: whole 8 x 8 blocks inside both the
        hotspot and the marker square, so the other blocks encode identically
        and the ring circles the change once found."""
        picture = Rect(0, 0, SCENE_SIZE, SCENE_SIZE)
        return self.hot.intersect(self.ring).intersect(picture).inner_blocks()

    def min_strong(self, scale=1):
        r = self.editable()
        one_block = r.width * r.height <= BLOCK * BLOCK
        return (MIN_STRONG_ONE_BLOCK if one_block else MIN_STRONG) * scale * scale


_ROW = re.compile(
    r'\{\s*(\d+)\s*,\s*"(\w+)"\s*,\s*\{\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\}\s*,'
    r'\s*"(\w+)"\s*,\s*\{\s*(\d+)\s*,\s*(\d+)\s*,\s*markerSize\s*,\s*markerSize\s*\}\s*\}')


def read_differences(path=LEVEL_TABLE):
    text = path.read_text(encoding="utf-8")
    body = text[text.index("differences{{"):]
    body = body[:body.index("}};")]
    diffs = []
    for m in _ROW.finditer(body):
        level = int(m[1])
        left, top, width, height = (int(v) - o for v, o in zip(m.group(3, 4, 5, 6), (SCENE_OFFSET, SCENE_OFFSET, 0, 0)))
        mleft, mtop = int(m[8]) - SCENE_OFFSET, int(m[9]) - SCENE_OFFSET
        hot = Rect(left, top, left + width, top + height).intersect(Rect(0, 0, SCENE_SIZE, SCENE_SIZE))
        ring = Rect(mleft, mtop, mleft + MARKER_SIZE, mtop + MARKER_SIZE)
        diffs.append(Difference(level, m[2], m[7], hot, ring))
    if len(diffs) != 25 or sorted({d.level for d in diffs}) != [1, 2, 3, 4, 5]:
        raise SystemExit(f"{path}: expected 25 differences over levels 1-5, read {len(diffs)}")
    return diffs


def scene_paths(level, scale=1):
    suffix = "" if scale == 1 else f"@{scale}x"
    return (SCENE_DIR / f"level{level}-click{suffix}.jpg",
            SCENE_DIR / f"level{level}-reference{suffix}.jpg")


def mcus_per_row(scale=1):
    return -(-SCENE_SIZE * scale // BLOCK)


@dataclass
class JpegHeader:
    sof: int                 # 0xC0 for baseline
    precision: int
    width: int
    height: int
    components: list         # (id, h, v, quant table)
    restart_interval: int    # 0 when there is no DRI segment
    jfif: bool
    jfif_version: tuple      # (major, minor) from the JFIF APP0 segment
    rst_markers: int         # RSTn markers in the entropy-coded data


def read_jpeg_header(data: bytes) -> JpegHeader:
    if data[:2] != b"\xff\xd8":
        raise ValueError("no SOI")
    pos = 2
    hdr = JpegHeader(0, 0, 0, 0, [], 0, False, (0, 0), 0)
    while pos < len(data):
        if data[pos] != 0xFF:
            raise ValueError(f"expected a marker at {pos}")
        marker = data[pos + 1]
        if marker == 0xFF:
            pos += 1
            continue
        if marker == 0xD9:
            break
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        seg = data[pos + 4:pos + 2 + length]
        if marker == 0xE0 and seg[:5] == b"JFIF\0":
            hdr.jfif = True
            hdr.jfif_version = (seg[5], seg[6])
        elif 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            hdr.sof = marker
            hdr.precision, hdr.height, hdr.width, n = struct.unpack(">BHHB", seg[:6])
            hdr.components = [(seg[6 + 3 * i], seg[7 + 3 * i] >> 4, seg[7 + 3 * i] & 15, seg[8 + 3 * i])
                              for i in range(n)]
        elif marker == 0xDD:
            hdr.restart_interval = struct.unpack(">H", seg[:2])[0]
        pos += 2 + length
        if marker == 0xDA:
            # Entropy-coded data runs to the next marker that is neither a
            # stuffed zero nor a restart marker.
            while pos < len(data) - 1:
                if data[pos] == 0xFF and data[pos + 1] != 0:
                    if 0xD0 <= data[pos + 1] <= 0xD7:
                        hdr.rst_markers += 1
                    else:
                        break
                    pos += 2
                else:
                    pos += 1
    return hdr


# Colour-blind vision. A player with protanopia or deuteranopia must still
# see every difference and every ring. The simulations are the 3 x 3 matrices
# of Machado, Oliveira and Fernandes (2009) at severity 1, applied to linear
# RGB between sRGB decoding and encoding.
CVD_MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
}

# A pixel counts as seen changed when the two sides differ by CVD_DELTA_E or
# more (CIE76, in CIELAB under D65) in the simulated vision; a difference
# keeps at least CVD_MIN_SHARE of the pixels it has in normal vision and never
# fewer than CVD_MIN_PIXELS (per single-size pixel area; 4 x at 2x).
CVD_DELTA_E = 20.0
CVD_MIN_SHARE = 0.5
CVD_MIN_PIXELS = 12


def srgb_to_linear(rgb8):
    c = np.asarray(rgb8, dtype=np.float64) / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def linear_to_srgb(lin):
    c = np.clip(lin, 0.0, 1.0)
    return 255.0 * np.where(c <= 0.0031308, c * 12.92, 1.055 * c ** (1 / 2.4) - 0.055)


def simulate(rgb8, kind):
    """The picture (H x W x 3, 0..255) as seen with the given colour-vision
    deficiency, or unchanged for "normal"; float, 0..255."""
    if kind == "normal":
        return np.asarray(rgb8, dtype=np.float64)
    m = np.asarray(CVD_MATRICES[kind])
    return linear_to_srgb(srgb_to_linear(rgb8) @ m.T)


def lab(rgb):
    """CIELAB (D65) of sRGB values 0..255."""
    lin = srgb_to_linear(rgb)
    xyz = lin @ np.array([[0.4124564, 0.3575761, 0.1804375],
                          [0.2126729, 0.7151522, 0.0721750],
                          [0.0193339, 0.1191920, 0.9503041]]).T
    xyz /= np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > (6 / 29) ** 3, np.cbrt(xyz), xyz / (3 * (6 / 29) ** 2) + 4 / 29)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], axis=-1)


def delta_e(a, b):
    """CIE76 colour difference per pixel between two sRGB pictures."""
    return np.sqrt(((lab(a) - lab(b)) ** 2).sum(axis=-1))


def cvd_seen(click, ref, r, kind):
    """Pixels in rectangle r that differ by CVD_DELTA_E or more as seen in `kind` vision."""
    a = simulate(click[r.y0:r.y1, r.x0:r.x1], kind)
    b = simulate(ref[r.y0:r.y1, r.x0:r.x1], kind)
    return int((delta_e(a, b) >= CVD_DELTA_E).sum())
