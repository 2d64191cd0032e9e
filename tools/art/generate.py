# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Draws the game's non-scene assets.

Run through make.sh, which fetches the font packages and builds the marker
picture first. Writes under assets/: the two embedded font subsets with their
licences, the main icon and its PNG renditions, the title picture and the
splash picture, each also as a double rendition (name@2x.jpg) drawn from the
same drawing at twice the pixels; and previews for a human eye under
build/art-preview/.

Everything is drawn from code and fixed seeds, so two runs give the same
bytes.
"""

import argparse
import gzip
import math
import os
import random
import shutil
import struct
import subprocess
import sys

from fontTools import subset
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout  # noqa: E402
import texts  # noqa: E402

KAI_SOURCE = "fonts-arphic-ukai/root/usr/share/fonts/truetype/arphic/ukai.ttc"
KAI_FACE_INDEX = 2  # the collection holds CN, HK, TW and TW MBE faces
KAI_LICENCE = "fonts-arphic-ukai/root/usr/share/doc/fonts-arphic-ukai/license/english/ARPHICPL.TXT.gz"
DISPLAY_SOURCE = "fonts-comic-neue/root/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
DISPLAY_LICENCE = "fonts-comic-neue/root/usr/share/doc/fonts-comic-neue/copyright"


# --------------------------------------------------------------------------
# Fonts


def rename_family(font, family, postscript, unique_id):
    """Gives a font a family name of its own. The game asks for its faces by
    these names, so a face of the original name that the system has installed
    (a much larger file) is never picked in their place."""
    names = font["name"]
    style = names.getName(2, 3, 1, 0x409).toUnicode()
    full = family if style in ("Regular", "Book") else "%s %s" % (family, style)
    for name_id, text in ((1, family), (3, unique_id), (4, full), (6, postscript)):
        names.setName(text, name_id, 3, 1, 0x409)
    for name_id in (16, 17):  # typographic names would keep the old family
        names.removeNames(nameID=name_id)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        top = cff[0]
        top.FamilyName = family
        top.FullName = full


def make_subset(source, out, chars, face_index, note, family, postscript):
    opts = subset.Options()
    opts.font_number = face_index
    opts.layout_features = ["*"]
    opts.notdef_outline = True
    opts.drop_tables += ["FFTM"]  # font editor timestamp, of no use to a renderer
    opts.recalc_timestamp = False  # keep the output byte-identical
    font = subset.load_font(source, opts)
    sub = subset.Subsetter(opts)
    sub.populate(text=chars)
    sub.subset(font)
    # A modified font has to say so; the description record is where font
    # viewers look for it.
    font["name"].setName(note, 10, 3, 1, 0x409)
    rename_family(font, family, postscript, "%s %s" % (family, SUBSET_DATE))
    subset.save_font(font, out, opts)


# When the subsets were last cut from the packaged fonts; the Kai face's
# licence asks modified files to say how and when they were changed.
SUBSET_DATE = "2026-12-13"

FONTS_README = """\
# Embedded fonts

Both files are subsets made by tools/art/make.sh with the fontTools
subsetter: glyphs for characters the game does not show were removed, the
remaining outlines, metrics and hinting are unchanged, a description
record saying so was added to the name table, and each was given a family
name of its own, so that the game never picks an installed face of the
original name (for the Kai face, a 20 MB file) in its place. Made on {date}.

| File | Cut from | Family | Licence |
|---|---|---|---|
| {kai} | AR PL UKai TW (ukai.ttc, Debian package fonts-arphic-ukai) | {kai_family} | Arphic Public License, {kai_lic} |
| {disp} | Comic Neue Bold (Debian package fonts-comic-neue) | {disp_family} (style Bold) | SIL Open Font License 1.1, {disp_lic} |

