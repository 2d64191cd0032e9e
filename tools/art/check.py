# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Verifies the non-scene assets under assets/.

Reads the files' own bytes rather than trusting the generator: JPEG frame
and restart markers, the GIF block structure, the icon's headers, the white
area behind the title window's "Go" label, and the fonts' character coverage.
Exits non-zero when anything is off.
"""

import argparse
import os
import struct
import sys

from fontTools.ttLib import TTFont
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout  # noqa: E402
import texts  # noqa: E402


class Failed(Exception):
    pass


def expect(cond, message):
    if not cond:
        raise Failed(message)


# --------------------------------------------------------------------------
# JPEG


def jpeg_segments(data):
    """Marker segments up to the scan, and the entropy-coded data after it."""
    expect(data[:2] == b"\xff\xd8", "no SOI marker")
    pos = 2
    segments = []
    while True:
        expect(data[pos] == 0xFF, "marker expected at byte %d" % pos)
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        body = data[pos + 4:pos + 2 + length]
        segments.append((marker, body))
        pos += 2 + length
        if marker == 0xDA:
            return segments, data[pos:]


def check_jpeg(path, size, sampling):
    with open(path, "rb") as f:
        data = f.read()
    segments, scan = jpeg_segments(data)
    markers = [m for m, _ in segments]
    expect(markers[0] == 0xE0 and segments[0][1][:5] == b"JFIF\0", "first segment is not JFIF APP0")
    version = tuple(segments[0][1][5:7])
    expect(version == (1, 2), "JFIF version %d.%02d, want 1.02" % version)
    frames = [m for m in markers if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC)]
    expect(frames == [0xC0], "want one baseline frame (SOF0), got %s" % [hex(m) for m in frames])
    expect(markers.count(0xDA) == 1, "want one scan")

    sof = dict(segments)[0xC0]
    precision, height, width, ncomp = struct.unpack(">BHHB", sof[:6])
    expect((width, height) == size, "size %dx%d, want %dx%d" % (width, height, *size))
    expect(precision == 8 and ncomp == 3, "want 8-bit samples and 3 components")
    comps = [struct.unpack(">BBB", sof[6 + 3 * i:9 + 3 * i]) for i in range(3)]
    got = [(cid, hv >> 4, hv & 15, tq) for cid, hv, tq in comps]
    want = [(1, sampling[0], sampling[0], 0), (2, 1, 1, 1), (3, 1, 1, 1)]
    expect(got == want, "components (id, h, v, table) %s, want %s" % (got, want))

    mcu = 8 * sampling[0]
    mcus_across = -(-width // mcu)
    mcu_rows = -(-height // mcu)
    expect(0xDD in markers, "no restart interval (DRI)")
    interval = struct.unpack(">H", dict(segments)[0xDD][:2])[0]
    expect(interval == mcus_across, "restart interval %d, want %d (one MCU row)" % (interval, mcus_across))
    # RSTn markers in the scan: one between every two MCU rows.
    rst = sum(1 for i in range(len(scan) - 1) if scan[i] == 0xFF and 0xD0 <= scan[i + 1] <= 0xD7)
    expect(rst == mcu_rows - 1, "%d restart markers, want %d" % (rst, mcu_rows - 1))
    expect(data[-2:] == b"\xff\xd9", "no EOI marker at the end")
    return "JFIF 1.02, %dx%d, sampling %dx%d, restart every %d MCUs (%d markers)" % (
        width, height, sampling[0], sampling[0], interval, rst)


def check_title_white(root, k=1):
    """The area behind the "Go" label decodes to pure white, in the picture at scale k."""
    path = os.path.join(root, "assets", "title.jpg" if k == 1 else "title@%dx.jpg" % k)
    img = Image.open(path).convert("RGB")
    x0, y0, x1, y1 = (v * k for v in layout.TITLE_WHITE_CHECKED)
    bad = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if img.getpixel((x, y)) != (255, 255, 255)]
    expect(not bad, "%d pixels of the white area are not pure white, first %s" % (len(bad), bad[:3]))

    gw, gh = layout.go_box_size(os.path.join(root, "assets", "fonts", layout.DISPLAY_FILE))
    bx, by = layout.GO_BOX_ORIGIN
    m = layout.GO_MARGIN
    need = (bx - m, by - m, bx + gw + m, by + gh + m)
    x0, y0, x1, y1 = layout.TITLE_WHITE_CHECKED
    expect(need[0] >= x0 and need[1] >= y0 and need[2] <= x1 and need[3] <= y1,
           "Go box %dx%d with margin %s does not fit the white area %s" % (gw, gh, need, layout.TITLE_WHITE_CHECKED))
    return "columns %d..%d, rows %d..%d decode to pure white; Go box %dx%d at %s" % (
        x0 * k, x1 * k - 1, y0 * k, y1 * k - 1, gw, gh, layout.GO_BOX_ORIGIN)


# --------------------------------------------------------------------------
# GIF


def check_marker(root, scale=1):
    """The marker GIF, 40 x 40, or 80 x 80 for its @2x rendition."""
    n = 40 * scale
    path = os.path.join(root, "assets", "marker.gif" if scale == 1 else "marker@%dx.gif" % scale)
    with open(path, "rb") as f:
        data = f.read()
    expect(data[:6] == b"GIF89a", "not GIF89a")
    w, h, packed, bg, aspect = struct.unpack("<HHBBB", data[6:13])
    expect((w, h) == (n, n), "screen %dx%d" % (w, h))
    expect(packed >> 7 == 1, "no global colour table")
    expect((packed >> 4 & 7) + 1 == 8, "colour resolution is not 8 bits")
    expect(packed >> 3 & 1 == 0, "colour table marked sorted")
    expect(2 ** ((packed & 7) + 1) == 256, "colour table not 256 entries")
    expect(bg == 0 and aspect == 0, "background %d, aspect %d" % (bg, aspect))
    table = [tuple(data[13 + 3 * i:16 + 3 * i]) for i in range(256)]
    pos = 13 + 768

    expect(table[0] == (0, 0, 0) and table[1] == (255, 255, 255), "entries 0 and 1 must be black and white")
    # Shades from the dark edge colour to the bright magenta band colour.
    expect(table[2] == (0x1A, 0x10, 0x22) and table[134] == (0xFF, 0x3C, 0xD2), "ring shades have wrong ends")
    for a, b in zip(table[2:134], table[3:135]):
        expect(all(x <= y for x, y in zip(a, b)), "ring shades do not run from dark to bright")
    expect(table[135] == (255, 255, 255), "transparent entry is not white")
    expect(all(c == (0, 0, 0) for c in table[136:]), "entries 136..255 are not black")

    blocks = []
    while True:
        kind = data[pos]
        if kind == 0x3B:
            expect(pos == len(data) - 1, "bytes after the trailer")
            break
        if kind == 0x21:
            label = data[pos + 1]
            pos += 2
            subs = []
            while data[pos]:
                subs.append(data[pos + 1:pos + 1 + data[pos]])
                pos += 1 + data[pos]
            pos += 1
            blocks.append(("ext", label, subs))
        elif kind == 0x2C:
            x, y, iw, ih, ipacked = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
            min_code = data[pos + 10]
            pos += 11
            while data[pos]:
                pos += 1 + data[pos]
            pos += 1
            blocks.append(("image", (x, y, iw, ih, ipacked), min_code))
        else:
            raise Failed("unknown block 0x%02x at byte %d" % (kind, pos))
    expect([b[0] for b in blocks] == ["ext", "image"], "want exactly one extension then one image, got %s"
           % [(b[0], hex(b[1]) if b[0] == "ext" else "") for b in blocks])
    _, label, subs = blocks[0]
    expect(label == 0xF9 and len(subs) == 1 and len(subs[0]) == 4, "first block is not a graphic control extension")
    gpacked, delay, transparent = struct.unpack("<BHB", subs[0])
    expect(gpacked >> 2 & 7 == 0, "disposal method is not 0")
    expect(gpacked >> 1 & 1 == 0, "user input flag set")
    expect(gpacked & 1 == 1, "transparent colour flag off")
    expect(delay == 0 and transparent == 135, "delay %d, transparent index %d" % (delay, transparent))
    _, (x, y, iw, ih, ipacked), min_code = blocks[1]
    expect((x, y, iw, ih) == (0, 0, n, n), "image placed at %s" % ((x, y, iw, ih),))
    expect(ipacked & 0x80 == 0 and ipacked & 0x40 == 0, "local colour table or interlacing present")
    expect(min_code == 8, "LZW minimum code size %d" % min_code)

    img = Image.open(path)
    px = list(img.getdata())
    expect(set(px) <= set(range(2, 136)), "pixels outside indices 2..135: %s" % sorted(set(px) - set(range(2, 136))))
    opaque = lambda x, y: px[y * n + x] != 135  # noqa: E731
    h, e = n // 2, n - 1
    # The ring touches all four edges in the middle of each side ...
    for x, y in ((0, h - 1), (0, h), (e, h - 1), (e, h), (h - 1, 0), (h, 0), (h - 1, e), (h, e)):
        expect(opaque(x, y), "ring does not reach the edge at (%d, %d)" % (x, y))
    # ... leaves the corners and the middle clear ...
    for x, y in ((0, 0), (e, 0), (0, e), (e, e), (h, h), (5 * scale, 5 * scale)):
        expect(not opaque(x, y), "pixel (%d, %d) should be transparent" % (x, y))
    # ... is 4 to 5 pixels thick (8 to 10 at 2x) along both axes through the
    # centre, dark at both ends of each run and bright in its middle.
    for line in ([(x, h - 1) for x in range(n)], [(h - 1, y) for y in range(n)]):
        runs, run = [], 0
        for p in line:
            if opaque(*p):
                run += 1
            elif run:
                runs.append(run)
                run = 0
        if run:
            runs.append(run)
        expect(len(runs) == 2 and all(4 * scale <= r <= 5 * scale for r in runs),
               "ring thickness through the centre: %s" % runs)
        shades = [px[y * n + x] for x, y in line if opaque(x, y)]
        expect(shades[0] < 40 and shades[-1] < 40 and max(shades) > 120, "ring is not dark-bright-dark: %s" % shades)
    clear = sum(1 for v in px if v == 135)
    return "GIF89a %dx%d, 256 colours, GCE transparent 135, LZW 8, %d of %d pixels transparent" % (n, n, clear, n * n)


# --------------------------------------------------------------------------
# Icon


def check_icon(root):
    path = os.path.join(root, "assets", "kivora.ico")
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    expect((reserved, kind, count) == (0, 1, 1), "icon header %s" % ((reserved, kind, count),))
    w, h, colours, res, planes, bits, size, offset = struct.unpack("<BBBBHHII", data[6:22])
    expect((w, h, colours, res, planes, bits) == (32, 32, 0, 0, 0, 0),
           "directory entry %s" % ((w, h, colours, res, planes, bits),))
    expect(offset == 22 and size == len(data) - 22, "image size %d at %d, file %d" % (size, offset, len(data)))
    image = data[22:]
    (hdr, bw, bh, bplanes, bpp, compression, isize, _, _, used, _) = struct.unpack("<IiiHHIIiiII", image[:40])
    expect((hdr, bw, bh, bplanes, bpp, compression) == (40, 32, 64, 1, 8, 0),
           "bitmap header %s" % ((hdr, bw, bh, bplanes, bpp, compression),))
    expect(used == 256 and isize == 1024 + 128, "palette %d entries, image size %d" % (used, isize))
    expect(len(image) == 40 + 1024 + 1024 + 128, "image is %d bytes, want 2216" % len(image))
    palette = [tuple(image[40 + 4 * i:44 + 4 * i]) for i in range(256)]
    pixels = image[40 + 1024:40 + 2048]
    mask = image[40 + 2048:]
    transparent = 0
    for row in range(32):
        for x in range(32):
            bit = mask[row * 4 + x // 8] >> (7 - x % 8) & 1
            if bit:
                transparent += 1
                b, g, r, _ = palette[pixels[row * 32 + x]]
                expect((r, g, b) == (0, 0, 0), "masked pixel with colour: it would tint the background")
    expect(0 < transparent < 1024, "mask leaves %d of 1024 pixels transparent" % transparent)
    # bottom-up rows: the top-left corner is in the last row of the mask
    expect(mask[31 * 4] >> 7 & 1, "top-left corner is not transparent")
    used = len({pixels[i] for i in range(1024)})

    for s in layout.ICON_PNG_SIZES:
        png = Image.open(os.path.join(root, "assets", "icons", "kivora-%d.png" % s))
        expect(png.size == (s, s) and png.mode == "RGBA", "kivora-%d.png is %s %s" % (s, png.size, png.mode))
    return "one 32x32 8-bit image with mask, %d bytes; %d colours used, %d transparent pixels; PNGs %s" % (
        len(image), used, transparent, ", ".join(map(str, layout.ICON_PNG_SIZES)))


# --------------------------------------------------------------------------
# Fonts


def family(font):
    names = font["name"]
    rec = names.getName(16, 3, 1, 0x409) or names.getName(1, 3, 1, 0x409)
    return rec.toUnicode()


def check_fonts(root):
    fonts = os.path.join(root, "assets", "fonts")
    out = []
    for file, licence, fam, chars in (
            (layout.KAI_FILE, layout.KAI_LICENCE_FILE, layout.KAI_FAMILY, texts.kai_characters()),
            (layout.DISPLAY_FILE, layout.DISPLAY_LICENCE_FILE, layout.DISPLAY_FAMILY, texts.display_characters())):
        font = TTFont(os.path.join(fonts, file))
        cmap = font.getBestCmap()
        missing = [c for c in chars if ord(c) not in cmap]
        expect(not missing, "%s lacks %s" % (file, "".join(missing)))
        expect(family(font) == fam, "%s reports family %r, want %r" % (file, family(font), fam))
        expect(os.path.getsize(os.path.join(fonts, licence)) > 0, "licence %s missing" % licence)
        out.append("%s (%s): %d characters" % (file, fam, len(chars)))
    game = set("".join(texts.GAME_TEXTS))
    kai_cmap = TTFont(os.path.join(fonts, layout.KAI_FILE)).getBestCmap()
    expect(all(ord(c) in kai_cmap for c in game), "Kai subset misses a game text character")
    return "; ".join(out)


def double(size):
    return (size[0] * 2, size[1] * 2)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = ap.parse_args()
    root = os.path.abspath(args.root)
    assets = os.path.join(root, "assets")
    checks = [
        ("title.jpg", lambda: check_jpeg(os.path.join(assets, "title.jpg"), layout.TITLE_SIZE, (2, 2))),
        ("title.jpg white area", lambda: check_title_white(root)),
        ("title@2x.jpg", lambda: check_jpeg(os.path.join(assets, "title@2x.jpg"), double(layout.TITLE_SIZE), (2, 2))),
        ("title@2x.jpg white area", lambda: check_title_white(root, 2)),
        ("splash.jpg", lambda: check_jpeg(os.path.join(assets, "splash.jpg"), layout.SPLASH_SIZE, (1, 1))),
        ("splash@2x.jpg", lambda: check_jpeg(os.path.join(assets, "splash@2x.jpg"), double(layout.SPLASH_SIZE),
                                             (1, 1))),
        ("marker.gif", lambda: check_marker(root)),
        ("marker@2x.gif", lambda: check_marker(root, 2)),
        ("kivora.ico", lambda: check_icon(root)),
        ("fonts", lambda: check_fonts(root)),
    ]
    failed = 0
    for name, fn in checks:
        try:
            print("ok    %-24s %s" % (name, fn()))
        except (Failed, OSError, KeyError, struct.error) as e:
            failed += 1
            print("FAIL  %-24s %s" % (name, e))
    print("assets: %d passed, %d failed" % (len(checks) - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
