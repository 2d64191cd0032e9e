// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Unit1.h"

#include "Unit2.h"
#include "Unit3.h"
#include "widgets/Accessibility.h"
#include "widgets/Application.h"
#include "widgets/Fonts.h"
#include "widgets/MenuBar.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"
#include "widgets/TopStrip.h"

#include <QFont>
#include <QKeyEvent>

// Main sets this once the title window is built, after the splash's first paint or its first tick,
// so it is null before then; StatusProbe::describe checks for that null.
TForm1 *Form1 = nullptr;

namespace {
const QColor red(255, 0, 0);
const QColor maroon(128, 0, 0);
const QColor white(255, 255, 255);
} // namespace

TForm1::TForm1(QWidget *parent)
    : Form({792, 554}, {800, 600}, parent)
    , Image1(new Picture(clientArea()))
    , Label3(new TextLabel(clientArea()))
    , Splitter1(new TopStrip(maroon, 3, false, clientArea()))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kivora－Velune"));
    setWindowIcon(Application::programIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, white);
    setPalette(background);
    clientArea()->setAutoFillBackground(true);
    clientArea()->setMouseTracking(true);
    setMouseTracking(true);

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPicture(QStringLiteral(":/title.jpg"));
    Image1->setAccessibleName(QStringLiteral("Kivora－Velune"));
    Image1->setMouseTracking(true);
    // Hovering over "Go" turns its text maroon, and moving over the picture turns it red again.
    // Together the two handlers make the hover effect.
    connect(Image1, &Picture::mouseMoved, this, handler(this, &TForm1::Image1MouseMove));

    Label3->setObjectName(QStringLiteral("Label3"));
    QFont goFont(Fonts::display);
    goFont.setPixelSize(37);
    Label3->setFont(goFont);
    Label3->setBoxColor(white);
    Label3->setFontColor(red);
    Label3->setText(QStringLiteral("Go"));
    Label3->move(512, 320);
    Label3->setCursor(Qt::PointingHandCursor);
    // Tab reaches "Go"; Return, Enter or Space then start a game.
    Label3->setFocusPolicy(Qt::TabFocus);
    Label3->setAccessibleName(QStringLiteral("Go"));
    Label3->setAccessibleDescription(QStringLiteral("開始遊戲"));
    Accessibility::setRole(Label3, QAccessible::Button);
    Label3->setMouseTracking(true);
    connect(Label3, &TextLabel::mouseMoved, this, handler(this, &TForm1::Label3MouseMove));
    connect(Label3, &TextLabel::clicked, this, handler(this, &TForm1::Label3Click));

    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    alignTop(Splitter1);
    alignClient(Image1);

    // About shows the splash again, which hands back to this window after its third tick. Close,
    // like closing this window, asks the splash, the main window, to close.
    MainMenu1 = buildMenuBar(this, {
        {"N9", QStringLiteral("Dorvane(&Y)"), [this] { N9Click(); }},
        {"N10", QStringLiteral("Pellisar(&Z)"), [this] { N10Click(); }},
        {"About1", QStringLiteral("&About"), [this] { About1Click(); }},
        {"E3", QStringLiteral("Close(&E)"), [this] { E3Click(); }},
    });
}

void TForm1::Label3MouseMove()
{
    Label3->setFontColor(maroon);
}

void TForm1::Image1MouseMove()
{
    Label3->setFontColor(red);
}

void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    // The window's own client area, where no component lies.
    runHandler([this] { Image1MouseMove(); });
    Form::mouseMoveEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Space start a game as a click on "Go" does. The menu
    // bar takes its own keys first while it is being navigated.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Any modifier other than the keypad's, such as Shift+Space, sends the key on to Form
        // instead. The keypad Enter carries KeypadModifier and still starts a game.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        runHandler([this] { Label3Click(); });
        return;
    default:
        break;
    }
    Form::keyPressEvent(event);
}

void TForm1::Label3Click()
{
    // Showing the stage runs its FormShow, which sets level 1, puts 80 on the countdown and starts
    // its timer, before the title is hidden.
    Form3->showForm();
    Form1->hideForm();
}

void TForm1::N9Click()
{
    openWebAddress(WebAddress::dorvane);
}

void TForm1::N10Click()
{
    openWebAddress(WebAddress::pellisar);
}

void TForm1::About1Click()
{
    // Each showing sets the splash tick counter to 1 and restarts its timer. When the counter
    // reaches 4, the splash hides itself and shows this window.
    Form2->showForm();
}

void TForm1::E3Click()
{
    Form2->requestClose();
}

// Closing the title window is passed to the splash, so the program ends the same way as with the
// Close menu entry.
void TForm1::FormClose()
{
    Form2->requestClose();
}
