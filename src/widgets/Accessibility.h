// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QString>

class QAccessibleEvent;
class QWidget;

// What the game tells assistive tools (screen readers, accessibility
// inspectors) and what it keeps from them.
//
// Kept from them, as from the eye: a hotspot (a picture component without a
// picture), a hidden ring, a covered level panel with everything in it, and
// the decorative top strips. Such a component has no valid accessible object,
// is no container's child, and no notification about it leaves the program.
//
// Told: the "Go" entry is a button whose press action starts a game, the two
// scene pictures and the found rings are named graphics, and the countdown
// reads with its words ("剩餘時間：80 秒").
namespace Accessibility {

// Installs the accessible interfaces and the notification filter. Call once,
// after the application object exists and before any window is built.
void install();

// Whether assistive tools may know of w at all (see above).
bool isExposed(const QWidget *w);

// The countdown is announced when it reaches a multiple of ten seconds (every
// level starts on one) and at each of its last five seconds, not every second.
bool announcesCountdown(int seconds);

// Whether a notification goes on to the platform's assistive technology
// bridge: none about a component that is not exposed, and countdown changes
// only when announcesCountdown says so.
bool forwards(QAccessibleEvent *event);

// The countdown as assistive tools read it.
QString countdownText(const QString &digits);

} // namespace Accessibility
