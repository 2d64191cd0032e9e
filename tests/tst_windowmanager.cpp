// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// What a player sees with a real window manager: Show brings a minimised
// window back on screen. Run by under-window-manager.sh (Xvfb and openbox);
// the player's own moves go through xdotool and wmctrl, and the window
// manager's record of each window is read with xprop.
#include "FormsFixture.h"
#include "TestMain.h"
#include "widgets/Picture.h"

#include <QBackingStore>

#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

namespace {

QString windowId(const QWidget *w)
{
    return QStringLiteral("0x%1").arg(w->winId(), 0, 16);
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

QString xprop(const QWidget *w, const QString &property)
{
    QProcess process;
    process.start(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(w), property});
    process.waitForFinished(5000);
    return QString::fromLatin1(process.readAllStandardOutput());
}

// The window manager's state of a window: "Normal", "Iconic", or empty while
// it is withdrawn (unmapped).
QString wmState(const QWidget *w)
{
    const auto match = QRegularExpression(QStringLiteral("window state: (\\w+)"))
                           .match(xprop(w, QStringLiteral("WM_STATE")));
    return match.hasMatch() && match.captured(1) != QLatin1String("Withdrawn") ? match.captured(1) : QString();
}

// Whether the window manager has the window maximised both ways.
bool wmMaximised(const QWidget *w)
{
    const QString state = xprop(w, QStringLiteral("_NET_WM_STATE"));
    return state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
        && state.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showingAMinimisedWindowBringsItBack_data();
    void showingAMinimisedWindowBringsItBack();
    void aHiddenWindowHoldsNothingAndComesBackAsItWas_data();
    void aHiddenWindowHoldsNothingAndComesBackAsItWas();

private:
    std::unique_ptr<Forms> forms;
};

void TestWindowManager::init()
{
    forms = std::make_unique<Forms>();
    // The splash hand-over is driven by hand below.
    Form2->Timer1->setEnabled(false);
}

void TestWindowManager::cleanup()
{
    forms.reset();
}

void TestWindowManager::showingAMinimisedWindowBringsItBack_data()
{
    // minimised: the window the player minimises during the game.
    // maximisedFirst: the player maximised it before minimising it.
    QTest::addColumn<QString>("minimised");
    QTest::addColumn<bool>("maximisedFirst");
    QTest::newRow("stage minimised, time runs out, the next Go shows it") << "stage" << false;
    QTest::newRow("stage maximised then minimised comes back maximised") << "stage" << true;
    QTest::newRow("title minimised over a running game, the time-out shows it") << "title" << false;
}

void TestWindowManager::showingAMinimisedWindowBringsItBack()
{
    QFETCH(QString, minimised);
    QFETCH(bool, maximisedFirst);

    Form1->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->Label3Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    Form3->Timer1->setEnabled(false);
    if (minimised == "title") {
        // About from the stage: the splash hands over to the title window,
        // which comes up in front of the running game.
        menuEntry(Form3->MainMenu1, "About1")->trigger();
        for (int tick = 0; tick < 3; ++tick)
            Form2->Timer1Timer();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QVERIFY(Form3->isVisible());
    }
    Form *target = minimised == "title" ? static_cast<Form *>(Form1) : static_cast<Form *>(Form3);

    if (maximisedFirst) {
        QVERIFY(run("wmctrl", {"-i", "-r", windowId(target), "-b", "add,maximized_vert,maximized_horz"}));
        QTRY_VERIFY(wmMaximised(target));
        QTRY_VERIFY(target->isMaximized());
    }
    QTRY_COMPARE(wmState(target), QString("Normal"));
    const QPoint placed = target->pos();
    QVERIFY(run("xdotool", {"windowminimize", "--sync", windowId(target)}));
    QTRY_VERIFY(target->isMinimized());
    QTRY_COMPARE(wmState(target), QString("Iconic"));

    // Time runs out while it is minimised: the title window is shown and the
    // stage window hidden.
    Form3->setCountdown(1);
    Form3->Timer1Timer();
    QVERIFY(Form3->isHidden());
    QVERIFY(Form1->isVisible());
    if (minimised == "stage") {
        QTRY_COMPARE(wmState(Form1), QString("Normal"));
        Form1->Label3Click();
        QCOMPARE(Form3->countdown(), 80);
    }

    QTRY_COMPARE(wmState(target), QString("Normal"));
    QTRY_VERIFY(!target->isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(target));
    // Back in its earlier placement: maximised again, or where it was.
    if (maximisedFirst)
        QTRY_VERIFY(wmMaximised(target));
    else
        QTRY_COMPARE(target->pos(), placed);
    if (const QString dir = qEnvironmentVariable("KIVORA_RENDER_DIR"); !dir.isEmpty()) {
        QTest::qWait(200);
        target->screen()->grabWindow(0).save(
            QStringLiteral("%1/restored-%2%3.png").arg(dir, minimised, maximisedFirst ? "-maximised" : ""));
    }
}

void TestWindowManager::aHiddenWindowHoldsNothingAndComesBackAsItWas_data()
{
    // moved: where the player drags the window before it is hidden.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("splash, About again") << "splash" << QPoint(0, 0);
    QTest::newRow("title, back after a game") << "title" << QPoint(-60, 25);
    QTest::newRow("stage, the next game") << "stage" << QPoint(45, -30);
}

void TestWindowManager::aHiddenWindowHoldsNothingAndComesBackAsItWas()
{
    QFETCH(QString, window);
    QFETCH(QPoint, moved);
    // Letting go must not upset the platform, which says so in a warning
    // (an X11 backing store asked for an absurd shared-memory segment).
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
    Form *form = window == "splash" ? static_cast<Form *>(Form2)
               : window == "title"  ? static_cast<Form *>(Form1)
                                    : static_cast<Form *>(Form3);
    const auto shownPictures = [form] {
        QStringList shown;
        for (const Picture *p : form->findChildren<Picture *>()) {
            if (p->isVisible() && !p->picture().isEmpty())
                shown << p->picture();
        }
        return shown;
    };
    // What the screen shows of the window: its frame's place and its pixels.
    const auto onScreen = [form] { return form->screen()->grabWindow(form->winId()).toImage(); };

    form->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_COMPARE(wmState(form), QString("Normal"));
    if (form == Form3)
        Form3->Timer1->setEnabled(false);
    if (!moved.isNull()) {
        const QPoint target = form->pos() + moved;
        QVERIFY(run("xdotool", {"windowmove", "--sync", windowId(form), QString::number(target.x()),
                                QString::number(target.y())}));
        QTRY_COMPARE(form->pos(), target);
    }
    const QPoint place = form->pos();
    // Pictures covered by others (the stage's later levels) are not drawn.
    const auto anyKept = [&] {
        const QStringList shown = shownPictures();
        return std::any_of(shown.cbegin(), shown.cend(), Picture::isKept);
    };
    QTRY_VERIFY(anyKept());
    const QImage before = onScreen();

    form->hideForm();
    QTRY_COMPARE(wmState(form), QString());
    for (const QString &picture : shownPictures())
        QVERIFY2(!Picture::isKept(picture), qPrintable(picture));
    QCOMPARE(form->backingStore()->size(), QSize(0, 0));

    form->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    if (form == Form3)
        Form3->Timer1->setEnabled(false);
    QTRY_COMPARE(form->pos(), place);
    QTRY_COMPARE(onScreen(), before);
}

KIVORA_TEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
