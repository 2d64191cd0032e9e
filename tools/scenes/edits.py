# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Photo edits for the scene generator, each working on the double-size
picture (700 x 700, float RGB) inside one rectangle of whole 8 x 8 blocks.

Every edit takes its material from the photograph itself: a piece copied from
elsewhere in the picture, the piece under the rectangle mirrored, bent or
magnified, or the same pixels with their hue turned or their light scaled.
Each is blended in through a mask that is 1 in the middle and fades to 0
before the rectangle's border (a warp fades out by itself), so the rest of the
picture is untouched and no block edge shows. Lengths in the parameters are
in single-size pixels (half the working picture's)."""

import colorsys

import numpy as np
from PIL import Image

K = 2  # working picture pixels per single-size pixel


def _fade(n, feather):
    """Weights along one side: 0 at both ends rising to 1 within `feather`."""
    pos = np.arange(n) + 0.5
    edge = np.minimum(pos, n - pos)
    if feather <= 0:
        return np.ones(n)
    return np.clip((edge - 0.5) / (feather * K), 0.0, 1.0)


def mask(r, feather, shape="rect", centre=(0.5, 0.5), radii=(0.5, 0.5)):
    """Blend weights for rectangle r (working-picture coordinates).

    "rect": 1 inside, fading over `feather` single-size pixels at the border.
    "ellipse": 1 inside the ellipse with the given centre and radii (fractions
    of the rectangle), fading over `feather` outside it; also held to the
    rectangle's own fade so it is 0 on the border."""
    h, w = r.height, r.width
    box = np.outer(_fade(h, feather), _fade(w, feather))
    if shape == "rect":
        return box
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    cx, cy = centre[0] * w, centre[1] * h
    rx, ry = radii[0] * w, radii[1] * h
    rho = np.hypot((xx - cx) / rx, (yy - cy) / ry)
    # distance outside the ellipse, roughly in pixels
    out = (rho - 1.0) * min(rx, ry)
    soft = np.clip(1.0 - out / max(feather * K, 1e-6), 0.0, 1.0)
    return np.minimum(soft, box)


def _blend(img, r, new, m):
    patch = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = patch * (1 - m[..., None]) + new * m[..., None]


def clone(img, r, dx, dy, m):
    """Copies the piece found (dx, dy) single-size pixels away over r."""
    sx, sy = int(round(dx * K)), int(round(dy * K))
    src = img[r.y0 + sy:r.y1 + sy, r.x0 + sx:r.x1 + sx].copy()
    if src.shape[:2] != (r.height, r.width):
        raise ValueError("clone source leaves the picture")
    _blend(img, r, src, m)


def mirror(img, r, axis, m):
    """Mirrors the piece under r left to right ("h") or top to bottom ("v")."""
    patch = img[r.y0:r.y1, r.x0:r.x1].copy()
    _blend(img, r, patch[:, ::-1] if axis == "h" else patch[::-1, :], m)


def _sample(img, sx, sy):
    """The picture at the (fractional) pixel centres sx, sy. Bilinear."""
    sx = sx - 0.5
    sy = sy - 0.5
    x0 = np.clip(np.floor(sx).astype(int), 0, img.shape[1] - 2)
    y0 = np.clip(np.floor(sy).astype(int), 0, img.shape[0] - 2)
    ax = np.clip(sx - x0, 0, 1)[..., None]
    ay = np.clip(sy - y0, 0, 1)[..., None]
    top = img[y0, x0] * (1 - ax) + img[y0, x0 + 1] * ax
    bottom = img[y0 + 1, x0] * (1 - ax) + img[y0 + 1, x0 + 1] * ax
    return top * (1 - ay) + bottom * ay


def _bump(n, power, peak=0.5):
    """0 at both ends of a side of n pixels, 1 at `peak` (a fraction of the
    side), smooth between."""
    t = (np.arange(n) + 0.5) / n
    return np.sin(np.pi * t ** (np.log(0.5) / np.log(peak))) ** power


def warp(img, r, shift, lens, centre, power=2, peak=(0.5, 0.5)):
    """Bends the piece under r: the rectangle is pushed by `shift` = (dx, dy)
    single-size pixels and magnified about `centre` (fractions of r) by
    1 + lens, both most at `peak` (fractions of r) and fading smoothly to
    nothing at the rectangle's border. An edge crossing the rectangle bulges,
    an object in it grows or slides, and nothing breaks at the border, so no
    mask is needed."""
    h, w = r.height, r.width
    b = np.outer(_bump(h, power, peak[1]), _bump(w, power, peak[0]))
    yy, xx = np.mgrid[r.y0:r.y1, r.x0:r.x1] + 0.5
    cx = r.x0 + centre[0] * w
    cy = r.y0 + centre[1] * h
    shrink = 1.0 - (1.0 - 1.0 / (1.0 + lens)) * b
    sx = cx + (xx - cx) * shrink - shift[0] * K * b
    sy = cy + (yy - cy) * shrink - shift[1] * K * b
    img[r.y0:r.y1, r.x0:r.x1] = _sample(img, sx, sy)


def recolour(img, r, hue_turn, select, m, sat=1.0, value=1.0):
    """Turns the hue of the pixels whose hue lies within select=(centre,
    half-width) degrees, whose saturation is at least select[2] and, if a
    fourth value is given, whose value (0..1) is at most that (and with a
    fifth, at least that), keeping their
    light and shade; saturation and value may be scaled too."""
    patch = img[r.y0:r.y1, r.x0:r.x1].copy()
    flat = np.clip(patch.reshape(-1, 3) / 255.0, 0, 1)
    hsv = np.array([colorsys.rgb_to_hsv(*p) for p in flat])
    hue_c, half, min_sat, *rest = select
    max_val = rest[0] if rest else 1.0
    min_val = rest[1] if len(rest) > 1 else 0.0
    dist = np.abs((hsv[:, 0] * 360 - hue_c + 180) % 360 - 180)
    weight = np.clip((half - dist) / (0.3 * half), 0, 1) * np.clip((hsv[:, 1] - min_sat) / 0.1, 0, 1)
    weight *= np.clip((max_val - hsv[:, 2]) / 0.08 + 1, 0, 1) * np.clip((hsv[:, 2] - min_val) / 0.08 + 1, 0, 1)
    hsv2 = hsv.copy()
    hsv2[:, 0] = (hsv[:, 0] + hue_turn / 360.0) % 1.0
    hsv2[:, 1] = np.clip(hsv[:, 1] * sat, 0, 1)
    hsv2[:, 2] = np.clip(hsv[:, 2] * value, 0, 1)
    rgb = np.array([colorsys.hsv_to_rgb(*p) for p in hsv2]) * 255.0
    new = rgb.reshape(patch.shape)
    _blend(img, r, new, m * weight.reshape(m.shape))


def shade(img, r, gain, m):
    """Scales the light of the piece (a shadow deepened, a surface lit); a
    gain per channel (r, g, b) tints it as it darkens, as wet or bruised
    material does."""
    patch = img[r.y0:r.y1, r.x0:r.x1]
    _blend(img, r, np.clip(patch * np.asarray(gain, dtype=np.float64), 0, 255), m)


def downsample(delta):
    """A change made on the working picture, at single size (2 x 2 means):
    it stays inside the blocks it was made in, as their edges are even."""
    h, w = delta.shape[0] // K, delta.shape[1] // K
    return delta.reshape(h, K, w, K, 3).mean(axis=(1, 3))


def to_image(pixels):
    return Image.fromarray(np.clip(np.rint(pixels), 0, 255).astype(np.uint8), "RGB")
