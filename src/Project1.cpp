// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "widgets/Application.h"

#include <memory>

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    // The splash window comes first and so becomes the main window.
    const auto splash = std::make_unique<TForm2>();
    Form2 = splash.get();
    const auto title = std::make_unique<TForm1>();
    Form1 = title.get();
    const auto stage = std::make_unique<TForm3>();
    Form3 = stage.get();
    return app.run();
}
