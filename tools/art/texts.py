# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Kivora developers
"""Texts that the game shows or that the pictures carry.

The embedded fonts are cut down to the characters listed here, so a text
added to the game must be added here too before the fonts are rebuilt.
"""

# Every Chinese text of the game's windows, menus and message box.
GAME_TEXTS = [
    "剩餘時間：",
    "秒",
    "總共有五個錯",
    "加油，使出你最大的眼力",
    "點選組(用滑鼠點錯的地方)",
    "對照組(只能用看的)",
    "Kivora 第一關",
    "Kivora  第二關",
    "Kivora  第三關",
    "Kivora  第四關",
    "Kivora  第五關",
    "Kivora－Velune  第一關",
    "Kivora－Velune",
    "解答(&R)",
    "唬你的，根本沒有解答^^！",
]

# The two-line heading painted into the title picture.
TITLE_HEADING = ["睜大眼睛仔細瞧", "兩張圖哪裡不一樣？"]

# The tagline painted into the splash picture.
SPLASH_TAGLINE = "眼力大考驗・五關找不同"

# The label on the title window that starts a game.
GO_TEXT = "Go"

GAME_NAME = "Kivora"
MAKER = ("Dorvane", "https://www.dorvane.example/")
PARTNER = ("Pellisar", "https://www.pellisar.example/")

PRINTABLE_ASCII = "".join(chr(c) for c in range(0x20, 0x7F))


def kai_characters():
    """Every character the Kai face must cover, sorted."""
    chars = set(PRINTABLE_ASCII)
    for text in GAME_TEXTS + TITLE_HEADING + [SPLASH_TAGLINE]:
        chars.update(text)
    return "".join(sorted(chars))


def display_characters():
    """Every character the display face must cover: printable ASCII."""
    return PRINTABLE_ASCII
