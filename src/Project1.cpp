// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "StatusProbe.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "widgets/Application.h"
#include "widgets/PlatformCheck.h"

#include <memory>

int main(int argc, char *argv[])
{
    // Without a usable display: one line naming what is missing, and status 1.
    PlatformCheck::begin(argv[0]);
    Application app(argc, argv);
    PlatformCheck::end();
    // The splash window comes first and so becomes the main window.
    const auto splash = std::make_unique<TForm2>();
    Form2 = splash.get();
    const auto title = std::make_unique<TForm1>();
    Form1 = title.get();
    const auto stage = std::make_unique<TForm3>();
    Form3 = stage.get();
    // Declared after the windows, so it goes before them.
    const auto probe = StatusProbe::startFromEnvironment();
    return app.run();
}
