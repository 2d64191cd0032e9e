// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// The game on Qt's native Wayland platform, run by wayland-play.sh under a
// headless compositor. A headless compositor takes no input from outside, so
// the player's moves come from inside: "Go" through its accessible press
// action, as an assistive tool would press it, and the click on a difference
// through Qt's test events, delivered to the window as the platform delivers
// a pointer's. The screenshot is the compositor's own, Qt's title bar and all.
#include "AccessibleFind.h"
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"

#include <QAccessible>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

namespace {

QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << text;
    previousHandler(type, context, text);
}

// The compositor's picture of its whole output, saved in the test's output
// folder as NAME.png.
bool screenshot(const QString &name)
{
    const QString dir = qEnvironmentVariable("KIVORA_SHOT_DIR");
    if (dir.isEmpty())
        return true;
    QDir out(dir);
    for (const QString &old : out.entryList({QStringLiteral("wayland-screenshot-*.png")}))
        out.remove(old);
    QProcess shooter;
    shooter.setWorkingDirectory(dir);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    // The compositor answers between two of our frames: keep ours going.
    if (!QTest::qWaitFor([&] { return shooter.state() == QProcess::NotRunning; }, 10000)) {
        shooter.kill();
        return false;
    }
    const QStringList shots = out.entryList({QStringLiteral("wayland-screenshot-*.png")});
    return shooter.exitCode() == 0 && shots.size() == 1
        && out.rename(shots.first(), name + QStringLiteral(".png"));
}

} // namespace

class TestWaylandPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aGameStartsAndADifferenceIsFound();
};

void TestWaylandPlay::initTestCase()
{
    // Qt chose the platform itself, from the session's environment.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    previousHandler = qInstallMessageHandler(keepWarnings);
}

void TestWaylandPlay::aGameStartsAndADifferenceIsFound()
{
    Forms forms;
    Form2->Timer1->setEnabled(false);
    Form2->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));

    // The splash hands over to the title window on its fourth tick.
    for (int tick = 0; tick < 3; ++tick)
        Form2->Timer1Timer();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QVERIFY(!Form2->isVisible());
    QTest::qWait(300);
    QVERIFY(screenshot(QStringLiteral("1-title")));

    QAccessibleInterface *go = findByName(QAccessible::queryAccessibleInterface(Form1), QAccessible::Button,
                                          QStringLiteral("Go"));
    QVERIFY(go && go->actionInterface());
    go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form3->currentLevel(), 1);
    QVERIFY(Form3->Timer1->isEnabled());
    const int countdown = Form3->countdown();

    // The middle of level 1's first difference, clicked in the left picture.
    const LevelTable::Difference &first = LevelTable::differences.front();
    const QPoint inPanel(first.hotspotRect.left + first.hotspotRect.width / 2,
                         first.hotspotRect.top + first.hotspotRect.height / 2);
    const QPoint client = QPoint(LevelTable::clickPanelRect.left, LevelTable::clickPanelRect.top) + inPanel;
    QVERIFY(!Form3->marker(0)->isVisible());
    QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {}, Form3->clientArea()->mapTo(Form3, client));
    QTRY_VERIFY(Form3->marker(0)->isVisible());
    QCOMPARE(Form3->countdown(), countdown); // a found difference costs nothing
    QTest::qWait(300);
    QVERIFY(screenshot(QStringLiteral("2-stage-one-found")));

    // Nothing on the way: no warning from Qt's Wayland platform or the game.
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    Form3->Timer1->setEnabled(false);
}

KIVORA_TEST_MAIN(TestWaylandPlay)
#include "tst_waylandplay.moc"
