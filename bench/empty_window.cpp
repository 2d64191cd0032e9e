// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
// An empty 632 x 453 Qt window, the size of the splash: what the game's
// start-up is measured against. With KIVORA_EXIT_AFTER_PAINT set (to any
// value) it ends right after its first paint, as the game does.
#include "widgets/FirstPaint.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(632, 453);
    window.setWindowTitle(QStringLiteral("empty window"));
    if (!qEnvironmentVariableIsEmpty("KIVORA_EXIT_AFTER_PAINT"))
        afterFirstPaint(&window, [] {
            std::fflush(nullptr);
            std::_Exit(0);
        });
    window.show();
    return app.exec();
}
