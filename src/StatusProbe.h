// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QObject>
#include <QString>

#include <memory>

// A read-only window on the game's state for tests that drive the real program
// from outside (tests/monkey). Only when the environment variable
// KIVORA_STATUS_FILE names a file does the program append a line to it each
// time the state has changed, sampled between any two handlers (before each
// input, close and timer event) and every 50 ms:
//
//   <steady-clock ms> countdown=<Label2's text> level=<n> running=<0|1>
//       stage=<0|1> title=<0|1> splash=<0|1> modal=<0|1> caption=<stage caption>
//
// on one line, the caption last since it holds spaces. Without the variable
// nothing is created and the game is untouched.
namespace StatusProbe {

// Starts sampling when the variable is set. The sampler reads the three
// windows, so it must be destroyed before any of them (a window's destructor
// still delivers a close event).
std::unique_ptr<QObject> startFromEnvironment();
// The line for the present state, without the time stamp.
QString describe();

}
