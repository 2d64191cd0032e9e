// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// Writes the marker picture: a 40 x 40 GIF89a with an orange ring whose
// outer edge is the circle inscribed in the square. Every pixel that is not
// part of the ring carries the transparent index, so the scene picture shows
// through inside and outside the ring.
//
// Usage: marker OUTPUT.gif
#include <fcntl.h>
#include <gif_lib.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

enum {
    kSize = 40,
    kShadeFirst = 2,        // deepest orange, for pixels fully on the ring
    kShadeLast = 134,       // lightest orange, for pixels half on the ring
    kTransparent = 135,
    kSubSamples = 16,       // per axis, for the coverage estimate
};

static const double kOuterRadius = 20.0;
static const double kInnerRadius = 17.3;   // ring about 2.7 pixels thick

// Fraction of pixel (x, y) that lies between the two circles.
static double ring_coverage(int x, int y)
{
    const double centre = kSize / 2.0;
    int inside = 0;
    for (int sy = 0; sy < kSubSamples; ++sy) {
        for (int sx = 0; sx < kSubSamples; ++sx) {
            double px = x + (sx + 0.5) / kSubSamples - centre;
            double py = y + (sy + 0.5) / kSubSamples - centre;
            double r = sqrt(px * px + py * py);
            if (r <= kOuterRadius && r >= kInnerRadius)
                ++inside;
        }
    }
    return (double)inside / (kSubSamples * kSubSamples);
}

static void fill_palette(GifColorType colours[256])
{
    for (int i = 0; i < 256; ++i)
        colours[i] = (GifColorType){0, 0, 0};
    colours[1] = (GifColorType){255, 255, 255};
    // Shades of orange from #E65C0D to #EF9765, evenly spaced.
    const int from[3] = {0xE6, 0x5C, 0x0D};
    const int to[3] = {0xEF, 0x97, 0x65};
    const int steps = kShadeLast - kShadeFirst;
    for (int i = 0; i <= steps; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = (from[k] * (steps - i) + to[k] * i + steps / 2) / steps;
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
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT.gif\n", argv[0]);
        return 2;
    }

    GifByteType pixels[kSize][kSize];
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double c = ring_coverage(x, y);
            if (c < 0.5) {
                pixels[y][x] = kTransparent;
            } else {
                // Full coverage gets the deepest shade; the ring's soft edges
                // get lighter ones, which reads as smoothing on the light
                // scene pictures without needing partial transparency.
                double t = (1.0 - c) / 0.5;
                int idx = kShadeFirst + (int)lround(t * (kShadeLast - kShadeFirst));
                pixels[y][x] = (GifByteType)idx;
            }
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

    if (EGifPutScreenDesc(gif, kSize, kSize, 8, 0, map) == GIF_ERROR)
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

    if (EGifPutImageDesc(gif, 0, 0, kSize, kSize, false, NULL) == GIF_ERROR)
        return fail("image descriptor", gif->Error);
    for (int y = 0; y < kSize; ++y) {
        if (EGifPutLine(gif, pixels[y], kSize) == GIF_ERROR)
            return fail("pixel data", gif->Error);
    }

    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        return fail("close", error);
    GifFreeMapObject(map);
    return 0;
}
