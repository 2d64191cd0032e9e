// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QString>

// The faces the game asks for by name, and the embedded free faces that stand
// in for them on machines that lack them.
namespace Fonts {

inline const QString kai = QStringLiteral("標楷體");
inline const QString display = QStringLiteral("Nathan");

// The embedded faces' own family names. No installed face shares them, so a
// text set in one of them always draws from the embedded file, never from a
// larger face of the same design that the system may have.
inline const QString embeddedKai = QStringLiteral("Kivora Kai");
inline const QString embeddedDisplay = QStringLiteral("Kivora Display");

// Registers the embedded faces and makes each stand in for its named face
// wherever that face is not installed; menus and message boxes take the
// Chinese characters their own face lacks from the embedded Kai face. Only
// the first call does anything. It starts the font configuration, which is
// costly, so the program calls it once the splash window (which draws no
// text) is on the screen, before it builds the windows that do.
void install();

} // namespace Fonts
