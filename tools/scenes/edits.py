# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Photo edits for the scene generator, each working on the double-size
picture (700 x 700, float RGB) inside one rectangle of whole 8 x 8 blocks.

Every edit takes its material from the photograph itself and is made with
OpenCV's image-editing algorithms, so that it meets its surroundings without
a seam:

- clone: a piece from elsewhere in the picture laid over the rectangle by
  gradient-domain (Poisson) cloning, `cv2.seamlessClone`; the colours at the
  edge of the cloned area are solved from the picture around it, so the piece
  takes on the light of its new place;
- grow: as clone, with the piece enlarged first;
- place: an object taken from anywhere in the picture, scaled, turned or
  flipped (`cv2.warpAffine`), cut out from its own background by GrabCut
  (`cv2.grabCut`) so that none of that background comes along, and laid in
  by Poisson cloning;
- remove: an area filled by patch-based inpainting (`cv2.xphoto.inpaint`,
  shift-map), from the ground around it, or by frequency-selective
  reconstruction where a patch would bring a piece of something back;
- kindle: another lamp lit: a photographed lamp's glow, measured round it
  as a radial profile without the cables and rays crossing it, added to
  the night sky at a new place on the cable, tapering to nothing before
  the rectangle's border;
- mend: an oval object taken away by frequency-selective reconstruction
  (`cv2.xphoto.inpaint`, FSR) alone, no patch copied in, so a lit edge it
  lay across runs on unbroken, the ground's fine grain laid back over it;
- snip: the part of a thin metal thing inside the area taken away, each
  row of the banded ground behind it filled from its two sides;
