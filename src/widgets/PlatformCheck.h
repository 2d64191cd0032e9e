// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

// Turns "no display platform could start" into one line on stderr and exit
// status 1, instead of Qt's abort with advice to reinstall. Also puts X before
// Wayland where a Wayland session offers both (see begin()).
//
// Qt decides which platforms to try (QT_QPA_PLATFORM, -platform, the build's
// default) and says why each one failed in warnings before its fatal message,
// so the line is put together from those warnings rather than from guesses
// about the environment. Bracket the application object's construction:
//
//     PlatformCheck::begin(argv[0]);
//     Application app(argc, argv);
//     PlatformCheck::end();
//
// Messages that arrive in between are held back and passed on by end(), so a
// start that succeeds prints what it would have printed anyway, less Qt's
// warnings about the platforms it tried before the one that started (an X
// display that cannot be opened before Wayland, or Wayland asked for first
// and missing before X).
namespace PlatformCheck {

void begin(const char *programPath);
void end();

}
