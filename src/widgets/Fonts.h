// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QString>

// The faces the game asks for by name, and the embedded free faces that stand
// in for them on machines that lack them.
namespace Fonts {

inline const QString kai = QStringLiteral("標楷體");
inline const QString display = QStringLiteral("Nathan");

// Registers the embedded faces and makes each stand in for its named face
// wherever that face is not installed. Only the first call does anything. It
// starts the font configuration, which is costly, so the program calls it
// once the splash window (which draws no text) is on the screen, before it
// builds the windows that do.
void install();

} // namespace Fonts
