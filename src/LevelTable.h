// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <array>
#include <string_view>

// The fixed content of the game: five levels in play order and their 25
// differences. Pure data, no widget includes, so tools and tests can read it
// without a display.
namespace LevelTable {

// A rectangle in integer pixels: columns left .. left + width - 1,
// rows top .. top + height - 1.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }   // one past the last column
    constexpr int bottom() const { return top + height; }  // one past the last row
    constexpr bool intersects(const Rect &o) const
    {
        return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
    }
    constexpr bool contains(const Rect &o) const
    {
        return o.left >= left && o.top >= top && o.right() <= right() && o.bottom() <= bottom();
    }
    constexpr Rect translated(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
    constexpr bool operator==(const Rect &) const = default;
};

struct Level {
    int number;                      // play position, 1..5
    std::string_view clickPanel;     // objectName of the click-set level panel
    std::string_view clickPicture;   // objectName of its scene picture
    std::string_view referencePanel;
    std::string_view referencePicture;
    int allowance;                   // seconds put on the countdown when the level starts
    std::string_view caption;        // UTF-8 stage window caption while the level is played
};

// A hotspot and its marker. Rectangles are in level panel coordinates.
struct Difference {
    int level;                  // 1..5
    std::string_view hotspot;   // objectName of the invisible click area
    Rect hotspotRect;
    std::string_view marker;    // objectName of the 40 x 40 ring
    Rect markerRect;
};

inline constexpr int levelCount = 5;
inline constexpr int differencesPerLevel = 5;
inline constexpr int panelSize = 360;
inline constexpr int sceneOffset = 4;    // scene picture's top-left corner inside its panel
inline constexpr int sceneSize = 350;
inline constexpr int markerSize = 40;
inline constexpr Rect clickPanelRect{16, 48, panelSize, panelSize};      // client coordinates
inline constexpr Rect referencePanelRect{408, 48, panelSize, panelSize}; // client coordinates
inline constexpr Rect panelInterior{0, 0, panelSize, panelSize};
inline constexpr Rect sceneRect{sceneOffset, sceneOffset, sceneSize, sceneSize};

inline constexpr std::array<Level, levelCount> levels{{
    {1, "Panel2", "Image1", "Panel3", "Image2", 80, "Kivora 第一關"},
    {2, "Panel4", "Image11", "Panel5", "Image20", 60, "Kivora  第二關"},
    {3, "Panel1", "Image25", "Panel6", "Image36", 40, "Kivora  第三關"},
    {4, "Panel7", "Image37", "Panel8", "Image48", 30, "Kivora  第四關"},
    {5, "Panel9", "Image49", "Panel10", "Image60", 30, "Kivora  第五關"},
}};

// In play order; within a level, in hotspot creation order.
inline constexpr std::array<Difference, levelCount * differencesPerLevel> differences{{
    {1, "Image3", {168, 92, 41, 37}, "Image7", {168, 88, markerSize, markerSize}},
    {1, "Image4", {68, 75, 12, 15}, "Image8", {56, 64, markerSize, markerSize}},
    {1, "Image5", {262, 192, 35, 21}, "Image9", {259, 181, markerSize, markerSize}},
    {1, "Image6", {304, 219, 33, 54}, "Image10", {304, 224, markerSize, markerSize}},
    {1, "Image23", {72, 243, 17, 30}, "Image24", {59, 237, markerSize, markerSize}},
    {2, "Image16", {107, 91, 17, 16}, "Image12", {96, 80, markerSize, markerSize}},
    {2, "Image17", {114, 325, 39, 31}, "Image14", {110, 314, markerSize, markerSize}},
    {2, "Image18", {245, 176, 44, 28}, "Image13", {248, 168, markerSize, markerSize}},
    {2, "Image19", {74, 148, 19, 17}, "Image15", {64, 136, markerSize, markerSize}},
    {2, "Image21", {221, 306, 28, 31}, "Image22", {216, 300, markerSize, markerSize}},
    {3, "Image31", {154, 139, 23, 30}, "Image28", {144, 136, markerSize, markerSize}},
    {3, "Image32", {13, 194, 28, 55}, "Image30", {8, 200, markerSize, markerSize}},
    {3, "Image33", {134, 294, 19, 43}, "Image29", {128, 296, markerSize, markerSize}},
    {3, "Image34", {248, 11, 33, 38}, "Image27", {244, 9, markerSize, markerSize}},
    {3, "Image35", {323, 133, 19, 20}, "Image26", {312, 120, markerSize, markerSize}},
    {4, "Image43", {264, 140, 41, 45}, "Image40", {264, 144, markerSize, markerSize}},
    {4, "Image44", {13, 125, 19, 148}, "Image42", {8, 152, markerSize, markerSize}},
    {4, "Image45", {190, 191, 15, 15}, "Image41", {176, 176, markerSize, markerSize}},
    {4, "Image46", {72, 302, 17, 39}, "Image39", {64, 300, markerSize, markerSize}},
    {4, "Image47", {312, 267, 25, 70}, "Image38", {304, 280, markerSize, markerSize}},
    {5, "Image55", {64, 4, 25, 21}, "Image52", {56, 3, markerSize, markerSize}},
    {5, "Image56", {74, 142, 19, 25}, "Image54", {64, 136, markerSize, markerSize}},
    {5, "Image57", {178, 213, 15, 26}, "Image53", {168, 208, markerSize, markerSize}},
    {5, "Image58", {24, 270, 49, 39}, "Image51", {24, 268, markerSize, markerSize}},
    {5, "Image59", {136, 336, 25, 17}, "Image50", {128, 313, markerSize, markerSize}},
}};

// The order in which markers are created inside their panels (bottom to top).
inline constexpr std::array<std::string_view, levelCount * differencesPerLevel> markerCreationOrder{{
    "Image24", "Image10", "Image7", "Image9", "Image8",
    "Image22", "Image12", "Image13", "Image14", "Image15",
    "Image26", "Image27", "Image28", "Image29", "Image30",
    "Image38", "Image39", "Image40", "Image41", "Image42",
    "Image50", "Image51", "Image52", "Image53", "Image54",
}};

// The only marker that carries the stretch-to-fit setting; its picture has
// the marker's size, so it looks like every other marker.
inline constexpr std::string_view stretchedMarker = "Image12";

constexpr const Level &level(int number) { return levels[number - 1]; }

} // namespace LevelTable
