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
// wherever that face is not installed.
void install();

} // namespace Fonts
