// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include "widgets/Form.h"

class Picture;
class Timer;

// The splash window, the program's main window: a borderless picture that
// hands over to the title window three timer ticks after each showing. The
// "About" entries show it again.
class TForm2 : public Form
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // Starts decoding the splash picture on a thread of its own, so that it
    // is ready by the window's first paint.
    static void decodePictureAhead();

    void Timer1Timer();

    Picture *Image1;
    Timer *Timer1;

protected:
    void FormShow() override;
};

extern TForm2 *Form2;

// The splash tick counter: set to 1 by each showing, raised by each tick.
int splashTickCount();