- rod: a thin round metal rod (a hook's tip) drawn solid along a smooth
  curve, carrying on the one photographed where it leaves the area,
  optionally with its soft shadow on the ground behind it;
- extend: a level bar (a bracket) lengthened from its own pixels further
  along, with a per-row offset so it meets the bar beyond the area without
  a seam, ending in a rounded, softened end;
- lock: a lock of curly fur, the animal's own fur carried into an outline
  made of rounded curls, each lit on top and shaded below, growing out of
  the fur under it;
- warp: the piece bent smoothly (`cv2.remap`), fading to nothing at the
  rectangle's border;
- recolour: hue, saturation and value turned with vectorised HSV conversions
  (`cv2.cvtColor`) on the pixels of one colour range;
- seed: a seed taken from the pale pulp it lies in, by its darkness, so
  its own soft outline comes along and the pulp stays behind, and laid on
  new ground (a lime's flesh, a white star), optionally with the flesh's
  own cells showing over it, as in a seed inside the slice;
- trim: a dark thing (seeds) cut back to shorter rounded ends, the ground
  where the rest lay made up by inpainting;
- cloudlet: a piece of dense cloud squeezed into a small puff's outline and
  laid over clear sky, lit on top, grey below, thinning out at its edge;
  optionally laid as translucent as the piece's own wisps are;
- drift: snow from a snowfield elsewhere laid over rock, only its bright
  pixels so the rock it lay on stays behind; optionally darkened and
  tinted as snow in shade, with the rock's relief showing through it and
  breaking its outline; the same serves for any light thing laid over
  darker ground (the white centre of a fruit slice);
- spread: the snow of the area spread out over the rock round it, its new
  edge following the rock's own light and shade, filled with snow from a
  snowfield elsewhere in the photograph;
- soften: a Gaussian blur inside the area, so that an edge laid in takes
  on the focus of the photograph around it;
- pile: a round wooden pile standing in water, shaded round, wet at its
  foot, with a ripple ring at the waterline and its mirror image broken up
  by the ripples below;
- move: a lit lamp moved: put out where it hung, the ground under its
  light rebuilt by frequency-selective reconstruction, and the lamp and
  its glow laid again a little way off where they are brighter than the
  ground, tapering to nothing before the rectangle's border;
- twin: a second lamp lit beside a photographed one, that lamp and its
  glow laid a little way off in the same way;
- pebble: a solid rounded thing resting on its ground (a stone, a shell, a
  fender against a hull), shaded as a dome lit from one side, with fine
  grain and a blotchy colour, ridges for a shell, and a soft contact shadow
  cast on the ground beside it;
- ring: a life ring hung on a wall, its bands shaded round as a tube, lit
  warm like the scene, with a soft shadow on the wall.

pebble, rod, pile and ring shade a shape into the photograph rather than
bring one from it: they are for hotspots where no crop puts a photographed
object, and each keeps the photograph's own grain, focus and light.

`retouch` takes small things out of a whole photograph before any edit, the
same on both sides of a pair.

Each edit writes only inside its area mask, which is kept inside the
rectangle with a margin: pixels on and outside the rectangle's border stay
the photograph's. Lengths in the parameters are in single-size pixels (half
the working picture's)."""

import cv2
import numpy as np
from PIL import Image

K = 2  # working picture pixels per single-size pixel
MARGIN = 1  # single-size pixels between an area mask and its rectangle's border


def area(r, shape="ellipse", centre=(0.5, 0.5), radii=(0.45, 0.45), margin=MARGIN):
    """A binary area mask over rectangle r (working-picture coordinates):
    an ellipse with the given centre and radii (fractions of the rectangle),
    the same with a bulging outline ("lumpy"), the whole rectangle ("rect"), or a box from corner `centre` to corner
    `radii` (fractions), always at least `margin` inside its border (an
    edit that only fills, with no clone to meet the ground, may reach the
    border itself)."""
    h, w = r.height, r.width
    m = np.zeros((h, w), np.uint8)
    if shape == "rect":
        m[:, :] = 255
    elif shape == "box":
        # a smaller rectangle, from `centre` to `radii` read as its corners
        m[int(round(centre[1] * h)):int(round(radii[1] * h)), int(round(centre[0] * w)):int(round(radii[0] * w))] = 255
    else:
        yy, xx = np.mgrid[0:h, 0:w] + 0.5
        rho = np.hypot((xx - centre[0] * w) / (radii[0] * w), (yy - centre[1] * h) / (radii[1] * h))
        limit = 1.0
        if shape == "lumpy":
            # an ellipse with a few bulges round its outline, as a puff of
            # cloud has, instead of a smooth oval
            theta = np.arctan2(yy - centre[1] * h, xx - centre[0] * w)
            limit = 1.0 + 0.16 * np.sin(3 * theta + 0.6) + 0.1 * np.sin(5 * theta + 2.1) + 0.06 * np.sin(8 * theta)
        m[rho <= limit] = 255
    e = margin * K
    if not e:
        return m
    m[:e, :] = 0
    m[-e:, :] = 0
    m[:, :e] = 0
    m[:, -e:] = 0
    return m


def _inside(m, width=1):
    """How far inside mask m each pixel lies: 0 on its outline, rising to 1
    at `width` single-size pixels in, so an edit fades in along the area's
    own outline rather than its rectangle."""
    return np.clip(cv2.distanceTransform(m, cv2.DIST_L2, 3) / (width * K), 0, 1)


def _smooth(t):
    """A smooth step over 0..1: flat at both ends, so nothing laid with it
    shows an edge where it starts or stops."""
    return t * t * (3 - 2 * t)


def _u8(img):
    return np.clip(np.rint(img), 0, 255).astype(np.uint8)


def _bgr(img):
    return cv2.cvtColor(_u8(img), cv2.COLOR_RGB2BGR)


def _rgb(bgr):
    return cv2.cvtColor(bgr, cv2.COLOR_BGR2RGB).astype(np.float64)


def _write(img, r, new, m):
    """Writes `new` (the rectangle's size) into img where m is set."""
    patch = img[r.y0:r.y1, r.x0:r.x1]
    sel = m > 0
    patch[sel] = new[sel]


def _context(img, r, pad):
    """The rectangle grown by `pad` working pixels on every side, clipped to the picture."""
    h, w = img.shape[:2]
    return max(0, r.x0 - pad), max(0, r.y0 - pad), min(w, r.x1 + pad), min(h, r.y1 + pad)


# Inside a cloned area, how far (single-size pixels) from its outline the
# Poisson solution gives way to the piece's own colours. Poisson cloning alone
# carries only the piece's gradients, so a small object on ground unlike its
# source's loses its contrast; near the outline the solution makes the seam
# vanish, and past this band the object keeps its colour. Both layers have the
# same gradients and differ by a smooth offset, so the hand-over shows no edge.
KEEP = 1.0


def _poisson(img, r, piece, m, keep=None):
    """Lays `piece` (the rectangle's size, RGB) over r inside area m by
    Poisson cloning into the picture around it; with `keep`, the piece's own
    colours return that many single-size pixels inside the outline."""
    if not m.any():
        raise ValueError("empty area")
    x0, y0, x1, y1 = _context(img, r, 8 * K)
    dst = _bgr(img[y0:y1, x0:x1])
    src = dst.copy()
    ox, oy = r.x0 - x0, r.y0 - y0
    src[oy:oy + r.height, ox:ox + r.width] = _bgr(piece)
    full = np.zeros(dst.shape[:2], np.uint8)
    full[oy:oy + r.height, ox:ox + r.width] = m
    bx, by, bw, bh = cv2.boundingRect(full)
    out = cv2.seamlessClone(src, dst, full, (bx + bw // 2, by + bh // 2), cv2.NORMAL_CLONE)
    solved = _rgb(out[oy:oy + r.height, ox:ox + r.width])
    if keep:
        inside = cv2.distanceTransform(m, cv2.DIST_L2, 3) / K
        a = np.clip(inside / keep - 1.0, 0.0, 1.0)[..., None]
        solved = solved * (1 - a) + piece * a
    _write(img, r, solved, m)


def clone(img, r, dx, dy, *keep_and_area):
    """Copies the piece found (dx, dy) single-size pixels away over r; an
    optional band width before the area mask overrides KEEP (a narrower band
    for an object that fills nearly all of a one-block area)."""
    *keep, m = keep_and_area
    keep = keep[0] if keep else KEEP
    sx, sy = int(round(dx * K)), int(round(dy * K))
    if r.x0 + sx < 0 or r.y0 + sy < 0 or r.x1 + sx > img.shape[1] or r.y1 + sy > img.shape[0]:
        raise ValueError("clone source leaves the picture")
    piece = img[r.y0 + sy:r.y1 + sy, r.x0 + sx:r.x1 + sx].copy()
    _poisson(img, r, piece, m, keep)


def grow(img, r, dx, dy, scale, keep, m):
    """Like clone, but the piece is taken from a smaller square around the
    point (dx, dy) single-size pixels away and enlarged `scale` times
    (Lanczos) to fill r: the object copied comes out bigger than its source."""
    h, w = r.height, r.width
    cx, cy = (r.x0 + r.x1) / 2 + dx * K, (r.y0 + r.y1) / 2 + dy * K
    sw, sh = w / scale, h / scale
    x0, y0 = int(round(cx - sw / 2)), int(round(cy - sh / 2))
    x1, y1 = int(round(cx + sw / 2)), int(round(cy + sh / 2))
    if x0 < 0 or y0 < 0 or x1 > img.shape[1] or y1 > img.shape[0]:
        raise ValueError("clone source leaves the picture")
    piece = cv2.resize(np.ascontiguousarray(img[y0:y1, x0:x1]), (w, h), interpolation=cv2.INTER_LANCZOS4)
    _poisson(img, r, np.clip(piece, 0, 255), m, keep)


def _cut(img, box):
    """A mask over the whole picture of the object inside `box` (left, top,
    right, bottom, working pixels), cut from the ground around it by GrabCut:
    the box is its probable foreground, a frame of the box's size around it
    its background. Only the largest piece is kept."""
    x0, y0, x1, y1 = box
    pad = max(x1 - x0, y1 - y0) // 2 + 4
    wx0, wy0 = max(0, x0 - pad), max(0, y0 - pad)
    wx1, wy1 = min(img.shape[1], x1 + pad), min(img.shape[0], y1 + pad)
    win = _bgr(img[wy0:wy1, wx0:wx1])
    gc = np.zeros(win.shape[:2], np.uint8)
    bgd, fgd = np.zeros((1, 65), np.float64), np.zeros((1, 65), np.float64)
    cv2.setRNGSeed(0)  # the same cut on every run
    cv2.grabCut(win, gc, (x0 - wx0, y0 - wy0, x1 - x0, y1 - y0), bgd, fgd, 8, cv2.GC_INIT_WITH_RECT)
    fg = np.where((gc == cv2.GC_FGD) | (gc == cv2.GC_PR_FGD), 255, 0).astype(np.uint8)
    n, labels, stats, _ = cv2.connectedComponentsWithStats(fg)
    if n > 1:
        fg = np.where(labels == 1 + int(np.argmax(stats[1:, cv2.CC_STAT_AREA])), 255, 0).astype(np.uint8)
    # holes inside the object (a highlight taken for background) are filled
    contours, _ = cv2.findContours(fg, cv2.RETR_EXTERNAL, cv2.CHAIN_APPROX_NONE)
    cv2.drawContours(fg, contours, -1, 255, -1)
    out = np.zeros(img.shape[:2], np.uint8)
    out[wy0:wy1, wx0:wx1] = fg
    return out


SHADOW = 1  # single-size pixels of shadow taken along with a blue-grey thing


def _cool(img, box):
    """A mask over the whole picture of the largest blue-grey thing inside
    `box` (working pixels), told from warm wood and pale paint around it by
    its blue exceeding its red; small specks are dropped and holes filled,
    and the outline is widened by SHADOW."""
    x0, y0, x1, y1 = box
    rgb = img[y0:y1, x0:x1]
    fg = np.where(rgb[..., 2] - rgb[..., 0] > 12, 255, 0).astype(np.uint8)
    fg = cv2.morphologyEx(fg, cv2.MORPH_OPEN, np.ones((3, 3), np.uint8))
    n, labels, stats, _ = cv2.connectedComponentsWithStats(fg)
    if n > 1:
        fg = np.where(labels == 1 + int(np.argmax(stats[1:, cv2.CC_STAT_AREA])), 255, 0).astype(np.uint8)
    contours, _ = cv2.findContours(fg, cv2.RETR_EXTERNAL, cv2.CHAIN_APPROX_NONE)
    cv2.drawContours(fg, contours, -1, 255, -1)
    # and the dark shadow under its edge, so it keeps its contact with the ground
    fg = cv2.dilate(fg, cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (2 * SHADOW * K + 1,) * 2))
    out = np.zeros(img.shape[:2], np.uint8)
    out[y0:y1, x0:x1] = fg
    return out


def _carry(img, r, pic, b, fx, fy, scale, angle):
    """Carries the box b (working pixels of `pic`) to the point (fx, fy) of
    r, scaled `scale` times and turned `angle` degrees anticlockwise about
    its centre: a negative scale flips it left to right first, and a pair
    (across, down) scales it unevenly (a stone made rounder than the flat
    one it came from). Returns the affine matrix, the picture's size and the
    carried pixels under r."""
    src = ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
    dst = (r.x0 + fx * r.width, r.y0 + fy * r.height)
    across, down = scale if isinstance(scale, tuple) else (scale, abs(scale))
    M = cv2.getRotationMatrix2D(src, angle, abs(across))
    if across < 0:
        # flip about the vertical line through the object's centre, first
        M = M @ np.array([[-1.0, 0.0, 2 * src[0]], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0]])
    if down != abs(across):
        # stretched up and down about the object's centre, before all else
        M = M @ np.array([[1.0, 0.0, 0.0], [0.0, down / abs(across), src[1] * (1 - down / abs(across))], [0.0, 0.0, 1.0]])
    M[0, 2] += dst[0] - src[0]
    M[1, 2] += dst[1] - src[1]
    size = (img.shape[1], img.shape[0])
    moved = cv2.warpAffine(pic.astype(np.float32), M, size, flags=cv2.INTER_LANCZOS4, borderMode=cv2.BORDER_REFLECT)
    return M, size, np.clip(moved[r.y0:r.y1, r.x0:r.x1].astype(np.float64), 0, 255)


def place(img, r, box, fx, fy, scale, angle, keep, *cut_and_area, source=None):
    """Lays the object inside `box` (left, top, right, bottom, single-size
    picture pixels), cut from its ground by GrabCut, with its centre at the
    point (fx, fy) of r (fractions), scaled `scale` times and turned `angle`
    degrees anticlockwise (a negative scale flips it left to right; a pair
    of scales stretches it across and down by different amounts). Only the
    object is laid, inside area m, so the ground it stood on stays behind;
    the cloned area follows its outline, grown by one working pixel. With
    cut=False before the area, the object is the ellipse inscribed in the
    box instead (for a small oval thing, a pip or a bead, where GrabCut has
    too few pixels to learn from); with cut="cool", the largest blue-grey
    thing in the box (a coil of rope on warm wood). With `source` = (picture, (ox, oy)),
    the object is taken from that picture instead: the whole photograph at
    the working scale, with the working picture's top-left corner at (ox, oy)
    in it, so `box` may lie outside the crop (an object the player cannot
    see anywhere else in the pair)."""
    *cut, m = cut_and_area
    pic, (ox, oy) = (img, (0, 0)) if source is None else source
    b = [int(round(v * K + o)) for v, o in zip(box, (ox, oy, ox, oy))]
    if cut and cut[0] == "cool":
        mask = _cool(pic, b)
    elif not cut or cut[0]:
        mask = _cut(pic, b)
    else:
        mask = np.zeros(pic.shape[:2], np.uint8)
        cv2.ellipse(mask, ((b[0] + b[2]) // 2, (b[1] + b[3]) // 2), ((b[2] - b[0]) // 2, (b[3] - b[1]) // 2),
                    0, 0, 360, 255, -1)
    M, size, piece = _carry(img, r, pic, b, fx, fy, scale, angle)
    cut = cv2.warpAffine(mask, M, size, flags=cv2.INTER_LINEAR)[r.y0:r.y1, r.x0:r.x1]
    cut = cv2.dilate(np.where(cut >= 128, 255, 0).astype(np.uint8), np.ones((3, 3), np.uint8))
    m = np.minimum(cut, m)
    if not m.any():
        raise ValueError("the object does not reach the area")
    _poisson(img, r, piece, m, keep)


def fill(rgb, hole, smooth=False):
    """The picture (RGB, 0..255) with the pixels where `hole` is set made up
    anew from the rest by patch-based inpainting (shift-map, in CIELAB), or
    with `smooth` by frequency-selective reconstruction, which carries the
    ground's colour and grain across without copying a patch (a patch next
    to a window would bring a piece of window back)."""
    known = np.where(hole > 0, 0, 255).astype(np.uint8)
    if smooth:
        out = np.zeros(rgb.shape, np.uint8)
        cv2.xphoto.inpaint(_bgr(rgb), known, out, cv2.xphoto.INPAINT_FSR_BEST)
        return _rgb(out)
    src = cv2.cvtColor(_bgr(rgb), cv2.COLOR_BGR2Lab)
    out = np.zeros_like(src)
    cv2.xphoto.inpaint(src, known, out, cv2.xphoto.INPAINT_SHIFTMAP)
    return _rgb(cv2.cvtColor(out, cv2.COLOR_Lab2BGR))


def retouch(rgb, items):
    """The photograph with small things taken out, each given as a box (left,
    top, right, bottom) and an offset (dx, dy): the ellipse inscribed in the
    box is covered by the piece of the photograph that far away, faded in
    over its outermost pixel, so a wall or a pillar carries on through with
    its own grain (Poisson cloning would pull the dark of a figure's edge
    back into the hole). With an offset of
    (0, 0) the ellipse is rebuilt from its outline by frequency-selective
    reconstruction instead (for a hole in plain ground). A seventh value
    "rect" covers the whole box instead of its ellipse (to carry a wall on
    up to a straight end)."""
    out = _bgr(rgb)
    for x0, y0, x1, y1, dx, dy, *shape in items:
        pad = 12
        wx0, wy0, wx1, wy1 = x0 - pad, y0 - pad, x1 + pad, y1 + pad
        dst = out[wy0:wy1, wx0:wx1].copy()
        hole = np.zeros(dst.shape[:2], np.uint8)
        if shape == ["rect"]:
            hole[pad:-pad, pad:-pad] = 255
        else:
            cv2.ellipse(hole, ((x1 - x0) // 2 + pad, (y1 - y0) // 2 + pad), ((x1 - x0) // 2 + 1, (y1 - y0) // 2 + 1),
                        0, 0, 360, 255, -1)
        if dx or dy:
            new = out[wy0 + dy:wy1 + dy, wx0 + dx:wx1 + dx].astype(np.float64)
        else:
            new = np.zeros_like(dst)
            cv2.xphoto.inpaint(dst, 255 - hole, new, cv2.xphoto.INPAINT_FSR_FAST)
        a = np.clip(cv2.distanceTransform(hole, cv2.DIST_L2, 3) / 1.5, 0, 1)[..., None]
        out[wy0:wy1, wx0:wx1] = _u8(dst * (1 - a) + new * a)
    return _rgb(out)


def remove(img, r, *keep_and_area, smooth=False):
    """Fills area m from the ground around it by patch-based inpainting; an
    optional band width before the area keeps the filled colours that far
    inside the outline, as clone does."""
    *keep, m = keep_and_area
    x0, y0, x1, y1 = _context(img, r, 24 * K)
    ox, oy = r.x0 - x0, r.y0 - y0
    hole = np.zeros(img.shape[:2], np.uint8)[y0:y1, x0:x1]
    hole[oy:oy + r.height, ox:ox + r.width] = m
    if smooth:
        # the hole reaches a little past the area (and the rectangle), so
        # that what is rebuilt comes from the ground beyond the object's rim;
        # only the area is written, blended over its outermost pixel
        hole = cv2.dilate(hole, cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (2 * K + 1, 2 * K + 1)))
        piece = fill(img[y0:y1, x0:x1], hole, True)[oy:oy + r.height, ox:ox + r.width]
        a = _inside(m)[..., None]
        old = img[r.y0:r.y1, r.x0:r.x1]
        img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + piece * a
        return
    hole = cv2.dilate(hole, np.ones((3, 3), np.uint8))
    filled = _bgr(fill(img[y0:y1, x0:x1], hole))
    # smooth the patchwork's own seams into the ground with a Poisson pass
    piece = _rgb(filled[oy:oy + r.height, ox:ox + r.width])
    _poisson(img, r, piece, m, keep[0] if keep else None)



def mend(img, r, box, grow, *grain_and_area):
    """Takes away the object inside `box` (left, top, right, bottom,
    single-size pixels; the ellipse inscribed in it, widened by `grow`
    single-size pixels, inside area m) by frequency-selective
    reconstruction from the ground round it: a lit edge it lay across (a
    gunwale) and the boards beside it run on through where it was, with no
    patch of the picture copied in to leave a straight seam. The
    reconstruction is smooth; an optional (dx, dy) before the area gives
    it back the photograph's grain: the fine detail (the picture less its
    blur over one single-size pixel, its edges clipped) of the ground that
    far away, along the same edge, is added over the filled pixels."""
    *grain, m = grain_and_area
    hole = _outline(img, r, box, grow, m)
    remove(img, r, hole, smooth=True)
    if not grain:
        return
    sx, sy = int(round(grain[0][0] * K)), int(round(grain[0][1] * K))
    if r.x0 + sx < 0 or r.y0 + sy < 0 or r.x1 + sx > img.shape[1] or r.y1 + sy > img.shape[0]:
        raise ValueError("mend grain source leaves the picture")
    src = img[r.y0 + sy:r.y1 + sy, r.x0 + sx:r.x1 + sx]
    # only the fine grain: the steps of the edges there are clipped, so no
    # second line is drawn across the filled pixels
    detail = np.clip(src - cv2.GaussianBlur(src, (0, 0), K), -10, 10)
    a = _inside(hole)[..., None]
    img[r.y0:r.y1, r.x0:r.x1] = np.clip(img[r.y0:r.y1, r.x0:r.x1] + detail * a, 0, 255)


def _outline(img, r, box, grow, m):
    """The ellipse inscribed in `box` (single-size pixels) as a mask over r,
    widened by `grow` single-size pixels and kept inside area m."""
    b = [int(round(v * K)) for v in box]
    obj = np.zeros(img.shape[:2], np.uint8)
    cv2.ellipse(obj, ((b[0] + b[2]) // 2, (b[1] + b[3]) // 2), ((b[2] - b[0]) // 2, (b[3] - b[1]) // 2),
                0, 0, 360, 255, -1)
    obj = obj[r.y0:r.y1, r.x0:r.x1]
    if grow:
        n = 2 * int(round(grow * K)) + 1
        obj = cv2.dilate(obj, cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (n, n)))
    sel = np.minimum(obj, m)
    if not sel.any():
        raise ValueError("the object does not reach the area")
    return sel


def snip(img, r, lighter, grow, m):
    """Takes away the part of a thin grey metal object (a hook's tip) that
    lies inside area m, where it crosses a ground of level bands (planks and
    the dark gaps between them): its pixels, those at least `lighter`
    brighter than the median of the area and not warm like wood, widened by
    `grow` single-size pixels for their soft rim, are filled along their row
    from the nearest ground on either side (up to 12 single-size pixels
    away, outside the rectangle too, never from the object itself), so each
    band runs on through with its own colour."""
    pad = 12 * K
    x0, y0, x1, y1 = _context(img, r, pad)
    ctx = img[y0:y1, x0:x1]
    lum = ctx.mean(axis=2)
    ox, oy = r.x0 - x0, r.y0 - y0
    inner = lum[oy:oy + r.height, ox:ox + r.width]
    # the object is grey metal: as blue as it is red, where wood is warm
    cool = ctx[..., 2] - ctx[..., 0] > -10
    light = np.where((lum >= np.median(inner[m > 0]) + lighter) & cool, 255, 0).astype(np.uint8)
    if grow:
        n = 2 * int(round(grow * K)) + 1
        light = cv2.dilate(light, cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (n, n)))
    hole = np.minimum(light[oy:oy + r.height, ox:ox + r.width], m)
    if not hole.any():
        raise ValueError("nothing light in the area")
    out = img[r.y0:r.y1, r.x0:r.x1].copy()
    for y in range(r.height):
        ground = np.nonzero(light[oy + y] == 0)[0]
        for x in np.nonzero(hole[y])[0]:
            cx = ox + x
            left, right = ground[ground < cx], ground[ground > cx]
            if left.size and right.size:
                xl, xr = left[-1], right[0]
                t = (cx - xl) / (xr - xl)
                out[y, x] = ctx[oy + y, xl] * (1 - t) + ctx[oy + y, xr] * t
            elif left.size or right.size:
                out[y, x] = ctx[oy + y, left[-1] if left.size else right[0]]
    a = np.clip(cv2.GaussianBlur(hole.astype(np.float32) / 255.0, (0, 0), 0.5 * K), 0, 1)
    a = np.maximum(a, hole / 255.0)[..., None] * (m > 0)[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + out * a


def _bump(n, power, peak=0.5):
    """0 at both ends of a side of n pixels, 1 at `peak` (a fraction of the
    side), smooth between."""
    t = (np.arange(n) + 0.5) / n
    return np.sin(np.pi * t ** (np.log(0.5) / np.log(peak))) ** power


def warp(img, r, shift, lens, centre, power=2, peak=(0.5, 0.5)):
    """Bends the piece under r: pushed by `shift` = (dx, dy) single-size
    pixels and magnified about `centre` (fractions of r) by 1 + lens, both
    most at `peak` and fading smoothly to nothing at the rectangle's border.
    A pair `power` = (across, down) shapes the two directions apart: a
    broad push across a rind, so its dark line moves whole instead of being
    stretched, with a smoother rise and fall along it, so the outline leaves
    and rejoins the photograph's without a corner."""
    h, w = r.height, r.width
    across, down = power if isinstance(power, tuple) else (power, power)
    b = np.outer(_bump(h, down, peak[1]), _bump(w, across, peak[0]))
    yy, xx = np.mgrid[r.y0:r.y1, r.x0:r.x1].astype(np.float64)
    cx = r.x0 - 0.5 + centre[0] * w
    cy = r.y0 - 0.5 + centre[1] * h
    shrink = 1.0 - (1.0 - 1.0 / (1.0 + lens)) * b
    sx = (cx + (xx - cx) * shrink - shift[0] * K * b).astype(np.float32)
    sy = (cy + (yy - cy) * shrink - shift[1] * K * b).astype(np.float32)
    out = cv2.remap(img.astype(np.float32), sx, sy, cv2.INTER_CUBIC, borderMode=cv2.BORDER_REFLECT)
    img[r.y0:r.y1, r.x0:r.x1] = np.clip(out, 0, 255)


def recolour(img, r, hue_turn, select, sat, value, m):
    """Turns the hue of the pixels whose hue lies within select=(centre,
    half-width) degrees and whose saturation is at least select[2] (and, with
    a fourth and fifth value, whose value 0..1 is at most / at least those);
    saturation and value are scaled too, so the object changes in lightness
    as well as colour. Blended by how well each pixel matches, inside m."""
    patch = np.clip(img[r.y0:r.y1, r.x0:r.x1] / 255.0, 0, 1).astype(np.float32)
    hsv = cv2.cvtColor(patch, cv2.COLOR_RGB2HSV)  # H in degrees, S and V 0..1
    hue_c, half, min_sat, *rest = select
    max_val = rest[0] if rest else 1.0
    min_val = rest[1] if len(rest) > 1 else 0.0
    h, s, v = hsv[..., 0], hsv[..., 1], hsv[..., 2]
    dist = np.abs((h - hue_c + 180) % 360 - 180)
    weight = np.clip((half - dist) / (0.3 * half), 0, 1) * np.clip((s - min_sat) / 0.1, 0, 1)
    weight *= np.clip((max_val - v) / 0.08 + 1, 0, 1) * np.clip((v - min_val) / 0.08 + 1, 0, 1)
    turned = np.stack([(h + hue_turn) % 360, np.clip(s * sat, 0, 1), np.clip(v * value, 0, 1)], axis=-1)
    rgb = cv2.cvtColor(turned.astype(np.float32), cv2.COLOR_HSV2RGB).astype(np.float64) * 255.0
    # the area's edge fades over two single-size pixels, along its own outline
    soft = _inside(m, 2)
    wgt = (weight * soft)[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - wgt) + rgb * wgt


def soften(img, r, sigma, m):
    """Blurs the picture inside area m (Gaussian, `sigma` single-size
    pixels, taken over the ground around r too), blended in over the area's
    outermost single-size pixel: an edge laid in crisper than the
    photograph's own focus takes on the focus of its surroundings."""
    x0, y0, x1, y1 = _context(img, r, 8 * K)
    blurred = cv2.GaussianBlur(img[y0:y1, x0:x1], (0, 0), sigma * K)
    ox, oy = r.x0 - x0, r.y0 - y0
    piece = blurred[oy:oy + r.height, ox:ox + r.width]
    a = _inside(m)[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + piece * a


def trim(img, r, tips, level, smooth, fade, m):
    """Cuts a dark object (a pair of seeds) back to shorter, rounded ends:
    its pixels darker than `level` (mean of the channels), widened by one
    single-size pixel for their soft rim, that lie inside area m but outside
    the ellipses `tips` (each (cx, cy, rx, ry), fractions of r: the ends it
    keeps) are made up anew from the ground around by patch-based
    inpainting, or with `smooth` by frequency-selective reconstruction. The
    object points down: all of it above the rectangle's lower edge is hidden
    from the inpainting, so no piece of it is copied back into the hole,
    while the ground below (where its ends lay) is learnt from, and the fill
    thins out over the last `fade` single-size pixels above the rectangle's
    lower edge, so that it carries on into that ground without a seam."""
    pad = 12 * K
    x0, y0, x1, y1 = _context(img, r, pad)
    ctx = img[y0:y1, x0:x1]
    ox, oy = r.x0 - x0, r.y0 - y0
    n = 2 * K + 1
    dark = cv2.dilate(np.where(ctx.mean(axis=2) < level, 255, 0).astype(np.uint8),
                      cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (n, n)))
    h, w = r.height, r.width
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    keep = np.zeros((h, w), bool)
    for cx, cy, rx, ry in tips:
        keep |= np.hypot((xx - cx * w) / (rx * w), (yy - cy * h) / (ry * h)) <= 1
    cut = (dark[oy:oy + h, ox:ox + w] > 0) & (m > 0) & ~keep
    if not cut.any():
        raise ValueError("nothing dark to cut in the area")
    hole = dark.copy()
    hole[oy + h:] = 0
    hole[oy:oy + h, ox:ox + w][cut] = 255
    filled = fill(ctx, hole, smooth)[oy:oy + h, ox:ox + w]
    a = np.clip(cv2.GaussianBlur(cut.astype(np.float32), (0, 0), 0.5 * K), 0, 1)
    a = np.maximum(a, cut) * (m > 0)
    a = (a * np.clip((h - yy) / (fade * K), 0, 1))[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + filled * a


def seed(img, r, box, fx, fy, scale, angle, value, m, source=None):
    """Lays a seed found inside `box` (left, top, right, bottom, single-size
    pixels; in `source` as for place) on new ground, centred at the point
    (fx, fy) of r, scaled and turned as place does it. The seed is told
    from the pale pulp it lay in by its darkness, so its opacity follows
    the photograph's own soft outline and none of that pulp comes along:
    its colours are carried on past its rim (normalised convolution), so
    the rim shows no ring of the old pulp, and laid over the ground by that
    opacity, darkened to `value` of their lightness. Only what lay inside
    the ellipse inscribed in the box is taken. `value` may be a tuple
    (value, soft, opacity, shade) for a seed lying loose on a slice: its
    outline blurred by `soft` single-size pixels to the photograph's focus,
    at most `opacity` covering (the light box shines through a seed), and
    the ground below and right of it darkened by up to `shade` where it
    rests. A fifth value `cells` keeps that share of the ground's fine
    texture (its cells and their pale walls) over the seed, for a seed
    that sits inside the flesh under a thin translucent layer of it rather
    than on top."""
    if not isinstance(value, tuple):
        value = (value, 0.0, 1.0, 0.0)
    value, soft, opacity, shade, cells = (value + (0.0,))[:5]
    pic, (ox, oy) = (img, (0, 0)) if source is None else source
    b = [int(round(v * K + o)) for v, o in zip(box, (ox, oy, ox, oy))]
    M, size, piece = _carry(img, r, pic, b, fx, fy, scale, angle)
    oval = np.zeros(pic.shape[:2], np.uint8)
    cv2.ellipse(oval, ((b[0] + b[2]) // 2, (b[1] + b[3]) // 2), ((b[2] - b[0]) // 2, (b[3] - b[1]) // 2), 0, 0, 360, 255, -1)
    inside = cv2.warpAffine(oval, M, size, flags=cv2.INTER_LINEAR)[r.y0:r.y1, r.x0:r.x1] / 255.0
    # the pulp's and the seed's lightness, from the box and the pulp round it
    pad = 4 * K
    lum = pic[max(0, b[1] - pad):b[3] + pad, max(0, b[0] - pad):b[2] + pad].mean(axis=2)
    pulp, core = np.percentile(lum, 85), np.percentile(lum, 3)
    t = np.clip((pulp - piece.mean(axis=2)) / max(pulp - core, 1.0) * 1.3 - 0.15, 0, 1)
    a = _smooth(t) * inside
    w = (a > 0.8).astype(np.float32)
    if not w.any():
        raise ValueError("no seed in the box")
    num = cv2.GaussianBlur((piece * w[..., None]).astype(np.float32), (0, 0), 1.5 * K)
    den = cv2.GaussianBlur(w, (0, 0), 1.5 * K)[..., None]
    body = np.where(w[..., None] > 0, piece, num / np.maximum(den, 1e-6)) * value
    if soft > 0:
        a = cv2.GaussianBlur(a.astype(np.float32), (0, 0), soft * K).astype(np.float64)
    edge = _inside(m)
    old = img[r.y0:r.y1, r.x0:r.x1]
    if shade > 0:
        # a soft dark rim where the seed rests, offset away from the light
        s = cv2.GaussianBlur(a.astype(np.float32), (0, 0), 1.2 * K)
        s = np.pad(s, ((K, 0), (K, 0)))[:s.shape[0], :s.shape[1]] * (1 - a) * edge
        old = old * (1 - shade * np.clip(s * 1.6, 0, 1))[..., None]
    a = (a * opacity * edge)[..., None]
    new = old * (1 - a) + np.clip(body, 0, 255) * a
    if cells > 0:
        # the flesh's own cells and walls showing over the seed
        x0, y0, x1, y1 = _context(img, r, 4 * K)
        ground = img[y0:y1, x0:x1]
        detail = ground - cv2.GaussianBlur(ground.astype(np.float32), (0, 0), 1.2 * K).astype(np.float64)
        new += cells * a * detail[r.y0 - y0:r.y0 - y0 + r.height, r.x0 - x0:r.x0 - x0 + r.width]
    img[r.y0:r.y1, r.x0:r.x1] = np.clip(new, 0, 255)



def downsample(delta):
    """A change made on the working picture, at single size (2 x 2 means):
    it stays inside the blocks it was made in, as their edges are even."""
    h, w = delta.shape[0] // K, delta.shape[1] // K
    return cv2.resize(delta, (w, h), interpolation=cv2.INTER_AREA)


def to_image(pixels):
    return Image.fromarray(_u8(pixels), "RGB")


def cover(img, r, dx, dy, level, grow, m):
    """Takes a bright field (snow) away from the area: its pixels brighter
    than `level` (0..255, mean of the channels), widened by `grow`
    single-size pixels to take their soft rim too, are covered by the ground
    found (dx, dy) single-size pixels away, faded in over one pixel, so the
    ground carries on with its own grain and light. What is not bright stays
    as it was."""
    sx, sy = int(round(dx * K)), int(round(dy * K))
    if r.x0 + sx < 0 or r.y0 + sy < 0 or r.x1 + sx > img.shape[1] or r.y1 + sy > img.shape[0]:
        raise ValueError("cover source leaves the picture")
    old = img[r.y0:r.y1, r.x0:r.x1]
    field = np.where(old.mean(axis=2) > level, 255, 0).astype(np.uint8)
    n = 2 * int(round(grow * K)) + 1
    field = cv2.dilate(field, cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (n, n)))
    sel = np.minimum(field, m)
    piece = img[r.y0 + sy:r.y1 + sy, r.x0 + sx:r.x1 + sx]
    a = np.clip(cv2.GaussianBlur(sel.astype(np.float64) / 255.0, (0, 0), K / 2), 0, 1)
    a = np.minimum(a, sel / 255.0 + 0.0)[..., None]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + piece * a




def relight(img, r, top, bottom, m):
    """Lights the area as a round thing lit from above: brightness scaled
    by `top` at the area's upper edge down to `bottom` at its lower edge,
    smoothly, and faded in over one pixel from its outline."""
    rows = np.nonzero(m.any(axis=1))[0]
    if not rows.size:
        raise ValueError("empty area")
    t = np.clip((np.arange(m.shape[0]) - rows[0]) / max(1, rows[-1] - rows[0]), 0, 1)
    gain = (top + (bottom - top) * t * t * (3 - 2 * t))[:, None, None]
    a = _inside(m)[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + np.clip(old * gain, 0, 255) * a


def cloudlet(img, r, box, top, bottom, soft, *thin_and_area, source=None):
    """A small dense cloud in clear sky: the piece of cloud inside `box`
    (left, top, right, bottom, single-size pixels) is squeezed into the
    area's bounding box and laid over the sky, fully covering it except for
    the outer `soft` single-size pixels of the area, where it thins out
    smoothly to the sky (a puff's edge is soft all round). Its brightness
    goes from `top` times the piece's at the top (lit by the sun) to
    `bottom` times at the base (the grey underside of a puff). `source` is
    as for place: the whole photograph and the crop's corner in it.

    With `thin` (a number) before the area, the piece is laid as the thin,
    wispy cloud it is: how much of its own sky shows through each pixel is
    read from its red (clear sky has little, cloud much), and the piece is
    laid that translucent over the new sky, so its wisps and thin edges
    stay see-through and only its dense heart covers the sky; `thin`
    scales that cover (above 1, a denser cloud than the piece)."""
    *thin, m = thin_and_area
    pic, (ox, oy) = (img, (0, 0)) if source is None else source
    b = [int(round(v * K + o)) for v, o in zip(box, (ox, oy, ox, oy))]
    ys, xs = np.nonzero(m)
    if not ys.size:
        raise ValueError("empty area")
    y0, y1, x0, x1 = ys.min(), ys.max() + 1, xs.min(), xs.max() + 1
    piece = cv2.resize(np.ascontiguousarray(pic[b[1]:b[3], b[0]:b[2]]).astype(np.float32),
                       (int(x1 - x0), int(y1 - y0)), interpolation=cv2.INTER_AREA).astype(np.float64)
    t = np.clip((np.arange(y1 - y0) + 0.5) / (y1 - y0), 0, 1)
    gain = top + (bottom - top) * t * t * (3 - 2 * t)
    old = img[r.y0:r.y1, r.x0:r.x1]
    cloud = old.copy()
    # measured to the rectangle's edge too, so a puff that reaches it thins out there as well
    dist = cv2.distanceTransform(cv2.copyMakeBorder(m, 1, 1, 1, 1, cv2.BORDER_CONSTANT, value=0), cv2.DIST_L2, 3)[1:-1, 1:-1]
    a = np.clip(dist / (soft * K), 0, 1)
    a = _smooth(a)
    if thin and thin[0]:
        # the piece's own clear sky and its densest cloud, by their red
        box_px = pic[b[1]:b[3], b[0]:b[2]].reshape(-1, 3)
        red = box_px[:, 0]
        sky = box_px[red <= np.percentile(red, 5)].mean(axis=0)
        dense = np.percentile(red, 99)
        cover = np.clip(thin[0] * (piece[..., 0] - sky[0]) / max(dense - sky[0], 1.0), 0, 1)
        # the cloud's own colour, its sky taken out, shaded top to base
        body = sky + (piece - sky) / np.maximum(cover / thin[0], 0.05)[..., None]
        body = np.clip(body * gain[:, None, None], 0, 255)
        cloud[y0:y1, x0:x1] = body
        full = np.zeros(m.shape)
        full[y0:y1, x0:x1] = cover
        a = a * full
    else:
        cloud[y0:y1, x0:x1] = np.clip(piece * gain[:, None, None], 0, 255)
    a = a[..., None]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + cloud * a



def _parts(r, parts):
    """An anti-aliased mask over r (0..1) of the union of `parts`, each
    ("ellipse", (cx, cy), (rx, ry)[, turn in degrees]) or ("poly",
    [(x, y), ...]) in fractions of r, drawn four times finer for a smooth
    outline."""
    h, w = r.height, r.width
    s = 4
    shape = np.zeros((h * s, w * s), np.uint8)
    for kind, *geom in parts:
        if kind == "ellipse":
            (cx, cy), (rx, ry), *turn = geom
            cv2.ellipse(shape, (int(cx * w * s), int(cy * h * s)), (max(1, int(rx * w * s)), max(1, int(ry * h * s))),
                        turn[0] if turn else 0, 0, 360, 255, -1, cv2.LINE_AA)
        else:
            pts = np.array([[int(x * w * s), int(y * h * s)] for x, y in geom[0]], np.int32)
            cv2.fillPoly(shape, [pts], 255, cv2.LINE_AA)
    return cv2.resize(shape.astype(np.float64) / 255.0, (w, h), interpolation=cv2.INTER_AREA)



def drift(img, r, box, fx, fy, scale, angle, level, *shade_and_area, source=None):
    """Lays the snow found inside `box` (left, top, right, bottom,
    single-size pixels; in `source` as for place) over the area, centred at
    the point (fx, fy) of r, scaled and turned as place does it. Only the
    snow itself is laid: its pixels brighter than `level` (mean of the
    channels), faded in over a few levels, so the rock it lay on stays behind
    and leaves no haze; the rock under it keeps showing between the lumps.

    An optional `shade` = (tone, grain, ragged) before the area lays it as
    snow lying in the shade of the rock it is laid on: its colour scaled by
    `tone` (R, G, B factors: a shaded snowfield is darker and bluer than a
    sunlit one), its lightness carrying the rock's own relief (`grain`: the
    rock's light and shade finer than a few pixels, as a fraction of the
    snow's lightness per standard deviation), and its outline pushed in and
    out by up to about `ragged` single-size pixels by that relief, so it
    breaks along the rock's ledges and cracks instead of running smooth."""
    *shade, m = shade_and_area
    pic, (ox, oy) = (img, (0, 0)) if source is None else source
    b = [int(round(v * K + o)) for v, o in zip(box, (ox, oy, ox, oy))]
    M, size, piece = _carry(img, r, pic, b, fx, fy, scale, angle)
    inside = np.zeros(pic.shape[:2], np.uint8)
    inside[b[1]:b[3], b[0]:b[2]] = 255
    inside = cv2.warpAffine(inside, M, size, flags=cv2.INTER_LINEAR)[r.y0:r.y1, r.x0:r.x1]
    soft = _inside(np.minimum(inside, m))
    old = img[r.y0:r.y1, r.x0:r.x1]
    if not shade:
        snow = np.clip((piece.mean(axis=2) - level) / 24.0 + 0.5, 0, 1)
        a = (snow * soft)[..., None]
        img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + piece * a
        return
    tone, grain, ragged = shade[0]
    lum = old.mean(axis=2)
    relief = cv2.GaussianBlur(lum, (0, 0), 0.6 * K) - cv2.GaussianBlur(lum, (0, 0), 3 * K)
    relief /= max(relief.std(), 1e-6)
    # signed distance to the snow's outline, in working pixels, moved by the relief
    field = np.where(piece.mean(axis=2) > level, 255, 0).astype(np.uint8)
    depth = cv2.distanceTransform(field, cv2.DIST_L2, 3) - cv2.distanceTransform(255 - field, cv2.DIST_L2, 3)
    snow = np.clip((depth + ragged * K * relief) / K + 0.5, 0, 1)
    snow = cv2.GaussianBlur(snow, (0, 0), 0.25 * K)
    a = (snow * soft)[..., None]
    # where the outline moved out over the source's rock, the snow's own
    # colour is carried on (normalised convolution), so no rock comes along
    w = (field > 0).astype(np.float32)
    num = cv2.GaussianBlur((piece * w[..., None]).astype(np.float32), (0, 0), 2 * K)
    den = cv2.GaussianBlur(w, (0, 0), 2 * K)[..., None]
    body = np.where(w[..., None] > 0, piece, num / np.maximum(den, 1e-6))
    lit = np.clip(1.0 + grain * cv2.GaussianBlur(relief, (0, 0), 0.5 * K), 0.6, 1.1)[..., None]
    laid = np.clip(body * np.asarray(tone, np.float64) * lit, 0, 255)
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + laid * a


def spread(img, r, box, level, reach, rough, band, m, source=None):
    """Spreads the snow of the area (pixels brighter than `level`, mean of
    the channels) out over the rock round it, up to `reach` single-size
    pixels, within the ellipse `band` = (cx, cy, rx, ry, angle): centre and
    radii as fractions of r, turned `angle` degrees clockwise, the reach
    falling off towards its outline. The new edge is pushed in and out by up
    to about `rough` single-size pixels by the rock's own relief (its light
    and shade finer than a few pixels), so it runs along the rock's lumps
    rather than a smooth curve. It keeps two single-size pixels clear of any
    rock outside r, so it meets r's border only where snow lies beyond it.
    The snow laid is the field inside `box` (left, top, right, bottom,
    single-size pixels; in `source` as for place) resized over r; a pixel
    already brighter than the snow laid keeps its own value."""
    x0, y0, x1, y1 = _context(img, r, 8 * K)
    snow = (img[y0:y1, x0:x1].mean(axis=2) > level).astype(np.uint8)
    h, w = r.height, r.width
    inner = (slice(r.y0 - y0, r.y0 - y0 + h), slice(r.x0 - x0, r.x0 - x0 + w))
    dist = cv2.distanceTransform(1 - snow, cv2.DIST_L2, 3)[inner]
    room = snow.copy()
    room[inner] = 1
    clear = cv2.distanceTransform(room, cv2.DIST_L2, 3)[inner]
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    cx, cy, rx, ry, angle = band
    t = np.radians(angle)
    u = (xx - cx * w) * np.cos(t) + (yy - cy * h) * np.sin(t)
    v = (yy - cy * h) * np.cos(t) - (xx - cx * w) * np.sin(t)
    inside = np.clip(1.5 * (1 - np.hypot(u / (rx * w), v / (ry * h))), 0, 1)
    lum = img[r.y0:r.y1, r.x0:r.x1].mean(axis=2)
    relief = cv2.GaussianBlur(lum, (0, 0), 0.75 * K) - cv2.GaussianBlur(lum, (0, 0), 4 * K)
    edge = np.minimum(reach * K * inside - dist, clear - 2 * K) - rough * K * relief / max(relief.std(), 1e-6)
    a = np.clip(edge / 1.0 + 0.5, 0, 1)
    a[m == 0] = 0
    pic, (ox, oy) = (img, (0, 0)) if source is None else source
    b = [int(round(val * K + o)) for val, o in zip(box, (ox, oy, ox, oy))]
    piece = cv2.resize(np.ascontiguousarray(pic[b[1]:b[3], b[0]:b[2]]), (w, h), interpolation=cv2.INTER_LANCZOS4)
    old = img[r.y0:r.y1, r.x0:r.x1]
    new = old * (1 - a[..., None]) + np.clip(piece, 0, 255) * a[..., None]
    img[r.y0:r.y1, r.x0:r.x1] = np.where((old.mean(axis=2) > new.mean(axis=2))[..., None], old, new)

def _lobes(r, lobes, soft):
    """An anti-aliased mask over r (0..1) of the union of ellipses `lobes`,
    each (cx, cy, rx, ry) in fractions of r, optionally turned by a fifth
    value (degrees, anticlockwise), drawn four times finer and softened by
    `soft` single-size pixels."""
    a = _parts(r, [("ellipse", (cx, cy), (rx, ry), -turn[0] if turn else 0) for cx, cy, rx, ry, *turn in lobes])
    if soft:
        a = cv2.GaussianBlur(a, (0, 0), soft * K)
    return np.clip(a, 0, 1)


def _curls(r, lobes, strength):
    """Per pixel of r, the shading of the curls `lobes` (as for _lobes; a
    later one lies over an earlier one): each is lit on top and shaded along
    its lower rim by `strength`, so it reads as a rounded curl."""
    h, w = r.height, r.width
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    shade = np.ones((h, w))
    for cx, cy, rx, ry, *turn in lobes:
        t = np.radians(turn[0] if turn else 0)
        ux, uy = xx - cx * w, yy - cy * h
        nx = (ux * np.cos(t) - uy * np.sin(t)) / (rx * w)
        ny = (ux * np.sin(t) + uy * np.cos(t)) / (ry * h)
        rho = np.hypot(nx, ny)
        here = np.clip(1.0 - 0.6 * ny, 0.4, 1.6) * strength
        curl = 1.0 + 0.5 * here * np.clip(-ny, 0, 1) * (rho < 0.8) - here * np.clip((rho - 0.55) / 0.45, 0, 1) * np.clip(0.3 + ny, 0, 1)
        shade = np.where(rho < 1.0, curl, shade)
    return shade


def lock(img, r, box, fx, fy, scale, angle, lobes, soft, tone, light, *curl_and_area):
    """Lays a lock of curly fur over the area: the fur inside `box` (left,
    top, right, bottom, single-size pixels) is carried to the point (fx, fy)
    of r, scaled and turned as place does it, and laid only inside the
    lock's outline, the union of `lobes` (ellipses (cx, cy, rx, ry) in
    fractions of r, one for each curl's rounded end), so the outline is
    made of curls and the fur's own strands run through it. The outline is
    softened by `soft` single-size pixels, as the photograph's focus is,
    and the fur a little less. `tone` = (colour, contrast): the fur is
    given the mean colour (RGB) of the fur it grows from, its strands and
    shadows scaled by `contrast`, and its lightness runs from light[0] at
    the lock's top to light[1] at its base, as a lock lit from above; a
    third value fades the lock out over that many single-size pixels at its
    base (which should lie over the animal's fur), so that it grows out of
    that fur without an edge. An optional strength before the area shades each lobe as a
    rounded curl, lit on top and darker along its lower rim (see _curls)."""
    *curl, m = curl_and_area
    b = [int(round(v * K)) for v in box]
    _, _, piece = _carry(img, r, img, b, fx, fy, scale, angle)
    if soft:
        piece = cv2.GaussianBlur(piece, (0, 0), 0.6 * soft * K)
    a = _lobes(r, lobes, soft)
    rows = np.nonzero((a > 0.5).any(axis=1))[0]
    if not rows.size:
        raise ValueError("empty lock")
    colour, contrast = tone
    sel = a > 0.5
    mean = piece[sel].mean(axis=0)
    new = np.asarray(colour, np.float64) + (piece - mean) * contrast
    t = np.clip((np.arange(r.height) - rows[0]) / max(1, rows[-1] - rows[0]), 0, 1)
    gain = (light[0] + (light[1] - light[0]) * t * t * (3 - 2 * t))[:, None, None]
    if curl:
        gain = gain * cv2.GaussianBlur(_curls(r, lobes, curl[0]), (0, 0), 0.5 * K)[..., None]
    new = np.clip(new * gain, 0, 255)
    if len(light) > 2:
        # the lock grows out of the fur: it fades out over its lowest
        # light[2] single-size pixels, which lie over the fur
        a = a * np.clip((rows[-1] - np.arange(r.height)) / (light[2] * K), 0, 1)[:, None]
    inside = _inside(m)
    a = (a * inside)[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + new * a


def rod(img, r, path, width, colour, shade, soft, *edge_and_area):
    """Draws a thin round metal rod (a hook's tip) along `path`, points in
    single-size picture pixels joined by a smooth curve, `width` single-size
    pixels thick with a rounded end: `colour` (RGB) along its lit middle,
    darkening by `shade` towards its edges as a round thing does, anti-
    aliased and softened by `soft` single-size pixels to the photograph's
    focus. Solid: none of the ground shows through it. Where the path starts
    outside the area, the rod carries on the one photographed there. An
    optional RGB colour before the area mask is the rod's shaded side, the
    right-hand one going along the path, which its edge there takes on; a
    further optional (dx, dy, strength, blur) casts the rod's shadow on the
    ground behind it, offset by (dx, dy) single-size pixels, darkening the
    ground by up to `strength` and as soft as `blur` single-size pixels, so
    a rod lying against a plank rests on it."""
    *edge, m = edge_and_area
    shadow = edge[1] if len(edge) > 1 else None
    pts = np.asarray(path, np.float64) * K
    # a smooth curve through the points (Chaikin's corner cutting)
    for _ in range(4):
        q = [pts[0]]
        for p0, p1 in zip(pts[:-1], pts[1:]):
            q += [0.75 * p0 + 0.25 * p1, 0.25 * p0 + 0.75 * p1]
        q.append(pts[-1])
        pts = np.asarray(q)
    h, w = r.height, r.width
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    xx, yy = xx + r.x0, yy + r.y0
    d = np.full((h, w), np.inf)
    side = np.zeros((h, w))
    for p0, p1 in zip(pts[:-1], pts[1:]):
        v = p1 - p0
        u = np.clip(((xx - p0[0]) * v[0] + (yy - p0[1]) * v[1]) / max(v @ v, 1e-9), 0, 1)
        ex, ey = xx - p0[0] - u * v[0], yy - p0[1] - u * v[1]
        dist = np.hypot(ex, ey)
        closer = dist < d
        d = np.where(closer, dist, d)
        side = np.where(closer, np.sign(v[0] * ey - v[1] * ex), side)
    half = width * K / 2
    a = np.clip(half - d + 0.5, 0, 1)
    across = np.clip(d / half, 0, 1)
    old = img[r.y0:r.y1, r.x0:r.x1]
    if shadow:
        dx, dy, strength, blur = shadow
        shift = np.float64([[1, 0, dx * K], [0, 1, dy * K]])
        cast = cv2.warpAffine(a, shift, (w, h), borderMode=cv2.BORDER_CONSTANT)
        cast = cv2.GaussianBlur(cast, (0, 0), blur * K) * (m > 0)
        old[:] = old * (1 - strength * np.clip(cast, 0, 1))[..., None]
    new = np.asarray(colour, np.float64) * (1 - shade * across ** 2)[..., None]
    if edge:
        t = (across ** 2 * (side < 0))[..., None]
        new = new * (1 - t) + np.asarray(edge[0], np.float64) * t
    if soft:
        a = cv2.GaussianBlur(a, (0, 0), soft * K)
        new = cv2.GaussianBlur(new, (0, 0), soft * K)
    a = (np.clip(a, 0, 1) * (m > 0))[..., None]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + new * a


def extend(img, r, shift, end, corner, soft, *tone_and_area):
    """Lengthens a level bar (a bracket) that leaves r through its right
    border, out to the left: each row of r takes the bar's own pixels
    `shift` single-size pixels further right, with a per-row offset, largest
    at the right border and gone at the new end, that makes it meet the
    bar beyond the border without a seam. The bar stops at `end` (a fraction
    of r's width) in a rounded end (corners of radius `corner` single-size
    pixels), softened by `soft` single-size pixels; the area m bounds it
    above and below. An optional (lift, deepen) before the area scales the
    bar's light face and its dark underside by those factors, growing from
    nothing at the right border to full at the new end, so the part out in
    front of a darker ground keeps its contrast; a third value is the width
    (single-size pixels) of a pale end cap, the face bent down over the
    bar's end."""
    *tone, m = tone_and_area
    s = int(round(shift * K))
    h, w = r.height, r.width
    if r.x1 + s + 2 * K > img.shape[1]:
        raise ValueError("extend source leaves the picture")
    moved = img[r.y0:r.y1, r.x0 + s:r.x1 + s]
    # the bar just beyond the right border, as it is and as the moved piece has it
    here = img[r.y0:r.y1, r.x1:r.x1 + 2 * K].mean(axis=1)
    there = img[r.y0:r.y1, r.x1 + s:r.x1 + s + 2 * K].mean(axis=1)
    x = np.arange(w) + 0.5
    x0 = end * w
    ramp = np.clip((x - x0) / (w - x0), 0, 1)
    new = moved + (here - there)[:, None, :] * ramp[None, :, None]
    if tone:
        lift, deepen, *cap = tone[0]
        lum = new.mean(axis=2)
        face = np.clip((lum - 160) / 30, 0, 1)
        gain = face * lift + (1 - face) * deepen
        new = new * (1 + (gain - 1) * (1 - ramp)[None, :])[..., None]
        if cap:
            # the bar's pale face bent down over its end, `cap` single-size
            # pixels wide and shaded a little towards the bottom
            pale = (new * face[..., None]).sum(axis=(0, 1)) / max(face.sum(), 1.0)
            shade = 1.0 - 0.12 * ((np.arange(h) + 0.5) / h)[:, None, None]
            c_w = np.clip((x0 + cap[0] * K - x) / K + 0.5, 0, 1)[None, :, None]
            new = new * (1 - c_w) + pale * shade * c_w
    # the bar's outline: its span between the area's top and bottom rows, with rounded left corners
    rows = np.nonzero(m.any(axis=1))[0]
    top, bottom = rows[0], rows[-1] + 1
    c = max(corner * K, 0.5)
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    cy = np.clip(yy, top + c, bottom - c)
    cx = np.maximum(xx, x0 + c)
    inside = c - np.hypot(xx - cx, yy - cy)
    a = np.clip(inside + 0.5, 0, 1) * (yy > top) * (yy < bottom)
    if soft:
        a = cv2.GaussianBlur(a, (0, 0), soft * K)
    a = (np.clip(a, 0, 1) * (m > 0))[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - a) + np.clip(new, 0, 255) * a


def pile(img, r, cx, half, top, line, tide, colour, length, strength, m):
    """Stands a round wooden pile in water: a column centred at `cx` at its
    foot and `half` wide each side there (fractions of r's width), from
    where its rounded top begins at `top` down to the waterline at `line`
    (fractions of r's height), in `colour` (RGB, its lit side). It is shaded round from the
    lit left to the dark right, leans and narrows a little towards its
    top, worn round and catching the light, its outline is not quite
    straight, and it has a few vertical cracks and a foot wet and darker
    over `tide` of its height (a tide mark a player sees against the lit
    water behind it). At the waterline a dark line and a bright ripple ring
    round the foot; below it the pile's mirror image, its dark wet foot
    nearest the waterline and its lit wood further down, `length` times
    its height, broken into horizontal streaks by
    the ripples and shifted a little sideways in each, fading with depth
    (`strength` 0..1 at the waterline), the water's own light bands
    running across it. The picture's own
    grain stays in the column and the mirror image; edges are as soft as
    the photograph's focus."""
    h, w = r.height, r.width
    yt, yl = top * h, line * h
    hw0 = max(half * w, 1.0)

    def column(yy):
        """Centre and half width of the column in row yy (working pixels)."""
        up = np.clip((yl - yy) / max(1.0, yl - yt), 0, 1)
        wobble = 0.18 * K * (np.sin(yy * 0.9 / K + 0.7) + 0.6 * np.sin(yy * 2.3 / K))
        return cx * w - 0.35 * K * up + wobble, hw0 * (1 - 0.1 * up)

    s = 4  # drawn four times finer, then averaged down
    yy, xx = np.mgrid[0:h * s, 0:w * s] + 0.5
    xx, yy = xx / s, yy / s
    c, hw = column(yy)
    cap = hw0 * 0.8  # the weathered top, worn round
    body = (np.abs(xx - c) <= hw) & (yy >= yt) & (yy <= yl)
    body |= ((xx - c) / hw) ** 2 + ((yy - yt) / cap) ** 2 <= 1
    a = cv2.resize(body.astype(np.float64), (w, h), interpolation=cv2.INTER_AREA)
    a = cv2.GaussianBlur(a, (0, 0), 0.75 * K)
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    c, hw = column(yy)
    u = np.clip((xx - c) / hw, -1, 1)
    # round: lit from the left and front, in shade on the right
    shade = 0.3 + 0.7 * np.clip(-0.55 * u + 0.85 * np.sqrt(1 - u * u), 0, 1) ** 1.3
    cracks = 1.0 - 0.14 * (np.cos(u * 9.0 + 1.3 + 0.3 * np.sin(yy / K)) > 0.75)
    # the lower part, wet from the river, darker and browner, with a sharp tide mark
    wet = np.clip((yy - (yl - tide * (yl - yt))) / K + 0.5, 0, 1)
    # the top, weathered darker, with its paler cut face above
    # the rounded top, catching the light on its upper side
    top_face = np.clip(1.0 - (yy - (yt - cap)) / (1.5 * cap), 0, 1) * (np.abs(u) < 1)
    old = img[r.y0:r.y1, r.x0:r.x1]
    # only the finest grain: the water's broad bands must not show through
    grain = old - cv2.GaussianBlur(old, (0, 0), 0.5 * K)
    tone = shade * cracks * (1.0 - 0.5 * wet)
    wood = np.asarray(colour, np.float64) * tone[..., None]
    wood = wood * (1 - wet[..., None] * np.array([0.0, 0.3, 0.6]))
    wood = wood * (1 + 0.3 * top_face[..., None]) + 0.5 * grain
    # the mirror image: each row below the line shows the row as far above
    # it, shifted by the ripple it lies on, and streaked
    n = int(round(length * (yl - yt)))
    il = int(round(yl))
    mirror_a = np.zeros((h, w))
    mirror = np.zeros((h, w, 3))
    # the water's own light bands cross the mirror image: it shows fully
    # in the dark troughs between them and only faintly where they run
    rows = old[il:, :].mean(axis=(1, 2)) if il < h else np.zeros(1)
    band = np.clip((rows - rows.min()) / max(rows.max() - rows.min(), 1.0), 0, 1)
    for i in range(min(n, h - il, il)):
        shift = int(round((0.6 + 1.6 * i / max(1, n)) * K * np.sin(i * 1.1 / K + 0.5)))
        streak = np.clip(0.75 + 0.35 * np.cos(i * 1.4 / K), 0.3, 1.0) * (1.0 - 0.45 * band[i])
        mirror_a[il + i] = np.roll(a[il - 1 - i], shift) * strength * (1 - i / max(1, n)) ** 0.3 * streak
        mirror[il + i] = np.roll(wood[il - 1 - i], shift, axis=0) * (0.95 - 0.35 * i / max(1, n))
    mirror_a = cv2.GaussianBlur(mirror_a, (0, 0), 0.4 * K, sigmaY=0.25 * K)
    # the water's glitter (its specks brighter than the water round them)
    # plays over the foot and breaks the mirror image, so the pile stands
    # in the water rather than on it
    lum = old.mean(axis=2)
    glint = np.clip((lum - cv2.GaussianBlur(lum, (0, 0), 1.5 * K) - 4) / 16, 0, 1)
    foot = np.clip(1 - np.abs(yy - yl + 0.6 * K) / (1.4 * K), 0, 1)
    a = a * (1 - 0.85 * glint * foot)
    mirror_a = mirror_a * (1 - 0.8 * glint)
    water = old * (1 - mirror_a[..., None]) + mirror * mirror_a[..., None]
    # where it meets the water: a dark line, and the light caught by the
    # ripple ring round its foot just below
    cl, hl = column(yl)
    water = water * (1 - 0.5 * np.exp(-((yy - yl) / (0.6 * K)) ** 2) * np.clip(1.6 - np.abs(xx - cl) / hl, 0, 1))[..., None]
    ring = np.exp(-((np.hypot((xx - cl) / (1.7 * hl), (yy - yl - 1.2 * K) / (0.9 * K)) - 1.0) / 0.22) ** 2) * (yy > yl)
    water = water + (ring * 0.5)[..., None] * (np.asarray(colour, np.float64) * 1.1 - water).clip(0, None)
    new = water * (1 - a[..., None]) + wood * a[..., None]
    soft = _inside(m)[..., None]
    img[r.y0:r.y1, r.x0:r.x1] = old * (1 - soft) + np.clip(new, 0, 255) * soft


def _glow(img, cx, cy, reach):
    """A lamp's glow round (cx, cy) as a radial profile (per channel, one
    value per working pixel of radius): the lower quartile of each ring, so
    cables and rays crossing it count for little, less the sky's level past
    `reach` working pixels, never rising outwards and nothing past `reach`."""
    h, w = img.shape[:2]
    pad = int(reach) + 20
    x0, y0 = int(max(0, cx - pad)), int(max(0, cy - pad))
    x1, y1 = int(min(w, cx + pad)), int(min(h, cy + pad))
    yy, xx = np.mgrid[y0:y1, x0:x1] + 0.5
    rho = np.hypot(xx - cx, yy - cy)
    win = img[y0:y1, x0:x1]
    prof = np.zeros((pad, 3))
    for i in range(pad):
        ring = (rho >= i) & (rho < i + 1.5)
        prof[i] = np.percentile(win[ring], 25, axis=0) if ring.any() else prof[i - 1]
    glow = np.clip(prof - prof[int(reach):].mean(axis=0), 0, None)
    glow = np.minimum.accumulate(glow, axis=0)
    glow[int(reach):] = 0
    return glow


def kindle(img, r, lamp, centre, reach, spread, *rays_and_area):
    """Hangs another lit lamp at `centre` (fractions of r): the glow of the
    lamp photographed at `lamp` (fractions of r), measured as a radial
    profile out to `reach` single-size pixels (see _glow, so the cables and
    flare rays crossing it are left out, and the sky's own level is taken
    off), added to the picture there, as light adds to the night sky and
    the cables behind it. The added glow is tapered smoothly to nothing at
    `spread` single-size pixels from its centre and within two pixels of
    the area's outline, so none of it is cut off at the rectangle's border.
    An optional list of flare rays before the area mask, each (angle in
    degrees anticlockwise from the right, length in single-size pixels,
    strength 0..1), draws the thin streaks the camera made round every
    lamp, so the new one shines like its neighbours."""
    *rays, m = rays_and_area
    glow = _glow(img, r.x0 + lamp[0] * r.width, r.y0 + lamp[1] * r.height, reach * K)
    h, w = r.height, r.width
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    dx, dy = xx - centre[0] * w, yy - centre[1] * h
    rho = np.hypot(dx, dy)
    n = int(spread * K)
    glow = glow[:n] * ((1 - (np.arange(n) / n) ** 2) ** 2)[:, None]
    light = np.concatenate([glow, np.zeros((1, 3))])[np.minimum(rho.astype(int), n)]
    for angle, length, strength in (rays[0] if rays else []):
        t = np.radians(angle)
        along = dx * np.cos(t) - dy * np.sin(t)
        across = dx * np.sin(t) + dy * np.cos(t)
        streak = np.clip(1 - along / (length * K), 0, 1) ** 2 * (along > 0) * np.exp(-(across / (0.45 * K)) ** 2)
        light = light + (strength * streak)[..., None] * np.array([255.0, 190.0, 120.0])
    fade = _smooth(_inside(m, 2))
    old = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = np.clip(old + light * fade[..., None], 0, 255)


def _lay_lamp(img, r, src, lamp, reach, shift, m):
    """Lays the lamp at `lamp` (working pixels, in picture `src`) with its
    glow out to `reach` working pixels over r, `shift` (dx, dy) working
    pixels away, only where it is brighter than the picture there, as light
    adds to what it falls on (its white core is burnt out, so its light
    cannot be taken apart from the ground behind it channel by channel).
    It tapers smoothly to nothing at `reach` and within two single-size
    pixels of area m's outline."""
    h, w = r.height, r.width
    yy, xx = np.mgrid[0:h, 0:w] + 0.5
    sx, sy = r.x0 + xx - shift[0], r.y0 + yy - shift[1]
    lit = cv2.remap(src.astype(np.float32), (sx - 0.5).astype(np.float32), (sy - 0.5).astype(np.float32),
                    cv2.INTER_LINEAR, borderMode=cv2.BORDER_REPLICATE).astype(np.float64)
    t = np.clip((1.0 - np.hypot(sx - lamp[0], sy - lamp[1]) / reach) / 0.75, 0, 1)
    fade = _inside(m, 2)
    a = _smooth(t) * _smooth(fade)
    now = img[r.y0:r.y1, r.x0:r.x1]
    img[r.y0:r.y1, r.x0:r.x1] = now + np.clip(lit - now, 0, None) * a[..., None]


def move(img, r, lamp, reach, shift, *lay_and_area):
    """Moves a lit lamp: the lamp at `lamp` (fractions of r) is put out,
    the ground under its light, out to `reach` single-size pixels and within
    area m, rebuilt by frequency-selective reconstruction from the ground
    round it, and the lamp with its glow is laid again `shift` = (dx, dy)
    single-size pixels away (see _lay_lamp), so none of its light is cut
    off at the rectangle's border. An optional radius before the area mask
    lays only that much of the lamp again (its core and the tight glow
    round it): the wider pool of light it cast belongs to the stone it
    shone on, and laid on darker ground it would show as a ring."""
    *lay, m = lay_and_area
    cx, cy = r.x0 + lamp[0] * r.width, r.y0 + lamp[1] * r.height
    yy, xx = np.mgrid[r.y0:r.y1, r.x0:r.x1] + 0.5
    hole = np.where(np.hypot(xx - cx, yy - cy) <= reach * K, m, 0).astype(np.uint8)
    old = img.copy()
    remove(img, r, hole, smooth=True)
    _lay_lamp(img, r, old, (cx, cy), (lay[0] if lay else reach) * K, (shift[0] * K, shift[1] * K), m)


def twin(img, r, lamp, reach, shift, m):
    """Lights a second lamp beside a photographed one: the lamp at `lamp`
    (fractions of r, usually outside it) with its glow out to `reach`
    single-size pixels, laid `shift` = (dx, dy) single-size pixels away
    (see _lay_lamp)."""
    cx, cy = r.x0 + lamp[0] * r.width, r.y0 + lamp[1] * r.height
    _lay_lamp(img, r, img.copy(), (cx, cy), reach * K, (shift[0] * K, shift[1] * K), m)


def pebble(img, r, parts, colour, light, shadow, blur, texture, m):
    """Lays a solid rounded thing resting on its ground (a pebble, a shell, a
    fender against a hull): the union of `parts`, each ("ellipse", (cx, cy),
    (rx, ry)) or ("poly", [(x, y), ...]) in fractions of r, filled with `colour` (RGB) and shaded as a dome lit
    from `light` = (dx, dy, strength) (a direction in the picture's plane,
    down positive, and how much brighter the lit side is than the shaded
    one), with a contact shadow on the ground: the outline moved by
    `shadow` = (dx, dy, darkness 0..1, softness), single-size pixels, and
    blurred. `texture` = (mottle, grain, ribs[, ground]): the strength of a
    blotchy variation in its colour, of fine noise like the photograph's, of
    radial ridges fanning from the outline's lowest point (a cockle shell;
    0 for none), and optionally how much of the fine detail of the ground
    under it (its pixels less their blur over one single-size pixel) shows
    on its surface as pits and specks, so the thing carries the grain and
    sharpness of the photograph at that spot instead of a smooth fill. The outline is as soft as the photograph's focus (`blur`,
    single-size pixels); the object is solid, nothing of the ground under
    it shows through."""
    h, w = r.height, r.width
    a = _parts(r, parts)
    # a dome over the outline: its height rises from the edge inwards, so
    # the surface turns towards the light on one side and away on the other
    inside = cv2.distanceTransform((a > 0.5).astype(np.uint8), cv2.DIST_L2, 5)
    top = max(inside.max(), 1.0)
    dome = np.sqrt(np.clip(1 - (1 - inside / top) ** 2, 0, 1)) * top
    dome = cv2.GaussianBlur(dome, (0, 0), 0.5 * K)
    gy, gx = np.gradient(dome)
    lx, ly, strength = light
    lz = 1.0
    norm = np.sqrt(gx * gx + gy * gy + 1)
    ln = np.sqrt(lx * lx + ly * ly + lz * lz)
    lambert = np.clip((-gx * lx - gy * ly + lz) / (norm * ln), 0, 1)
    shade = 1 + strength * (lambert - lambert[a > 0.5].mean())
    mottle, grain, ribs, *ground = texture
    rng = np.random.default_rng(int(r.x0 * 1000 + r.y0))
    blot = cv2.GaussianBlur(rng.standard_normal((h, w)), (0, 0), 1.2 * K)
    blot /= max(blot.std(), 1e-6)
    fine = cv2.GaussianBlur(rng.standard_normal((h, w)), (0, 0), 0.5)
    fine /= max(fine.std(), 1e-6)
    if ribs:
        ys, xs = np.nonzero(a > 0.5)
        hx, hy = xs[ys.argmax()], ys.max() + 1.0
        yy, xx = np.mgrid[0:h, 0:w]
        theta = np.arctan2(yy - hy, xx - hx)
        shade = shade * (1 + ribs * np.sin(theta * 14.0))
    new = np.asarray(colour, np.float64) * (shade * (1 + mottle * blot))[..., None] + grain * fine[..., None]
    old = img[r.y0:r.y1, r.x0:r.x1]
    if ground and ground[0]:
        # the ground's own fine detail, as lightness only, so its colour stays behind
        lum = old.mean(axis=2)
        detail = lum - cv2.GaussianBlur(lum, (0, 0), 1.0 * K)
        new = new + ground[0] * detail[..., None] * shade[..., None]
    sdx, sdy, dark, soft = shadow
    mv = np.float32([[1, 0, sdx * K], [0, 1, sdy * K]])
    cast = cv2.warpAffine(a, mv, (w, h), flags=cv2.INTER_LINEAR)
    cast = cv2.GaussianBlur(cast, (0, 0), max(soft * K, 0.3))
    if blur:
        a = cv2.GaussianBlur(a, (0, 0), blur * K)
    # the area only clips: the object's own soft outline meets the ground
    fade = np.clip(cv2.distanceTransform(m, cv2.DIST_L2, 3), 0, 1)
    a = np.clip(a, 0, 1) * fade
    ground = old * (1 - dark * np.clip(cast, 0, 1) * fade)[..., None]
    img[r.y0:r.y1, r.x0:r.x1] = np.clip(ground * (1 - a[..., None]) + new * a[..., None], 0, 255)


def ring(img, r, centre, outer, inner, colours, segments, light, shadow, m):
    """Hangs a life ring on a wall: a round tube between `inner` and
    `outer` (radii as fractions of r's width) about `centre` (fractions of
    r), in `segments` bands alternating between the two RGB `colours`,
    shaded round as a tube lit from (dx, dy) = `light` and lit by the
    scene's warm lamps, with its shadow cast on the wall at offset `shadow`
    (dx, dy, darkness; single-size pixels). The wall's own grain runs
    through the ring, and its outline is as soft as the photograph's."""
    h, w = r.height, r.width
    cx, cy = centre[0] * w, centre[1] * h
    ro, ri = outer * w, inner * w
    s = 4  # measured four times finer, for a smooth outline
    yy, xx = np.mgrid[0:h * s, 0:w * s] / s
    dx, dy = xx - cx, yy - cy
    d = np.hypot(dx, dy)
    ang = np.arctan2(dy, dx)
    band = (np.floor((ang + np.pi) / (2 * np.pi / segments) + 0.5) % 2).astype(np.float64)
    a = ((d < ro) & (d > ri)).astype(np.float64)
    # across the tube: -1 at its inner edge, 1 at its outer one
    t = np.clip((d - (ro + ri) / 2) / max((ro - ri) / 2, 1e-3), -1, 1)
    nz = np.sqrt(np.clip(1 - t * t, 0, 1))
    lx, ly = light
    ln = np.hypot(np.hypot(lx, ly), 0.9)
    lit = np.clip((np.cos(ang) * t * lx + np.sin(ang) * t * ly + 0.9 * nz) / ln, 0, 1)
    shade = 0.45 + 0.65 * lit

    def down(x):
        return cv2.resize(x, (w, h), interpolation=cv2.INTER_AREA)

    a, band, shade = down(a), down(band), down(shade)
    a = cv2.GaussianBlur(a, (0, 0), 0.5 * K)
    c0, c1 = (np.asarray(c, np.float64) for c in colours)
    base = c0 * (1 - band[..., None]) + c1 * band[..., None]
    warm = np.array([1.0, 0.88, 0.7])
    old = img[r.y0:r.y1, r.x0:r.x1]
    grain = old - cv2.GaussianBlur(old, (0, 0), K)
    new = cv2.GaussianBlur(np.clip(base * warm * shade[..., None], 0, 255), (0, 0), 0.4 * K) + 0.5 * grain
    sx, sy, dark = shadow
    sh = cv2.warpAffine(a, np.float32([[1, 0, sx * K], [0, 1, sy * K]]), (w, h))
    sh = cv2.GaussianBlur(sh, (0, 0), 0.8 * K) * dark
    soft = _inside(m)
    a = np.clip(a, 0, 1) * soft
    wall = old * (1 - (sh * soft)[..., None])
    img[r.y0:r.y1, r.x0:r.x1] = wall * (1 - a[..., None]) + new * a[..., None]
