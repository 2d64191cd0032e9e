// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include "widgets/Application.h"
#include "widgets/Fonts.h"

#include <QTest>

// Like QTEST_MAIN, but with the game's own application object, so that the
// main-window rule, the error box and the embedded faces are as in the game.
#define KIVORA_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        Application app(argc, argv);                                                               \
        Fonts::install();                                                                          \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
