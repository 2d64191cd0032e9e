// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// Writes the marker picture: a GIF89a ring whose outer edge is the circle
// inscribed in the square, a bright magenta band between two dark edges, so
// that it reads on light and dark, warm and cold ground alike. Every pixel that
// is not part of the ring carries the transparent index, so the scene picture
// shows through inside and outside the ring.
//
// Usage: marker OUTPUT.gif [SIZE]   (SIZE 40, the default, or 80 for @2x)
#include <fcntl.h>
#include <gif_lib.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

enum {
    kMaxSize = 80,
    kShadeFirst = 2,        // the dark edge colour
    kShadeLast = 134,       // the bright band colour
    kTransparent = 135,
    kSubSamples = 16,       // per axis, for the coverage estimate
};

// Ring geometry in units of the 40-pixel marker; scaled for larger sizes.
static const double kOuterRadius = 20.0;
static const double kInnerRadius = 15.6;   // ring 4.4 pixels thick
static const double kEdge = 1.25;          // dark edge on each side of the band

// Edge and band colours; the shades between them smooth the boundaries.
static const int kDark[3] = {0x1A, 0x10, 0x22};
static const int kBright[3] = {0xFF, 0x3C, 0xD2};

// How bright the ring is at distance r from the centre: 0 on the dark edges,
// 1 in the band, with a one-pixel ramp between.
static double band_weight(double r, double scale)
{
    const double lo = (kInnerRadius + kEdge) * scale;
    const double hi = (kOuterRadius - kEdge) * scale;
    const double ramp = 0.5 * scale;
    double a = (r - lo) / ramp + 0.5;
    double b = (hi - r) / ramp + 0.5;
    double w = fmin(a, b);
    return w < 0 ? 0 : (w > 1 ? 1 : w);
}

// Fraction of pixel (x, y) on the ring, and the mean band weight there.
static double ring_coverage(int size, int x, int y, double *weight)
{
    const double scale = size / 40.0;
    const double centre = size / 2.0;
    int inside = 0;
    double sum = 0;
    for (int sy = 0; sy < kSubSamples; ++sy) {
        for (int sx = 0; sx < kSubSamples; ++sx) {
            double px = x + (sx + 0.5) / kSubSamples - centre;
            double py = y + (sy + 0.5) / kSubSamples - centre;
            double r = sqrt(px * px + py * py);
            if (r <= kOuterRadius * scale && r >= kInnerRadius * scale) {
                ++inside;
                sum += band_weight(r, scale);
            }
        }
    }
    *weight = inside ? sum / inside : 0;
    return (double)inside / (kSubSamples * kSubSamples);
}

static void fill_palette(GifColorType colours[256])
{
    for (int i = 0; i < 256; ++i)
        colours[i] = (GifColorType){0, 0, 0};
    colours[1] = (GifColorType){255, 255, 255};
    // From the dark edge colour to the bright band colour, evenly spaced.
    const int steps = kShadeLast - kShadeFirst;
    for (int i = 0; i <= steps; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = (kDark[k] * (steps - i) + kBright[k] * i + steps / 2) / steps;
        colours[kShadeFirst + i] = (GifColorType){c[0], c[1], c[2]};
    }
    // The transparent index is never drawn; white keeps viewers that ignore
    // transparency from showing a dark square.
    colours[kTransparent] = (GifColorType){255, 255, 255};
}

static int fail(const char *what, int error)
{
    fprintf(stderr, "marker: %s failed: %s\n", what, GifErrorString(error));
    return 1;
}

int main(int argc, char **argv)
{
    int size = argc == 3 ? atoi(argv[2]) : 40;
    if ((argc != 2 && argc != 3) || size < 40 || size > kMaxSize || size % 40 != 0) {
        fprintf(stderr, "usage: %s OUTPUT.gif [40|80]\n", argv[0]);
        return 2;
    }

    static GifByteType pixels[kMaxSize][kMaxSize];
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double weight = 0;
            double c = ring_coverage(size, x, y, &weight);
            // A pixel at least half on the ring is drawn, in the shade of the
            // band weight under it; the others are transparent.
            pixels[y][x] = c < 0.5 ? kTransparent
                                   : (GifByteType)(kShadeFirst + lround(weight * (kShadeLast - kShadeFirst)));
        }
    }

    GifColorType colours[256];
    fill_palette(colours);
    ColorMapObject *map = GifMakeMapObject(256, colours);
    if (!map) {
        fprintf(stderr, "marker: out of memory\n");
        return 1;
    }
    map->SortFlag = false;

    // Opened here rather than by giflib so the file gets ordinary
    // permissions (giflib creates files readable by the owner only).
    int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        perror(argv[1]);
        return 1;
    }
    int error = 0;
    GifFileType *gif = EGifOpenFileHandle(fd, &error);
    if (!gif)
        return fail("open", error);
    EGifSetGifVersion(gif, true);
    gif->AspectByte = 0;

    if (EGifPutScreenDesc(gif, size, size, 8, 0, map) == GIF_ERROR)
        return fail("screen descriptor", gif->Error);

    GraphicsControlBlock gcb = {
        .DisposalMode = DISPOSAL_UNSPECIFIED,
        .UserInputFlag = false,
        .DelayTime = 0,
        .TransparentColor = kTransparent,
    };
    GifByteType ext[4];
    size_t ext_len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, (int)ext_len, ext) == GIF_ERROR)
        return fail("graphic control extension", gif->Error);

    if (EGifPutImageDesc(gif, 0, 0, size, size, false, NULL) == GIF_ERROR)
        return fail("image descriptor", gif->Error);
    for (int y = 0; y < size; ++y) {
        if (EGifPutLine(gif, pixels[y], size) == GIF_ERROR)
            return fail("pixel data", gif->Error);
    }

    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        return fail("close", error);
    GifFreeMapObject(map);
    return 0;
}
