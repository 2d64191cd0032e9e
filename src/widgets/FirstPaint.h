// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <functional>

class QWidget;

// Runs then once, from the event loop, right after the window's first paint:
// once the window and all its components have been painted and the result
// handed to the screen. Nothing runs if the window is destroyed before.
void afterFirstPaint(QWidget *window, std::function<void()> then);
