// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include "widgets/Form.h"

class Picture;
class TextLabel;
class TopStrip;
class QMenuBar;

// The title window, the hub between games: the title picture, the "Go" entry
// that starts a game, and a menu. Closing it ends the program.
class TForm1 : public Form
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void Label3MouseMove();
    void Image1MouseMove();
    void Label3Click();
    void N9Click();
    void N10Click();
    void About1Click();
    void E3Click();

    Picture *Image1;
    TextLabel *Label3;
    TopStrip *Splitter1;
    QMenuBar *MainMenu1;

protected:
    void FormClose() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

extern TForm1 *Form1;