The Kai face covers every Chinese text of the game plus printable ASCII; the
display face covers printable ASCII. The complete list is in
tools/art/texts.py.
"""


def make_fonts(sources, assets):
    fonts = os.path.join(assets, "fonts")
    os.makedirs(fonts, exist_ok=True)
    make_subset(
        os.path.join(sources, KAI_SOURCE),
        os.path.join(fonts, layout.KAI_FILE),
        texts.kai_characters(),
        KAI_FACE_INDEX,
        "Modified on %s for Kivora: subset of AR PL UKai TW cut down to the "
        "characters the game shows and renamed %s; outlines unchanged." % (SUBSET_DATE, layout.KAI_FAMILY),
        layout.KAI_FAMILY,
        layout.KAI_POSTSCRIPT,
    )
    # the licence text, unaltered, as the licence itself requires
    with gzip.open(os.path.join(sources, KAI_LICENCE), "rb") as src:
        with open(os.path.join(fonts, layout.KAI_LICENCE_FILE), "wb") as dst:
            dst.write(src.read())
    make_subset(
        os.path.join(sources, DISPLAY_SOURCE),
        os.path.join(fonts, layout.DISPLAY_FILE),
        texts.display_characters(),
        0,
        "Modified on %s for Kivora: subset of Comic Neue Bold cut down to "
        "printable ASCII and renamed %s; outlines unchanged." % (SUBSET_DATE, layout.DISPLAY_FAMILY),
        layout.DISPLAY_FAMILY,
        layout.DISPLAY_POSTSCRIPT,
    )
    shutil.copyfile(os.path.join(sources, DISPLAY_LICENCE), os.path.join(fonts, layout.DISPLAY_LICENCE_FILE))
    with open(os.path.join(fonts, "README.md"), "w", encoding="utf-8") as f:
        f.write(FONTS_README.format(date=SUBSET_DATE, kai=layout.KAI_FILE, kai_lic=layout.KAI_LICENCE_FILE,
                                    kai_family=layout.KAI_FAMILY, disp_family=layout.DISPLAY_FAMILY,
                                    disp=layout.DISPLAY_FILE, disp_lic=layout.DISPLAY_LICENCE_FILE))


def kai(assets, size):
    return ImageFont.truetype(os.path.join(assets, "fonts", layout.KAI_FILE), size)


def display(assets, size):
    return ImageFont.truetype(os.path.join(assets, "fonts", layout.DISPLAY_FILE), size)


# --------------------------------------------------------------------------
# Drawing helpers


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def vertical_gradient(size, stops):
    """RGB image shaded from top to bottom through (position, colour) stops."""
    w, h = size
    col = Image.new("RGB", (1, h))
    px = col.load()
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                px[0, y] = lerp(c0, c1, (t - p0) / max(1e-9, p1 - p0))
                break
    return col.resize((w, h), Image.NEAREST)


def paste_colour(base, colour, mask):
    base.paste(Image.new("RGB", base.size, colour), (0, 0), mask)


def soft_shadow(base, mask, offset, radius, strength, colour=(60, 30, 40)):
    shadow = Image.new("L", base.size, 0)
    shadow.paste(mask, offset)
    shadow = shadow.filter(ImageFilter.GaussianBlur(radius))
    shadow = shadow.point(lambda v: int(v * strength))
    paste_colour(base, colour, shadow)


def rotated_rect(cx, cy, w, h, angle_deg, radius=0.0, steps=6):
    """Corners (rounded when radius > 0) of a w x h rectangle turned about its centre."""
    pts = []
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)
    corners = [(w / 2 - radius, -h / 2 + radius, -90), (w / 2 - radius, h / 2 - radius, 0),
               (-w / 2 + radius, h / 2 - radius, 90), (-w / 2 + radius, -h / 2 + radius, 180)]
    for x0, y0, start in corners:
        for i in range(steps + 1):
            t = math.radians(start + 90 * i / steps)
            x = x0 + radius * math.cos(t)
            y = y0 + radius * math.sin(t)
            pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def text_mask(size, xy, text, font, stroke=0, anchor="la"):
    m = Image.new("L", size, 0)
    ImageDraw.Draw(m).text(xy, text, font=font, fill=255, stroke_width=stroke, stroke_fill=255, anchor=anchor)
    return m


def fancy_text(base, xy, text, font, fill_top, fill_bottom, outline, outline_width,
               halo=None, halo_width=0, shadow=True, anchor="la", fatten=0, k=1):
    """Text with a vertical colour gradient, an outline, an optional halo and a soft shadow.

    fatten thickens the coloured strokes themselves, which thin brush faces
    need for the fill colour to show inside the outline. k is the picture's
    scale: the shadow's offset and blur grow with it.
    """
    size = base.size
    edge = fatten + outline_width
    if shadow:
        soft_shadow(base, text_mask(size, xy, text, font, edge + halo_width, anchor), (3 * k, 4 * k), 3 * k, 0.55)
    if halo:
        paste_colour(base, halo, text_mask(size, xy, text, font, edge + halo_width, anchor))
    if outline_width:
        paste_colour(base, outline, text_mask(size, xy, text, font, edge, anchor))
    inner = text_mask(size, xy, text, font, fatten, anchor)
    box = inner.getbbox()
    if box:
        grad = vertical_gradient((size[0], box[3] - box[1] + 1), [(0.0, fill_top), (1.0, fill_bottom)])
        layer = Image.new("RGB", size)
        layer.paste(grad, (0, box[1]))
        base.paste(layer, (0, 0), inner)


def supersampled(size, scale, draw_fn, mode="RGBA", background=(0, 0, 0, 0)):
    """Draws at scale times the size and shrinks, for smooth edges."""
    big = Image.new(mode, (size[0] * scale, size[1] * scale), background)
    draw_fn(big)
    if mode == "RGBA":
        return big.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")
    return big.resize(size, Image.LANCZOS)


# --------------------------------------------------------------------------
# Main icon: an orange-rimmed magnifying glass over two little pictures


OUTLINE = (58, 36, 30, 255)


def draw_icon_art(img):
    """Draws the icon on img, laid out on a 64-unit grid scaled to its size."""
    u = img.size[0] / 64.0
    d = ImageDraw.Draw(img)

    def card(cx, cy, angle, sky, ground, sun):
        ow = 2.2 * u
        d.polygon(rotated_rect(cx * u, cy * u, 30 * u + 2 * ow, 30 * u + 2 * ow, angle, 4 * u + ow), fill=OUTLINE)
        d.polygon(rotated_rect(cx * u, cy * u, 30 * u, 30 * u, angle, 4 * u), fill=(255, 255, 255, 255))
        # the picture inside the white frame: sky, a hill, and maybe a sun
        inner = Image.new("RGBA", img.size, (0, 0, 0, 0))
        di = ImageDraw.Draw(inner)
        di.rectangle([0, 0, img.size[0], img.size[1]], fill=sky)
        di.ellipse([(cx - 22) * u, (cy + 1) * u, (cx + 14) * u, (cy + 30) * u], fill=ground)
        if sun:
            di.ellipse([(cx + 2) * u, (cy - 10) * u, (cx + 9) * u, (cy - 3) * u], fill=sun)
        clip = Image.new("L", img.size, 0)
        ImageDraw.Draw(clip).polygon(rotated_rect(cx * u, cy * u, 24 * u, 24 * u, angle, 2 * u), fill=255)
        img.paste(inner, (0, 0), clip)

    card(19, 21, -10, (126, 200, 240, 255), (96, 190, 90, 255), (255, 214, 60, 255))
    card(44, 24, 8, (126, 200, 240, 255), (96, 190, 90, 255), None)

    # handle, drawn first so the rim covers its end
    hx0, hy0, hx1, hy1 = 40 * u, 48 * u, 55 * u, 61 * u
    d.line([(hx0, hy0), (hx1, hy1)], fill=OUTLINE, width=int(10.5 * u))
    for x, y in ((hx1, hy1),):
        r = 5.25 * u
        d.ellipse([x - r, y - r, x + r, y + r], fill=OUTLINE)
    d.line([(hx0, hy0), (hx1, hy1)], fill=(150, 78, 40, 255), width=int(6 * u))
    r = 3 * u
    d.ellipse([hx1 - r, hy1 - r, hx1 + r, hy1 + r], fill=(150, 78, 40, 255))

    # lens: glass tint, highlight, orange rim with dark outline
    cx, cy, rr = 30 * u, 37 * u, 13 * u
    under = img.copy()  # what the lens looks through
    d.ellipse([cx - rr - 4.6 * u, cy - rr - 4.6 * u, cx + rr + 4.6 * u, cy + rr + 4.6 * u], fill=OUTLINE)
    d.ellipse([cx - rr - 3 * u, cy - rr - 3 * u, cx + rr + 3 * u, cy + rr + 3 * u], fill=(240, 112, 24, 255))
    tint = Image.new("RGBA", img.size, (170, 220, 255, 255))
    lens_mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(lens_mask).ellipse([cx - rr, cy - rr, cx + rr, cy + rr], fill=255)
    # the lens lets the pictures through, tinted pale blue; where nothing
    # lies beneath, the glass itself is pale blue
    backing = Image.new("RGBA", img.size, (255, 255, 255, 255))
    backing.alpha_composite(under)
    blended = Image.blend(backing, tint, 0.5)
    img.paste(blended, (0, 0), lens_mask)
    d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], outline=OUTLINE, width=max(1, int(1.2 * u)))
    # highlight arc
    d.arc([cx - rr + 3 * u, cy - rr + 3 * u, cx + rr - 3 * u, cy + rr - 3 * u], 200, 250,
          fill=(255, 255, 255, 255), width=int(2.6 * u))
    # a red exclamation inside the lens: "found one"
    d.rounded_rectangle([cx - 1.8 * u, cy - 8 * u, cx + 1.8 * u, cy + 2.5 * u], radius=1.8 * u, fill=(226, 40, 40, 255))
    d.ellipse([cx - 2 * u, cy + 4.5 * u, cx + 2 * u, cy + 8.5 * u], fill=(226, 40, 40, 255))


def render_icon(size):
    scale = 8 if size <= 64 else 4
    return supersampled((size, size), scale, draw_icon_art)


def icon_image_bytes(rgba):
    """A 32 x 32, 8 bits per pixel icon image with a 1-bit AND mask."""
    w, h = rgba.size
    alpha = rgba.getchannel("A")
    opaque = alpha.point(lambda v: 255 if v >= 128 else 0)
    rgb = Image.new("RGB", rgba.size, (0, 0, 0))
    rgb.paste(rgba.convert("RGB"), (0, 0), opaque)
    colours = sorted({c for c, a in zip(rgb.getdata(), opaque.getdata()) if a})
    if len(colours) > 255:
        q = rgb.quantize(colors=255, method=Image.MEDIANCUT, dither=Image.NONE)
        pal = q.getpalette()[:255 * 3]
        colours = sorted({tuple(pal[i * 3:i * 3 + 3]) for i in set(q.getdata())})
        rgb = q.convert("RGB")
    # Index 0 is black, the colour of masked pixels, so that drawing through
    # the AND mask and then the colour image leaves the background untouched.
    # An opaque black pixel can share it: the mask tells the two apart.
    palette = [(0, 0, 0)] + [c for c in colours if c != (0, 0, 0)]
    index = {c: i for i, c in enumerate(palette)}
    palette += [(0, 0, 0)] * (256 - len(palette))

    pix = rgb.load()
    op = opaque.load()
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(h)):
        row_bits = 0
        for x in range(w):
            if op[x, y]:
                xor.append(index[pix[x, y]])
            else:
                xor.append(0)
                row_bits |= 1 << (w - 1 - x)
        mask += row_bits.to_bytes(w // 8, "big")
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 256, 0)
    pal_bytes = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    return header + pal_bytes + bytes(xor) + bytes(mask)


def icon_svg():
    """The same drawing as draw_icon_art, as a scalable SVG on the 64-unit grid."""
    def rgb(c):
        return "#%02x%02x%02x" % c[:3]

    def num(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")

    def rounded(cx, cy, w, h, angle, radius, fill, extra=""):
        return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" '
                'transform="rotate(%s %s %s)"%s/>' % (
                    num(cx - w / 2), num(cy - h / 2), num(w), num(h), num(radius), fill,
                    num(angle), num(cx), num(cy), extra))

    defs = []
    scene = []
    cards = ((19, 21, -10, (126, 200, 240), (96, 190, 90), (255, 214, 60)),
             (44, 24, 8, (126, 200, 240), (96, 190, 90), None))
    for i, (cx, cy, angle, sky, ground, sun) in enumerate(cards):
        ow = 2.2
        scene.append(rounded(cx, cy, 30 + 2 * ow, 30 + 2 * ow, angle, 4 + ow, rgb(OUTLINE)))
        scene.append(rounded(cx, cy, 30, 30, angle, 4, "#ffffff"))
        defs.append('<clipPath id="card%d">%s</clipPath>' % (i, rounded(cx, cy, 24, 24, angle, 2, "#000")))
        inner = ['<rect x="0" y="0" width="64" height="64" fill="%s"/>' % rgb(sky),
                 '<ellipse cx="%s" cy="%s" rx="18" ry="14.5" fill="%s"/>' % (num(cx - 4), num(cy + 15.5), rgb(ground))]
        if sun:
            inner.append('<circle cx="%s" cy="%s" r="3.5" fill="%s"/>' % (num(cx + 5.5), num(cy - 6.5), rgb(sun)))
        scene.append('<g clip-path="url(#card%d)">%s</g>' % (i, "".join(inner)))
    brown = rgb((150, 78, 40))
    scene.append('<line x1="40" y1="48" x2="55" y2="61" stroke="%s" stroke-width="10.5"/>' % rgb(OUTLINE))
    scene.append('<circle cx="55" cy="61" r="5.25" fill="%s"/>' % rgb(OUTLINE))
    scene.append('<line x1="40" y1="48" x2="55" y2="61" stroke="%s" stroke-width="6"/>' % brown)
    scene.append('<circle cx="55" cy="61" r="3" fill="%s"/>' % brown)

    cx, cy, rr = 30, 37, 13
    defs.append('<g id="scene">%s</g>' % "".join(scene))
    defs.append('<clipPath id="lens"><circle cx="%d" cy="%d" r="%d"/></clipPath>' % (cx, cy, rr))
    body = ['<use href="#scene"/>',
            '<circle cx="%d" cy="%d" r="%s" fill="%s"/>' % (cx, cy, num(rr + 4.6), rgb(OUTLINE)),
            '<circle cx="%d" cy="%d" r="%s" fill="%s"/>' % (cx, cy, num(rr + 3), rgb((240, 112, 24))),
            # the lens shows what lies beneath, tinted pale blue
            '<circle cx="%d" cy="%d" r="%d" fill="#ffffff"/>' % (cx, cy, rr),
            '<use href="#scene" clip-path="url(#lens)"/>',
            '<circle cx="%d" cy="%d" r="%d" fill="%s" fill-opacity="0.5"/>' % (cx, cy, rr, rgb((170, 220, 255))),
            '<circle cx="%d" cy="%d" r="12.4" fill="none" stroke="%s" stroke-width="1.2"/>' % (cx, cy, rgb(OUTLINE))]
    r = rr - 3 - 1.3
    a0, a1 = math.radians(200), math.radians(250)
    body.append('<path d="M %s %s A %s %s 0 0 1 %s %s" fill="none" stroke="#ffffff" stroke-width="2.6"/>' % (
        num(cx + r * math.cos(a0)), num(cy + r * math.sin(a0)), num(r), num(r),
        num(cx + r * math.cos(a1)), num(cy + r * math.sin(a1))))
    red = rgb((226, 40, 40))
    body.append('<rect x="%s" y="%s" width="3.6" height="10.5" rx="1.8" fill="%s"/>' % (num(cx - 1.8), num(cy - 8), red))
    body.append('<circle cx="%d" cy="%s" r="2" fill="%s"/>' % (cx, num(cy + 6.5), red))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            '<title>Kivora</title>\n<defs>%s</defs>\n%s\n</svg>\n' % ("".join(defs), "\n".join(body)))


def make_icon(assets):
    icons = os.path.join(assets, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in layout.ICON_PNG_SIZES:
        render_icon(size).save(os.path.join(icons, "kivora-%d.png" % size), optimize=True)
    with open(os.path.join(icons, "kivora.svg"), "w") as f:
        f.write(icon_svg())
    image = icon_image_bytes(render_icon(32))
    ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, 0, 0, len(image), 22) + image
    with open(os.path.join(assets, "kivora.ico"), "wb") as f:
        f.write(ico)


# --------------------------------------------------------------------------
# JPEG writing


JFIF_VERSION = b"\x01\x02"


def write_jpeg(rgb, path, work, sample, quality):
    """Baseline JFIF 1.02 with the given chroma sampling and a restart marker after every MCU row."""
    ppm = os.path.join(work, os.path.basename(path) + ".ppm")
    rgb.save(ppm)
    subprocess.run(["cjpeg", "-quality", str(quality), "-sample", sample, "-restart", "1",
                    "-dct", "int", "-outfile", path, ppm], check=True)
    set_jfif_version(path)
    os.chmod(path, 0o644)


def set_jfif_version(path):
    """cjpeg writes JFIF 1.01; the version is two bytes of the APP0 segment right after SOI."""
    with open(path, "r+b") as f:
        head = f.read(13)
        if head[:4] != b"\xff\xd8\xff\xe0" or head[6:11] != b"JFIF\0":
            raise SystemExit("%s: no JFIF APP0 segment after SOI" % path)
        f.seek(11)
        f.write(JFIF_VERSION)


# --------------------------------------------------------------------------
# Title picture


def draw_scene_card(img, box, angle, variant, k=1):
    """A little framed landscape; variant 1 differs from variant 0 in three places.

    box is in pixels of img, which is drawn at scale k.
    """
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    s = 4
    pic = Image.new("RGB", (w * s, h * s))

    def P(x, y):
        return (x * w * s, y * h * s)

    sky = vertical_gradient(pic.size, [(0, hex_rgb("#8fd3ff")), (1, hex_rgb("#d9f2ff"))])
    pic.paste(sky)
    d = ImageDraw.Draw(pic)
    # sun (missing in variant 1)
    if variant == 0:
        d.ellipse([*P(0.70, 0.10), *P(0.88, 0.28)], fill=hex_rgb("#ffd23f"))
    # clouds
    for cx, cy, r in ((0.22, 0.2, 0.07), (0.30, 0.17, 0.09), (0.38, 0.21, 0.065)):
        d.ellipse([*P(cx - r, cy - r * 0.8), *P(cx + r, cy + r * 0.8)], fill=(255, 255, 255))
    # hills
    d.ellipse([*P(-0.3, 0.55), *P(0.7, 1.4)], fill=hex_rgb("#7ccf6b"))
    d.ellipse([*P(0.35, 0.60), *P(1.35, 1.5)], fill=hex_rgb("#5dbb55"))
    # house
    d.rectangle([*P(0.18, 0.56), *P(0.44, 0.80)], fill=hex_rgb("#fff1d6"))
    roof = hex_rgb("#e5533d") if variant == 0 else hex_rgb("#4a7bd1")
    d.polygon([P(0.14, 0.57), P(0.31, 0.40), P(0.48, 0.57)], fill=roof)
    d.rectangle([*P(0.27, 0.66), *P(0.34, 0.80)], fill=hex_rgb("#9b5b34"))
    d.rectangle([*P(0.21, 0.61), *P(0.26, 0.67)], fill=hex_rgb("#8fd3ff"))
    if variant == 0:
        d.rectangle([*P(0.37, 0.61), *P(0.42, 0.67)], fill=hex_rgb("#8fd3ff"))
    # tree
    d.rectangle([*P(0.70, 0.58), *P(0.74, 0.78)], fill=hex_rgb("#8a5a35"))
    d.ellipse([*P(0.60, 0.38), *P(0.84, 0.63)], fill=hex_rgb("#3f9e4a"))
    for fx, fy in ((0.66, 0.46), (0.76, 0.50), (0.70, 0.56)):
        d.ellipse([*P(fx - 0.02, fy - 0.02), *P(fx + 0.02, fy + 0.02)], fill=hex_rgb("#ff5a5f"))
    # flowers in the grass
    for fx, fy in ((0.1, 0.88), (0.55, 0.9), (0.86, 0.86)):
        d.ellipse([*P(fx - 0.025, fy - 0.025), *P(fx + 0.025, fy + 0.025)], fill=hex_rgb("#ffe14d"))
    pic = pic.resize((w, h), Image.LANCZOS)

    # frame with shadow, turned a little
    pad = 8 * k
    card = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (255, 255, 255, 255))
    card.paste(pic, (pad, pad))
    big = card.rotate(angle, resample=Image.BICUBIC, expand=True)
    mask = big.getchannel("A")
    ox = x0 - pad - (big.size[0] - card.size[0]) // 2
    oy = y0 - pad - (big.size[1] - card.size[1]) // 2
    full = Image.new("L", img.size, 0)
    full.paste(mask, (ox, oy))
    soft_shadow(img, full, (5 * k, 7 * k), 6 * k, 0.45)
    img.paste(big.convert("RGB"), (ox, oy), mask)
    return ox, oy, big.size


# The game's marker ring colours (tools/art/marker.c): edge and band.
RING_EDGE = (0x1A, 0x10, 0x22)
RING_BAND = (255, 60, 210)


def draw_ring(img, cx, cy, r, width, colour):
    s = 4
    size = int(2 * (r + width) + 4)
    m = Image.new("L", (size * s, size * s), 0)
    c = size * s / 2
    ImageDraw.Draw(m).ellipse([c - r * s, c - r * s, c + r * s, c + r * s], outline=255, width=int(width * s))
    m = m.resize((size, size), Image.LANCZOS)
    layer = Image.new("L", img.size, 0)
    layer.paste(m, (int(cx - size / 2), int(cy - size / 2)))
    paste_colour(img, colour, layer)


def draw_magnifier(img, cx, cy, r, angle_deg, handle=70, k=1):
    """A magnifying glass; coordinates in pixels of the picture at scale 1, img drawn at scale k."""
    s = 4
    W, H = img.size
    m_rim = Image.new("L", (W * s, H * s), 0)
    m_dark = Image.new("L", (W * s, H * s), 0)
    m_handle = Image.new("L", (W * s, H * s), 0)
    m_glass = Image.new("L", (W * s, H * s), 0)
    a = math.radians(angle_deg)
    hx0, hy0 = cx + (r + 6) * math.cos(a), cy + (r + 6) * math.sin(a)
    hx1, hy1 = cx + (r + handle) * math.cos(a), cy + (r + handle) * math.sin(a)
    S = lambda *v: [x * s * k for x in v]  # noqa: E731
    dh = ImageDraw.Draw(m_handle)
    dh.line(S(hx0, hy0, hx1, hy1), fill=255, width=22 * s * k)
    dh.ellipse(S(hx1 - 11, hy1 - 11, hx1 + 11, hy1 + 11), fill=255)
    dd = ImageDraw.Draw(m_dark)
    dd.line(S(hx0, hy0, hx1, hy1), fill=255, width=28 * s * k)
    dd.ellipse(S(hx1 - 14, hy1 - 14, hx1 + 14, hy1 + 14), fill=255)
    dd.ellipse(S(cx - r - 13, cy - r - 13, cx + r + 13, cy + r + 13), fill=255)
    ImageDraw.Draw(m_rim).ellipse(S(cx - r - 10, cy - r - 10, cx + r + 10, cy + r + 10), fill=255)
    ImageDraw.Draw(m_glass).ellipse(S(cx - r, cy - r, cx + r, cy + r), fill=255)
    down = lambda m: m.resize((W, H), Image.LANCZOS)  # noqa: E731
    m_dark, m_handle, m_rim, m_glass = map(down, (m_dark, m_handle, m_rim, m_glass))
    soft_shadow(img, m_dark, (6 * k, 8 * k), 7 * k, 0.45)
    # magnified, tinted view through the glass
    box = (int((cx - r) * k), int((cy - r) * k), int((cx + r) * k), int((cy + r) * k))
    zoom = img.crop((int((cx - r / 1.5) * k), int((cy - r / 1.5) * k), int((cx + r / 1.5) * k),
                     int((cy + r / 1.5) * k)))
    zoom = zoom.resize((box[2] - box[0], box[3] - box[1]), Image.BICUBIC)
    zoomed = img.copy()
    zoomed.paste(zoom, box[:2])
    zoomed = Image.blend(zoomed, Image.new("RGB", img.size, (215, 238, 255)), 0.18)
    paste_colour(img, (58, 36, 30), m_dark)
    paste_colour(img, (150, 78, 40), m_handle)
    paste_colour(img, (240, 112, 24), m_rim)
    img.paste(zoomed, (0, 0), m_glass)
    # rim shading and glass highlight
    hl = Image.new("L", (W * s, H * s), 0)
    ImageDraw.Draw(hl).arc(S(cx - r + 8, cy - r + 8, cx + r - 8, cy + r - 8), 195, 255, fill=255, width=7 * s * k)
    paste_colour(img, (255, 255, 255), down(hl).point(lambda v: int(v * 0.85)))
    ring_hl = Image.new("L", (W * s, H * s), 0)
    ImageDraw.Draw(ring_hl).arc(S(cx - r - 7, cy - r - 7, cx + r + 7, cy + r + 7), 190, 280, fill=255,
                                width=3 * s * k)
    paste_colour(img, (255, 190, 120), down(ring_hl))


def draw_bubble(img, k=1):
    """The blank speech bubble for the "Go" label, with a red dotted outline; img is at scale k."""
    cx, cy, rx, ry = (v * k for v in layout.BUBBLE_CENTRE + layout.BUBBLE_RADII)
    tail = [(cx + 52 * k, cy + ry - 14 * k), (cx + 98 * k, cy + ry + 26 * k), (cx + 98 * k, cy + ry - 34 * k)]
    s = 4
    W, H = img.size
    m = Image.new("L", (W * s, H * s), 0)
    d = ImageDraw.Draw(m)
    d.ellipse([(cx - rx) * s, (cy - ry) * s, (cx + rx) * s, (cy + ry) * s], fill=255)
    d.polygon([(x * s, y * s) for x, y in tail], fill=255)
    m = m.resize((W, H), Image.LANCZOS)
    soft_shadow(img, m, (5 * k, 7 * k), 7 * k, 0.35)
    paste_colour(img, (255, 255, 255), m)

    # dotted outline: dots spaced evenly along the ellipse, skipping the tail's root
    dots = Image.new("L", (W * s, H * s), 0)
    dd = ImageDraw.Draw(dots)
    n = 800
    pts = [(cx + (rx + 6 * k) * math.cos(2 * math.pi * i / n), cy + (ry + 6 * k) * math.sin(2 * math.pi * i / n))
           for i in range(n)]
    acc, last = 0.0, None
    for i, p in enumerate(pts):
        if last is not None:
            acc += math.dist(p, last)
        last = p
        ang = 2 * math.pi * i / n
        on_tail = 0.35 < ang < 0.95
        if acc >= 13 * k and not on_tail:
            acc = 0.0
            dd.ellipse([(p[0] - 3 * k) * s, (p[1] - 3 * k) * s, (p[0] + 3 * k) * s, (p[1] + 3 * k) * s], fill=255)
    # along the tail's two outer edges
    for (ax, ay), (bx, by) in ((tail[0], tail[1]), (tail[1], tail[2])):
        length = math.dist((ax, ay), (bx, by))
        dots_on_edge = int(length // (13 * k))
        for j in range(1, dots_on_edge + 1):
            t = j / (dots_on_edge + 0.0001)
            px, py = ax + (bx - ax) * t, ay + (by - ay) * t
            # push the dots a little outwards from the bubble's centre
            vx, vy = px - cx, py - cy
            vl = math.hypot(vx, vy) or 1
            px, py = px + 6 * k * vx / vl, py + 6 * k * vy / vl
            dd.ellipse([(px - 3 * k) * s, (py - 3 * k) * s, (px + 3 * k) * s, (py + 3 * k) * s], fill=255)
    paste_colour(img, (226, 38, 38), dots.resize((W, H), Image.LANCZOS))

    # The label's box must decode to exact white; pure white 16 x 16 blocks
    # do, so the area is forced to white on whole MCUs.
    x0, y0, x1, y1 = (v * k for v in layout.TITLE_WHITE_MCUS)
    ImageDraw.Draw(img).rectangle([x0, y0, x1 - 1, y1 - 1], fill=(255, 255, 255))


def draw_mascot(img, cx, cy, r, k=1):
    """A round orange chick peeking up at the bubble; coordinates at scale 1, img at scale k."""
    s = 4
    W, H = img.size
    big = Image.new("RGBA", (W * s, H * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    S = lambda *v: [x * s * k for x in v]  # noqa: E731
    dark = (58, 36, 30, 255)
    # feet
    for fx in (-0.35, 0.35):
        d.ellipse(S(cx + fx * r - 16, cy + r - 12, cx + fx * r + 16, cy + r + 8), fill=dark)
        d.ellipse(S(cx + fx * r - 13, cy + r - 9, cx + fx * r + 13, cy + r + 5), fill=(240, 112, 24, 255))
    # body
    d.ellipse(S(cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4), fill=dark)
    d.ellipse(S(cx - r, cy - r, cx + r, cy + r), fill=(255, 184, 64, 255))
    d.ellipse(S(cx - r * 0.75, cy - r * 0.85, cx + r * 0.35, cy - r * 0.05), fill=(255, 208, 112, 255))
    # tuft
    d.polygon([tuple(S(cx - 8, cy - r + 2)), tuple(S(cx - 2, cy - r - 24)), tuple(S(cx + 6, cy - r + 2))], fill=dark)
    d.polygon([tuple(S(cx - 5, cy - r + 2)), tuple(S(cx - 2, cy - r - 18)), tuple(S(cx + 3, cy - r + 2))],
              fill=(255, 184, 64, 255))
    # eyes looking up and to the left, at the bubble
    for ex in (-0.36, 0.30):
        x, y = cx + ex * r, cy - 0.18 * r
        d.ellipse(S(x - 17, y - 20, x + 17, y + 20), fill=dark)
        d.ellipse(S(x - 14, y - 17, x + 14, y + 17), fill=(255, 255, 255, 255))
        d.ellipse(S(x - 11, y - 15, x + 3, y + 1), fill=(40, 28, 24, 255))
        d.ellipse(S(x - 8, y - 12, x - 3, y - 7), fill=(255, 255, 255, 255))
    # cheeks and beak
    for ex in (-0.62, 0.58):
        d.ellipse(S(cx + ex * r - 13, cy + 0.22 * r - 7, cx + ex * r + 13, cy + 0.22 * r + 7), fill=(255, 120, 120, 200))
    d.polygon([tuple(S(cx - 13, cy + 0.18 * r)), tuple(S(cx + 11, cy + 0.18 * r)), tuple(S(cx - 1, cy + 0.18 * r + 16))],
              fill=(240, 96, 24, 255), outline=dark, width=k)
    # a wing waving
    d.ellipse(S(cx + r - 18, cy + 0.05 * r - 10, cx + r + 16, cy + 0.05 * r + 26), fill=dark)
    d.ellipse(S(cx + r - 15, cy + 0.05 * r - 7, cx + r + 13, cy + 0.05 * r + 23), fill=(255, 170, 50, 255))
    small = big.convert("RGBa").resize((W, H), Image.LANCZOS).convert("RGBA")
    soft_shadow(img, small.getchannel("A"), (4 * k, 6 * k), 5 * k, 0.35)
    img.paste(small.convert("RGB"), (0, 0), small.getchannel("A"))


def draw_sparkles(img, rng, count, area, colours, avoid, k=1):
    """Four-point sparkles placed in area at scale 1, clear of avoid; img is at scale k."""
    d = ImageDraw.Draw(img)
    placed = 0
    while placed < count:
        x = rng.uniform(area[0], area[2])
        y = rng.uniform(area[1], area[3])
        if any(a[0] - 12 <= x <= a[2] + 12 and a[1] - 12 <= y <= a[3] + 12 for a in avoid):
            continue
        r = rng.uniform(4, 9)
        c = rng.choice(colours)
        d.polygon(star_points(x * k, y * k, r * k, r * 0.38 * k, n=4, rot=rng.uniform(-20, 20)), fill=c)
        placed += 1


def bokeh(img, rng, count, colours, k=1):
    layer = Image.new("RGB", img.size, (0, 0, 0))
    mask = Image.new("L", img.size, 0)
    dl, dm = ImageDraw.Draw(layer), ImageDraw.Draw(mask)
    for _ in range(count):
        x, y = rng.uniform(0, img.size[0] // k) * k, rng.uniform(0, img.size[1] // k) * k
        r = rng.uniform(18, 70) * k
        c = rng.choice(colours)
        a = int(rng.uniform(40, 95))
        dl.ellipse([x - r, y - r, x + r, y + r], fill=c)
        dm.ellipse([x - r, y - r, x + r, y + r], fill=a)
    mask = mask.filter(ImageFilter.GaussianBlur(6 * k))
    img.paste(layer.filter(ImageFilter.GaussianBlur(6 * k)), (0, 0), mask)


def make_title(assets, work, k=1):
    """The title picture at scale k (1 or 2): the same drawing, k times the pixels."""
    W1, H1 = layout.TITLE_SIZE
    W, H = W1 * k, H1 * k
    rng = random.Random(20240601)
    img = vertical_gradient((W, H), [(0.0, hex_rgb("#fff4d8")), (0.55, hex_rgb("#ffe0e6")), (1.0, hex_rgb("#f6c8e4"))])
    bokeh(img, rng, 26, [hex_rgb("#ffffff"), hex_rgb("#ffd1a8"), hex_rgb("#ffc2dc"), hex_rgb("#cfe8ff")], k)

    # soft rays behind the heading
    rays = Image.new("L", (W, H), 0)
    dr = ImageDraw.Draw(rays)
    ox, oy = (W1 // 2 - 4) * k, 120 * k
    reach = 900 * k
    for i in range(18):
        a0 = math.radians(i * 20)
        a1 = math.radians(i * 20 + 9)
        dr.polygon([(ox, oy), (ox + reach * math.cos(a0), oy + reach * math.sin(a0)),
                    (ox + reach * math.cos(a1), oy + reach * math.sin(a1))], fill=46)
    rays = ImageChops.multiply(rays, radial_falloff((W, H), (ox, oy), 430 * k))
    paste_colour(img, (255, 255, 255), rays)

    card_boxes = []
    for box, angle, variant in (((36, 268, 196, 418), 5, 0), ((214, 300, 374, 450), -4, 1)):
        ox_, oy_, (bw, bh) = draw_scene_card(img, tuple(v * k for v in box), angle, variant, k)
        card_boxes.append((ox_ / k, oy_ / k, (ox_ + bw) / k, (oy_ + bh) / k))
    # rings marking the differences already found on the left card, drawn
    # like the game's marker: a magenta band between two dark edges
    for cx, cy in ((155, 312), (101, 338)):
        draw_ring(img, cx * k, cy * k, 15 * k, 4.4 * k, RING_EDGE)
        draw_ring(img, cx * k, cy * k, 13.9 * k, 2.2 * k, RING_BAND)
    draw_magnifier(img, 318, 372, 44, 50, k=k)

    draw_bubble(img, k)
    draw_mascot(img, 700, 486, 38, k)

    sparkle_area = (10, 200, W1 - 18, H1 - 10)
    avoid = card_boxes + [(402, 240, 790, 550), (260, 300, 420, 520)]
    draw_sparkles(img, rng, 22, sparkle_area, [hex_rgb("#ffffff"), hex_rgb("#ffcf40"), hex_rgb("#ff8fb8")], avoid, k)

    # heading
    f1 = kai(assets, 70 * k)
    f2 = kai(assets, 60 * k)
    centre = (W1 - 8) // 2 * k
    fancy_text(img, (centre - 10 * k, 104 * k), texts.TITLE_HEADING[0], f1, hex_rgb("#fff04d"), hex_rgb("#ffa41a"),
               hex_rgb("#a8321c"), 3 * k, halo=(255, 255, 255), halo_width=4 * k, anchor="ms", fatten=k, k=k)
    fancy_text(img, (centre, 188 * k), texts.TITLE_HEADING[1], f2, hex_rgb("#ffe640"), hex_rgb("#ff9418"),
               hex_rgb("#a8321c"), 3 * k, halo=(255, 255, 255), halo_width=4 * k, anchor="ms", fatten=k, k=k)

    # partner site in the top-right corner, clear of the 8 columns cut off
    badge(img, assets, ((W1 - 8 - 12) * k, 12 * k), texts.PARTNER[0], texts.PARTNER[1], k)

    draw_sparkles(img, rng, 10, (10, 10, 200, 200), [hex_rgb("#ffffff"), hex_rgb("#ffcf40")], [], k)

    out = os.path.join(assets, rendition_name("title.jpg", k))
    write_jpeg(img, out, work, "2x2", 90)
    return img


def rendition_name(name, k):
    """title.jpg at scale 1, title@2x.jpg at scale 2."""
    if k == 1:
        return name
    stem, ext = os.path.splitext(name)
    return "%s@%dx%s" % (stem, k, ext)


def badge(img, assets, top_right, name, url, k=1):
    fn = display(assets, 20 * k)
    fu = display(assets, 13 * k)
    d = ImageDraw.Draw(img)
    nw = d.textlength(name, font=fn)
    uw = d.textlength(url, font=fu)
    w = int(max(nw + 30 * k, uw) + 20 * k)
    x1, y0 = top_right
    x0 = x1 - w
    box = [x0, y0, x1, y0 + 50 * k]
    m = Image.new("L", img.size, 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=12 * k, fill=255)
    soft_shadow(img, m, (2 * k, 3 * k), 3 * k, 0.3)
    d.rounded_rectangle(box, radius=12 * k, fill=(255, 255, 255), outline=hex_rgb("#f08a3c"), width=2 * k)
    # a tiny pink leaf as the site's mark
    lx, ly = x0 + 20 * k, y0 + 17 * k
    d.ellipse([lx - 9 * k, ly - 9 * k, lx + 9 * k, ly + 9 * k], fill=hex_rgb("#ff6f9f"))
    d.ellipse([lx - 3 * k, ly - 7 * k, lx + 7 * k, ly + 3 * k], fill=hex_rgb("#ffd1e0"))
    d.text((x0 + 34 * k, y0 + 6 * k), name, font=fn, fill=hex_rgb("#c2185b"))
    d.text(((x0 + x1) / 2, y0 + 42 * k), url, font=fu, fill=hex_rgb("#6b3a2a"), anchor="ms")


def radial_falloff(size, centre, radius):
    W, H = size
    m = Image.new("L", (W // 4, H // 4), 0)
    px = m.load()
    for y in range(H // 4):
        for x in range(W // 4):
            dd = math.hypot(x * 4 - centre[0], y * 4 - centre[1]) / radius
            px[x, y] = int(255 * max(0.0, 1.0 - dd) ** 1.2)
    return m.resize(size, Image.BILINEAR)


# --------------------------------------------------------------------------
# Splash picture


def make_splash(assets, work, k=1):
    """The splash picture at scale k (1 or 2): the same drawing, k times the pixels."""
    W1, H1 = layout.SPLASH_SIZE
    W, H = W1 * k, H1 * k
    rng = random.Random(20240602)
    img = vertical_gradient((W, H), [(0.0, hex_rgb("#ffb347")), (0.5, hex_rgb("#ff8a3d")), (1.0, hex_rgb("#ff5e62"))])

    # sunburst behind the name
    cx, cy = W1 // 2 * k, 200 * k
    reach = 900 * k
    rays = Image.new("L", (W, H), 0)
    dr = ImageDraw.Draw(rays)
    for i in range(24):
        a0 = math.radians(i * 15)
        a1 = math.radians(i * 15 + 7.5)
        dr.polygon([(cx, cy), (cx + reach * math.cos(a0), cy + reach * math.sin(a0)),
                    (cx + reach * math.cos(a1), cy + reach * math.sin(a1))], fill=70)
    paste_colour(img, (255, 236, 150), rays)
    glow = radial_falloff((W, H), (cx, cy), 300 * k)
    paste_colour(img, (255, 246, 200), glow.point(lambda v: int(v * 0.85)))

    # confetti: little orange rings and stars
    avoid = [(0, 0, W1, 76), (0, 396, W1, H1), (60, 110, 580, 330)]
    for _ in range(16):
        x, y = rng.uniform(20, W1 - 20), rng.uniform(90, 390)
        if any(a[0] - 20 <= x <= a[2] + 20 and a[1] - 20 <= y <= a[3] + 20 for a in avoid):
            continue
        r = rng.uniform(8, 14)
        draw_ring(img, x * k, y * k, r * k, 2.6 * k, rng.choice([(236, 104, 28), (255, 255, 255), (200, 40, 90)]))
    draw_sparkles(img, rng, 26, (12, 84, W1 - 12, 392), [hex_rgb("#ffffff"), hex_rgb("#fff27a"), hex_rgb("#ff4f81")],
                  [(70, 112, 570, 330)], k)

    # the name, one colour per letter, bouncing slightly
    f = display(assets, 132 * k)
    colours = ["#ff3d6e", "#ffb000", "#23b5e8", "#38c172", "#9b5de5", "#ff7a1a"]
    d = ImageDraw.Draw(img)
    name = texts.GAME_NAME
    widths = [d.textlength(ch, font=f) for ch in name]
    total = sum(widths) + 6 * k * (len(name) - 1)
    x = (W - total) / 2
    letters = []
    for i, ch in enumerate(name):
        y = (250 + (-10 if i % 2 == 0 else 6)) * k
        letters.append((x, y, ch, colours[i % len(colours)]))
        x += widths[i] + 6 * k
    all_mask = Image.new("L", (W, H), 0)
    for x, y, ch, _ in letters:
        all_mask = ImageChops.lighter(all_mask, text_mask((W, H), (x, y), ch, f, 16 * k, "ls"))
    soft_shadow(img, all_mask, (6 * k, 9 * k), 6 * k, 0.5)
    paste_colour(img, (255, 255, 255), all_mask)
    for x, y, ch, _ in letters:
        paste_colour(img, (70, 30, 40), text_mask((W, H), (x, y), ch, f, 9 * k, "ls"))
    for x, y, ch, c in letters:
        c = hex_rgb(c)
        fancy_text(img, (x, y), ch, f, lerp(c, (255, 255, 255), 0.35), c, (70, 30, 40), 0, shadow=False,
                   anchor="ls", k=k)
        # a shine on each letter
        shine = text_mask((W, H), (x, y), ch, f, 0, "ls")
        band = Image.new("L", (W, H), 0)
        ImageDraw.Draw(band).rectangle([0, y - 92 * k, W, y - 66 * k], fill=90)
        paste_colour(img, (255, 255, 255), ImageChops.multiply(shine, band))

    # magnifier in the corner above the last letters
    draw_magnifier(img, 556, 126, 26, 40, handle=44, k=k)

    # tagline on a ribbon
    ft = kai(assets, 36 * k)
    tw = d.textlength(texts.SPLASH_TAGLINE, font=ft)
    rx0, rx1, ry0, ry1 = W / 2 - tw / 2 - 30 * k, W / 2 + tw / 2 + 30 * k, 300 * k, 352 * k
    tip = 18 * k
    rib = Image.new("L", (W, H), 0)
    ImageDraw.Draw(rib).polygon([(rx0 - tip, ry0), (rx1 + tip, ry0), (rx1, (ry0 + ry1) / 2), (rx1 + tip, ry1),
                                 (rx0 - tip, ry1), (rx0, (ry0 + ry1) / 2)], fill=255)
    soft_shadow(img, rib, (3 * k, 5 * k), 4 * k, 0.4)
    paste_colour(img, (255, 255, 255), rib)
    ImageDraw.Draw(img).rounded_rectangle([rx0 - 4 * k, ry0 + 5 * k, rx1 + 4 * k, ry1 - 5 * k], radius=6 * k,
                                          outline=hex_rgb("#f08a3c"), width=2 * k)
    d = ImageDraw.Draw(img)
    d.text((W / 2, (ry0 + ry1) / 2 + k), texts.SPLASH_TAGLINE, font=ft, fill=hex_rgb("#b8321a"), anchor="mm")

    # top band: the partner site
    band_colour = hex_rgb("#4a1f3d")
    d.rectangle([0, 0, W, 70 * k], fill=band_colour)
    d.rectangle([0, 70 * k, W, 74 * k], fill=hex_rgb("#ffd23f"))
    fn = display(assets, 30 * k)
    fu = display(assets, 22 * k)
    lx, ly = 44 * k, 36 * k
    d.ellipse([lx - 20 * k, ly - 20 * k, lx + 20 * k, ly + 20 * k], fill=hex_rgb("#ff6f9f"))
    d.ellipse([lx - 7 * k, ly - 15 * k, lx + 13 * k, ly + 5 * k], fill=hex_rgb("#ffd1e0"))
    d.text((74 * k, ly), texts.PARTNER[0], font=fn, fill=(255, 255, 255), anchor="lm")
    d.text((W - 22 * k, ly + k), texts.PARTNER[1], font=fu, fill=hex_rgb("#ffd23f"), anchor="rm")

    # bottom band: the maker
    d.rectangle([0, H - 74 * k, W, H - 70 * k], fill=hex_rgb("#ffd23f"))
    d.rectangle([0, H - 70 * k, W, H], fill=band_colour)
    ly = H - 35 * k
    d.rounded_rectangle([lx - 20 * k, ly - 20 * k, lx + 20 * k, ly + 20 * k], radius=9 * k, fill=hex_rgb("#23b5e8"))
    d.polygon(star_points(lx, ly, 14 * k, 6 * k), fill=(255, 255, 255))
    d.text((74 * k, ly), texts.MAKER[0], font=fn, fill=(255, 255, 255), anchor="lm")
    d.text((W - 22 * k, ly + k), texts.MAKER[1], font=fu, fill=hex_rgb("#ffd23f"), anchor="rm")

    out = os.path.join(assets, rendition_name("splash.jpg", k))
    write_jpeg(img, out, work, "1x1", 92)
    return img


# --------------------------------------------------------------------------
# Previews for a human eye


def make_previews(assets, preview):
    os.makedirs(preview, exist_ok=True)
    title = Image.open(os.path.join(assets, "title.jpg")).convert("RGB")
    title.save(os.path.join(preview, "title.png"))
    # as the title window shows it: 8 columns cut off, "Go" in the bubble
    shown = Image.new("RGB", (792, 551), (255, 255, 255))
    shown.paste(title.crop((0, 0, 792, 550)), (0, 0))
    d = ImageDraw.Draw(shown)
    go = display(assets, 37)
    bx, by = layout.GO_BOX_ORIGIN
    gw, gh = layout.go_box_size(os.path.join(assets, "fonts", layout.DISPLAY_FILE))
    d.rectangle([bx, by, bx + gw - 1, by + gh - 1], fill=(255, 255, 255))
    d.text((bx, by), texts.GO_TEXT, font=go, fill=(255, 0, 0))
    shown.save(os.path.join(preview, "title-window.png"))

    splash = Image.open(os.path.join(assets, "splash.jpg")).convert("RGB")
    splash.save(os.path.join(preview, "splash.png"))
    splash.resize((632, 453), Image.NEAREST).save(os.path.join(preview, "splash-632x453.png"))

    # the marker, 8x, over a piece of the title picture
    gif = Image.open(os.path.join(assets, "marker.gif"))
    ring = gif.convert("RGBA")
    for name, crop in (("marker-on-title.png", (90, 290, 130, 330)), ("marker-on-card.png", (300, 340, 340, 380))):
        bg = title.crop(crop).convert("RGBA")
        bg.alpha_composite(ring)
        bg.resize((320, 320), Image.NEAREST).save(os.path.join(preview, name))

    # and over a scene picture, when the scenes have been made
    scene_path = os.path.join(assets, "scenes", "level1-click.jpg")
    if os.path.exists(scene_path):
        scene = Image.open(scene_path).convert("RGBA")
        for x, y in ((40, 60), (150, 150), (260, 240), (80, 280)):
            scene.alpha_composite(ring, (x, y))
        scene.resize((scene.size[0] * 2, scene.size[1] * 2), Image.NEAREST).save(
            os.path.join(preview, "marker-on-scene.png"))

    ico = Image.open(os.path.join(assets, "kivora.ico"))
    sheet = Image.new("RGBA", (560, 300), (236, 236, 236, 255))
    dark = Image.new("RGBA", (256, 256), (40, 44, 52, 255))
    icon32 = ico.convert("RGBA")
    dark.alpha_composite(icon32.resize((256, 256), Image.NEAREST))
    sheet.alpha_composite(icon32.resize((256, 256), Image.NEAREST), (10, 10))
    sheet.alpha_composite(dark, (290, 10))
    sheet.save(os.path.join(preview, "icon-32-enlarged.png"))
    big = Image.new("RGBA", (256 + 128 + 64 + 32 + 50, 270), (255, 255, 255, 255))
    x = 10
    for size in sorted(layout.ICON_PNG_SIZES, reverse=True):
        big.alpha_composite(Image.open(os.path.join(assets, "icons", "kivora-%d.png" % size)), (x, 10))
        x += size + 10
    big.save(os.path.join(preview, "icons.png"))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", required=True)
    ap.add_argument("--sources", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--icons-only", action="store_true", help="redraw the icon and its renditions only")
    args = ap.parse_args()
    assets = os.path.join(args.root, "assets")
    if args.icons_only:
        make_icon(assets)
        return
    preview = os.path.join(args.root, "build", "art-preview")
    make_fonts(args.sources, assets)
    make_icon(assets)
    for k in (1, 2):
        make_title(assets, args.work, k)
        make_splash(assets, args.work, k)
    make_previews(assets, preview)


if __name__ == "__main__":
    main()
