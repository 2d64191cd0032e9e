// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "StatusProbe.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "widgets/Application.h"
#include "widgets/FirstPaint.h"
#include "widgets/Memory.h"
#include "widgets/Fonts.h"
#include "widgets/PlatformCheck.h"
#include "widgets/Timer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// For the benchmark only: KIVORA_EXIT_AFTER_PAINT=splash, title or stage ends
// the program right after that window's first paint, with nothing torn down,
// so that a measured run is the start-up up to that paint and nothing more.
bool exitAsked(const char *window)
{
    return qgetenv("KIVORA_EXIT_AFTER_PAINT") == window;
}

[[noreturn]] void exitNow()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

void exitAfterFirstPaintIfAsked(QWidget *window, const char *name)
{
    if (exitAsked(name))
        afterFirstPaint(window, exitNow);
}
} // namespace

int main(int argc, char *argv[])
{
    Memory::giveLargeBlocksTheirOwnPages();
    // Without a usable display: one line naming what is missing, and status 1.
    PlatformCheck::begin(argv[0]);
    Application app(argc, argv);
    PlatformCheck::end();
    // The splash picture decodes on a second thread while the window is made
    // and mapped and the display server answers. Started once the display
    // connection is up: started earlier, it competes with loading the
    // platform's libraries for the same locks and processor time.
    TForm2::decodePictureAhead();
    // The splash window comes first and so becomes the main window. It is
    // all that is built before its first paint: the title and stage windows,
    // and the embedded faces their texts need, follow right after it, in
    // this order. Should the first paint not have come by the splash's first
    // tick (a window system that does not expose it), they are built then,
    // two ticks before the hand-over needs the title window.
    const auto splash = std::make_unique<TForm2>();
    Form2 = splash.get();
    std::unique_ptr<TForm1> title;
    std::unique_ptr<TForm3> stage;
    // Declared after the windows, so it goes before them.
    const auto probe = StatusProbe::startFromEnvironment();
    const auto buildTheOthers = [&] {
        if (title)
            return;
        Fonts::install();
        title = std::make_unique<TForm1>();
        Form1 = title.get();
        exitAfterFirstPaintIfAsked(Form1, "title");
        stage = std::make_unique<TForm3>();
        Form3 = stage.get();
        exitAfterFirstPaintIfAsked(Form3, "stage");
    };
    afterFirstPaint(Form2, [&] {
        if (exitAsked("splash"))
            exitNow();
        buildTheOthers();
    });
    if (!exitAsked("splash"))
        QObject::connect(Form2->Timer1, &Timer::timeout, &app, buildTheOthers, Qt::SingleShotConnection);
    return app.run();
}
