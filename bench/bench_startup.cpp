// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
// What a player waits for, each figure from a fresh process, so that nothing
// is decoded, cached or loaded before it is measured (`bench/run` starts one
// process per figure):
//   bench_startup cold splash|title|stage|empty
//       builds the windows as the program does (the splash alone for
//       "splash", all three for the others; "empty" is a bare 632 x 453
//       window), then paints the named one once. Prints the time to build
//       that window and to paint it, wall and CPU milliseconds, and how many
//       pictures the paint decoded.
//   bench_startup again
//       plays a whole game through every level, painting each level as it
//       comes up, then starts a second game and paints its first level.
//       Prints the paint time and decodes of both first stage paints.
//   bench_startup reshow splash|title|stage
//       builds all three windows, shows the named one on the screen, hides
//       it (it lets go of its backing store and pictures) and shows it
//       again as the game does: About, the return from a game, the next
//       game. Prints the time from that show until it is painted on the
//       screen, wall and CPU milliseconds, and how many pictures it decoded.
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "widgets/Application.h"
#include "widgets/FirstPaint.h"
#include "widgets/Fonts.h"
#include "widgets/Picture.h"
#include "widgets/Timer.h"

#include <QElapsedTimer>
#include <QEventLoop>

#include <time.h>

#include <cstdio>
#include <memory>

namespace {

double cpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and CPU time since construction, in milliseconds.
struct Stopwatch {
    QElapsedTimer wall;
    double cpuStart = cpuMilliseconds();
    Stopwatch() { wall.start(); }
    double wallMs() const { return double(wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return cpuMilliseconds() - cpuStart; }
};

struct Timed {
    double wall = 0;
    double cpu = 0;
};

template <typename F>
Timed timed(F &&work)
{
    Stopwatch watch;
    work();
    return {watch.wallMs(), watch.cpuMs()};
}

struct Windows {
    std::unique_ptr<TForm2> splash;
    std::unique_ptr<TForm1> title;
    std::unique_ptr<TForm3> stage;
    Timed splashBuild, titleBuild, stageBuild;

    explicit Windows(bool all)
    {
        splashBuild = timed([&] { splash = std::make_unique<TForm2>(); });
        Form2 = splash.get();
        if (!all)
            return;
        // As in the program: the embedded faces come with the title window.
        titleBuild = timed([&] {
            Fonts::install();
            title = std::make_unique<TForm1>();
        });
        Form1 = title.get();
        stageBuild = timed([&] { stage = std::make_unique<TForm3>(); });
        Form3 = stage.get();
    }
};

int cold(const QByteArray &which)
{
    std::unique_ptr<QWidget> empty;
    std::unique_ptr<Windows> windows;
    QWidget *window = nullptr;
    Timed build;
    if (which == "empty") {
        build = timed([&] {
            empty = std::make_unique<QWidget>();
            empty->resize(632, 453);
        });
        window = empty.get();
    } else if (which == "splash" || which == "title" || which == "stage") {
        windows = std::make_unique<Windows>(which != "splash");
        if (which == "splash") {
            build = windows->splashBuild;
            window = Form2;
        } else if (which == "title") {
            build = windows->titleBuild;
            window = Form1;
        } else {
            build = windows->stageBuild;
            window = Form3;
            // The stage reset runs before the window is first seen.
            Form3->showForm();
        }
    } else {
        std::fprintf(stderr, "bench_startup cold: splash, title, stage or empty\n");
        return 2;
    }
    const int before = Picture::decodeCount();
    const Timed paint = timed([&] { window->grab(); });
    std::printf("%s build %.2f %.2f paint %.2f %.2f decodes %d\n", which.constData(), build.wall,
                build.cpu, paint.wall, paint.cpu, Picture::decodeCount() - before);
    return 0;
}

int again()
{
    Windows windows(true);
    const auto firstStagePaint = [] {
        int before = Picture::decodeCount();
        Form3->showForm();
        const Timed paint = timed([] { Form3->grab(); });
        return std::make_pair(paint, Picture::decodeCount() - before);
    };

    const auto [first, firstDecodes] = firstStagePaint();
    const int gameStart = Picture::decodeCount() - firstDecodes;
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        for (const LevelTable::Difference &d : LevelTable::differences) {
            if (d.level == level)
                Form3->HotspotClick(d);
        }
        if (level < LevelTable::levelCount)
            Form3->grab();
    }
    const int gameDecodes = Picture::decodeCount() - gameStart;
    const auto [second, secondDecodes] = firstStagePaint();
    std::printf("first-game stage-paint %.2f %.2f decodes %d game-decodes %d\n", first.wall, first.cpu,
                firstDecodes, gameDecodes);
    std::printf("later-game stage-paint %.2f %.2f decodes %d\n", second.wall, second.cpu, secondDecodes);
    return 0;
}

// Shows the window and runs the event loop until it is on the screen.
void showAndWaitForPaint(Form *window)
{
    QEventLoop loop;
    afterFirstPaint(window, [&loop] { loop.quit(); });
    window->showForm();
    loop.exec();
}

// The measured show, on its own so that a profiler can be pointed at it.
[[gnu::noinline]] Timed showAgain(Form *window)
{
    return timed([&] { showAndWaitForPaint(window); });
}

int reshow(const QByteArray &which)
{
    Windows windows(true);
    Form *window = which == "splash" ? static_cast<Form *>(Form2)
                 : which == "title"  ? static_cast<Form *>(Form1)
                 : which == "stage"  ? static_cast<Form *>(Form3)
                                     : nullptr;
    if (!window) {
        std::fprintf(stderr, "bench_startup reshow: splash, title or stage\n");
        return 2;
    }
    // The hand-over is not part of what is measured.
    Form2->Timer1->setEnabled(false);
    showAndWaitForPaint(window);
    window->hideForm();
    QCoreApplication::processEvents();
    const int before = Picture::decodeCount();
    const Timed shown = showAgain(window);
    std::printf("%s reshow %.2f %.2f decodes %d\n", which.constData(), shown.wall, shown.cpu,
                Picture::decodeCount() - before);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "cold" && argc > 2)
        return cold(argv[2]);
    if (mode == "again")
        return again();
    if (mode == "reshow" && argc > 2)
        return reshow(argv[2]);
    std::fprintf(stderr, "usage: bench_startup cold splash|title|stage|empty | again | reshow splash|title|stage\n");
    return 2;
}
