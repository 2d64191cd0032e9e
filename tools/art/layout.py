# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Sizes, file names and places shared by the generator and the checker."""

import math

KAI_FILE = "UKaiTW-Kivora.ttf"
KAI_LICENCE_FILE = "ARPHICPL.TXT"
DISPLAY_FILE = "ComicNeue-Bold-Kivora.otf"
DISPLAY_LICENCE_FILE = "ComicNeue-LICENSE.txt"
# Family names as fontconfig and Qt report them for the two files: names of
# their own, which no installed face shares.
KAI_FAMILY = "Kivora Kai"
KAI_POSTSCRIPT = "KivoraKai"
DISPLAY_FAMILY = "Kivora Display"
DISPLAY_POSTSCRIPT = "KivoraDisplay-Bold"

TITLE_SIZE = (800, 550)
SPLASH_SIZE = (640, 480)
ICON_PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The title window's "Go" label: its box starts at this picture pixel
# (client position (512, 320) less the 3-pixel strip above the picture),
# drawn in the display face at 37 pixels.
GO_BOX_ORIGIN = (512, 317)
GO_PIXEL_SIZE = 37
GO_MARGIN = 12

# Picture area that must decode to exact white (end exclusive), and the
# whole 16 x 16 MCUs around it that are painted pure white before coding.
# Chroma upsampling blends a pixel or two across MCU edges, so the painted
# area reaches at least 6 pixels past the checked one on every side.
TITLE_WHITE_CHECKED = (470, 300, 641, 391)
TITLE_WHITE_MCUS = (464, 288, 656, 400)

# The speech bubble around that area.
BUBBLE_CENTRE = (560, 344)
BUBBLE_RADII = (150, 90)


def go_box_size(display_font_path):
    """Width and height of the "Go" label's box as a text label lays it out.

    Width is the text's advance, height the font's ascent plus descent (from
    the horizontal header, which is what FreeType reports), each rounded up
    at the label's pixel size.
    """
    from fontTools.ttLib import TTFont

    font = TTFont(display_font_path)
    scale = GO_PIXEL_SIZE / font["head"].unitsPerEm
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    advance = sum(hmtx[cmap[ord(c)]][0] for c in "Go") * scale
    ascent = math.ceil(font["hhea"].ascent * scale)
    descent = math.ceil(-font["hhea"].descent * scale)
    return math.ceil(advance), ascent + descent
