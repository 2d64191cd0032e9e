// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Unit2.h"

#include "Unit1.h"
#include "widgets/Application.h"
#include "widgets/Picture.h"
#include "widgets/Timer.h"

TForm2 *Form2 = nullptr;

namespace {
int tickCounter = 0;
const QString splashPicture = QStringLiteral(":/splash.jpg");
} // namespace

int splashTickCount()
{
    return tickCounter;
}

TForm2::TForm2(QWidget *parent)
    : Form({632, 453}, {632, 453}, parent)
    , Image1(new Picture(clientArea()))
    , Timer1(new Timer(this, 1000))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowFlag(Qt::FramelessWindowHint);
    // The window system knows the splash window by the application title: its
    // caption "Form2" is never seen, not even in a window list.
    setWindowTitle(Application::title());
    setFixedSize(632, 453);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoSize(true);
    Image1->setStretch(true);
    Image1->setPicture(splashPicture);
    Image1->setAccessibleName(QStringLiteral("Kivora"));
    alignClient(Image1);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &Timer::timeout, this, handler(this, &TForm2::Timer1Timer));
    Timer1->setEnabled(true);
}

void TForm2::decodePictureAhead()
{
    Picture::decodeAhead(splashPicture);
}

void TForm2::FormShow()
{
    tickCounter = 1;
    Timer1->setEnabled(true);
}

void TForm2::Timer1Timer()
{
    ++tickCounter;
    if (tickCounter >= 4) {
        Form2->hideForm();
        Form1->showForm();
        Timer1->setEnabled(false);
    }
}
