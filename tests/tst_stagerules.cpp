// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// The game as a player meets it in the stage window: the reset when a game
// starts, the countdown, the two-second penalty, finding differences, moving
// through the levels, winning, running out of time, closing the window and
// the stage menu. Clicks go to the window at client coordinates, so they
// reach whatever component lies on top there, as a real click would.
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/BevelPanel.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"
#include "widgets/Timer.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QPoint panelOrigin()
{
    return {LevelTable::clickPanelRect.left, LevelTable::clickPanelRect.top};
}

QRect toQRect(const LevelTable::Rect &r)
{
    return {r.left, r.top, r.width, r.height};
}

// Indices into the level table of a level's five differences.
QList<int> differencesOf(int level)
{
    // Scans the whole table in order, so the indices come out ascending and match the order in
    // which finishLevel finds them. A level with no entries gives an empty list. The tests index
    // up to [4], so they rely on each level having five entries.
    QList<int> indices;
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        if (LevelTable::differences[i].level == level)
            indices << i;
    }
    return indices;
}

// Returns the first entry whose hotspot name matches, or -1 if none does. Callers pass the result
// straight into findDifference or the table, so the name must exist.
int differenceByHotspot(const QString &hotspot)
{
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        if (qs(LevelTable::differences[i].hotspot) == hotspot)
            return i;
    }
    return -1;
}

// The middle of a hotspot, in click-panel coordinates.
QPoint hotspotCentre(int index)
{
    // For a whole-pixel QRect the centre is ((left + right) / 2, (top + bottom) / 2), where right
    // = left + width - 1. For example, left 10 and width 20 give right 29 and a centre x of 19.
    return toQRect(LevelTable::differences[index].hotspotRect).center();
}

// QTest's window-handle clicks take window coordinates. These include anything above the client
// area, such as the menu bar, so client points are mapped up through the client area first.
QPoint toWindow(QPoint client)
{
    return Form3->clientArea()->mapTo(Form3, client);
}

enum class Press { Click, DoubleClick };

// Sending the event through the window handle lets Qt pick the receiver by normal hit-testing. The
// topmost visible child at that point gets it, so stacked panels and markers behave as they would
// for a real click.
void clickAtClient(QPoint client, Qt::MouseButton button = Qt::LeftButton, Press how = Press::Click)
{
    if (how == Press::DoubleClick)
        QTest::mouseDClick(Form3->windowHandle(), button, {}, toWindow(client));
    else
        QTest::mouseClick(Form3->windowHandle(), button, {}, toWindow(client));
}

void clickInPanel(QPoint panelPoint, Qt::MouseButton button = Qt::LeftButton, Press how = Press::Click)
{
    // Panel points are relative to the click panel's top-left. Adding panelOrigin turns them into
    // client coordinates.
    clickAtClient(panelOrigin() + panelPoint, button, how);
}

void findDifference(int index)
{
    clickInPanel(hotspotCentre(index));
}

void finishLevel(int level)
{
    // Finds the level's differences in table order. The last find moves the game on, so a
    // following finishLevel(level + 1) hits the next level's pair, which is now on top.
    for (int i : differencesOf(level))
        findDifference(i);
}

// Names of the markers that are shown, by their own visibility flag.
QStringList shownMarkers()
{
    // isHidden reads only the marker's own flag, so markers on a panel hidden after its level is
    // done still count. The list follows table order, and tests that compare whole lists depend on
    // that order.
    QStringList names;
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        if (!Form3->marker(i)->isHidden())
            names << Form3->marker(i)->objectName();
    }
    return names;
}

QString countdownText()
{
    // Label2 holds the countdown digits, so the seconds left are read as text, exactly as shown.
    return Form3->Label2->text();
}

// Receives the web addresses the menu asks the desktop to open, so that no
// browser starts.
class AddressCatcher : public QObject
{
    Q_OBJECT

public:
    // Each address the desktop was asked to open, in the order the requests came.
    QList<QUrl> opened;

public slots:
    // setUrlHandler is given this method by name, so it must stay a slot named open taking a const
    // QUrl reference.
    void open(const QUrl &url) { opened << url; }
};

} // namespace

class TestStageRules : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyGameStartsAtLevelOneWithEightySeconds_data();
    void everyGameStartsAtLevelOneWithEightySeconds();
    void aRefusedTimerAtTheResetLeavesACleanLevelOne();
    void theCountdownTicksDownAndRunsOutAtZero_data();
    void theCountdownTicksDownAndRunsOutAtZero();
    void pressesCostTwoSecondsOnlyOnTheSceneAndOnShownMarkers_data();
    void pressesCostTwoSecondsOnlyOnTheSceneAndOnShownMarkers();
    void aHotspotFindsItsDifferenceAnywhereInsideIt_data();
    void aHotspotFindsItsDifferenceAnywhereInsideIt();
    void findingTheLastDifferenceOfALevelMovesOn_data();
    void findingTheLastDifferenceOfALevelMovesOn();
    void aDoubleClickOnALevelsLastDifferenceFindsNothingInTheNext_data();
    void aDoubleClickOnALevelsLastDifferenceFindsNothingInTheNext();
    void aFoundDifferenceClickedAgainChangesNothing();
    void aWholeGameThroughAllTwentyFiveDifferences();
    void closingTheStageMidLevelReturnsToTheTitle();
    void aboutShowsTheSplashAndTheGameRunsOnBehindIt();
    void theWebLinksOpenTheSameHomePagesAsTheTitleWindow();
    void theAnswerIsAJokeAndTimeCanRunOutWhileItIsShown();
    void theRealCountdownKeepsTickingBehindTheAnswerBox();
    void closeFromTheStageMenuEndsTheProgram();

private:
    // "Go" in the title window, as the player starts a game. With the clock
    // held, no real tick can land between the steps of a test.
    void startGame(bool holdClock = true);

    // Rebuilt in init and destroyed in cleanup. QtTest runs these around every test function and
    // every data row, so no game state carries over between cases.
    std::unique_ptr<Forms> forms;
};

void TestStageRules::init()
{
    forms = std::make_unique<Forms>();
    // The splash window's own timer has nothing to do with these tests.
    Form2->Timer1->setEnabled(false);
}

void TestStageRules::cleanup()
{
    // The refuse-starts switch belongs to Timer, not to the forms, so it outlives them. It must be
    // turned off here, or later cases would find timers refusing to start.
    Timer::setRefuseStarts(false);
    forms.reset();
}

void TestStageRules::startGame(bool holdClock)
{
    // Shows the title window and calls the Go handler directly. The wait for exposure makes sure
    // the stage has a real window before synthetic mouse events are sent to its handle. The checks
    // then confirm the hand-over: title hidden, countdown running.
    Form1->showForm();
    Form1->Label3Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QVERIFY(Form1->isHidden());
    QVERIFY(Form3->Timer1->isEnabled());
    if (holdClock)
        Form3->Timer1->setEnabled(false);
}

// The four ways a game can have ended before the new one starts. Each row leaves different rings,
// level and seconds behind for the reset to clear.
void TestStageRules::everyGameStartsAtLevelOneWithEightySeconds_data()
{
    QTest::addColumn<QString>("previousGame");
    QTest::newRow("first game of the run") << "none";
    QTest::newRow("after closing the stage at level 3") << "closed";
    QTest::newRow("after running out of time at level 2") << "timed out";
    QTest::newRow("after winning") << "won";
}

void TestStageRules::everyGameStartsAtLevelOneWithEightySeconds()
{
    QFETCH(QString, previousGame);

    if (previousGame != "none") {
        startGame();
        // Leaves the stage at level 3 with one ring showing and 17 seconds, then closes it as the
        // close box would.
        if (previousGame == "closed") {
            finishLevel(1);
            finishLevel(2);
            findDifference(differencesOf(3)[0]);
            Form3->setCountdown(17);
            Form3->close();
        } else if (previousGame == "timed out") {
            finishLevel(1);
            findDifference(differencesOf(2)[3]);
            Form3->setCountdown(1);
            Form3->Timer1Timer();
        } else {
            // Finding all differences of every level wins the game.
            for (int level = 1; level <= LevelTable::levelCount; ++level)
                finishLevel(level);
        }
        // Whichever way it ended, the game is over and its clock stopped.
        QVERIFY(Form3->isHidden());
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form3->Timer1->isEnabled());
    }

    // The clock is not held here, so the check below can see that the reset turned it on again.
    startGame(false);
    QCOMPARE(countdownText(), QString("80"));
    QCOMPARE(Form3->windowTitle(), QString("Kivora 第一關"));
    // Every panel is shown again, including those hidden when earlier levels were finished.
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        QVERIFY2(!Form3->clickPanel(level)->isHidden(), qPrintable(QString::number(level)));
        QVERIFY2(!Form3->referencePanel(level)->isHidden(), qPrintable(QString::number(level)));
    }
    QCOMPARE(Form3->currentLevel(), 1);
    QCOMPARE(shownMarkers(), QStringList());
    QVERIFY(Form3->Timer1->isEnabled());

    // And it plays from level 1: the first find rings a level-1 difference.
    Form3->Timer1->setEnabled(false);
    // Table entry 0 belongs to level 1, and its ring is the marker named Image7.
    findDifference(0);
    QCOMPARE(shownMarkers(), QStringList{"Image7"});
    // isVisible also needs every parent to be shown, so this proves the ring is really on screen,
    // not just unflagged.
    QVERIFY(Form3->marker(0)->isVisible());
}

void TestStageRules::aRefusedTimerAtTheResetLeavesACleanLevelOne()
{
    // A game that got to level 2 with rings showing, then closed.
    startGame();
    finishLevel(1);
    findDifference(differencesOf(2)[0]);
    Form3->setCountdown(17);
    Form3->close();
    QVERIFY(Form3->isHidden());

    // From here timer starts are refused, so the reset's attempt to start the countdown fails. The
    // box reader is armed to capture the one modal box that follows.
    Timer::setRefuseStarts(true);
    ModalBoxReader box;
    box.armOnce();
    // Go is pressed while the refusal is on. The reset still runs in full, and only the clock
    // stays off.
    Form1->Label3Click();

    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("Not enough timers available."));
    // The error box stands over a whole level 1, shown all the same.
    QVERIFY(Form3->isVisible());
    QCOMPARE(countdownText(), QString("80"));
    QCOMPARE(Form3->windowTitle(), QString("Kivora 第一關"));
    QCOMPARE(Form3->currentLevel(), 1);
    for (int level = 1; level <= LevelTable::levelCount; ++level)
        QVERIFY(!Form3->clickPanel(level)->isHidden());
    QCOMPARE(shownMarkers(), QStringList());
    // The refused start leaves the countdown stopped, even though level 1 is set up.
    QVERIFY(!Form3->Timer1->isEnabled());
}

// Each row sets a countdown, runs one manual tick and states the expected digits. It also states
// whether that tick ends the game. The last row checks that running out works the same at a later
// level.
void TestStageRules::theCountdownTicksDownAndRunsOutAtZero_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("80 to 79") << 1 << 80 << "79" << false;
    QTest::newRow("10 to 9") << 1 << 10 << "9" << false;
    QTest::newRow("2 to 1") << 1 << 2 << "1" << false;
    QTest::newRow("1 to 0 ends the game") << 1 << 1 << "0" << true;
    QTest::newRow("1 to 0 ends the game at level 4") << 4 << 1 << "0" << true;
}

void TestStageRules::theCountdownTicksDownAndRunsOutAtZero()
{
    QFETCH(int, level);
    QFETCH(int, before);
    QFETCH(QString, after);
    QFETCH(bool, timeOut);

    startGame(false);
    // Earlier levels are finished first so the tick happens at the wanted level. The countdown is
    // then set after the level change, because moving on replaces it with the new level's
    // allowance.
    for (int l = 1; l < level; ++l)
        finishLevel(l);
    Form3->setCountdown(before);
    // One manual tick takes off one second. For example, 10 becomes "9", and 1 becomes "0", which
    // ends the game.
    Form3->Timer1Timer();

    QCOMPARE(countdownText(), after);
    // The digits keep their left edge and the box follows their number.
    QCOMPARE(Form3->Label2->pos(), QPoint(224, 456));
    QCOMPARE(Form3->Label2->size(), Form3->Label2->sizeHint());
    // Running out hides the stage, shows the title window and stops the clock. It never asks the
    // program to quit.
    QCOMPARE(Form3->isVisible(), !timeOut);
    QCOMPARE(Form1->isVisible(), timeOut);
    QCOMPARE(Form3->Timer1->isEnabled(), !timeOut);
    QCOMPARE(Form3->currentLevel(), level);
    QVERIFY(!Application::instance()->quitRequested());
}

void TestStageRules::pressesCostTwoSecondsOnlyOnTheSceneAndOnShownMarkers_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("foundFirst");    // hotspot found before the press, if any
    QTest::addColumn<QPoint>("at");             // client coordinates
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    // Points built on o are click-panel spots moved into client coordinates. The others are
    // already client coordinates: the reference panel is taken to start at (408, 48), the
    // countdown digits at (224, 456) and the heading at (16, 9).
    const QPoint o = panelOrigin();
    const QPoint scene = o + QPoint(120, 200);             // level 1: nothing there but the picture
    const QPoint image7Rim = o + QPoint(170, 89);          // inside marker Image7, above hotspot Image3
    const QPoint image42Side = o + QPoint(40, 170);        // inside marker Image42, right of hotspot Image44
    const QPoint image3Middle = o + hotspotCentre(0);
    const QPoint reference(408 + 120, 48 + 200);
    const QPoint clickFrame = o + QPoint(1, 200);
    const QPoint referenceFrame(408 + 358, 48 + 200);
    const QPoint label2(224 + 10, 456 + 30);
    const QPoint label7(16 + 40, 9 + 10);
    const QPoint background(392, 200);                     // between the two stacks
    const QPoint strip(300, 2);

    // A wrong press costs two seconds but never brings the countdown below 1. For example, 3
    // leaves 1, while at 2 or 1 nothing is taken, so a press alone cannot end the game.
    QTest::newRow("left press on the scene at 80") << 1 << "" << scene << Qt::LeftButton << false << 80 << 78;
    QTest::newRow("at 4 leaves 2") << 1 << "" << scene << Qt::LeftButton << false << 4 << 2;
    QTest::newRow("at 3 leaves 1") << 1 << "" << scene << Qt::LeftButton << false << 3 << 1;
    QTest::newRow("at 2 costs nothing") << 1 << "" << scene << Qt::LeftButton << false << 2 << 2;
    QTest::newRow("at 1 costs nothing") << 1 << "" << scene << Qt::LeftButton << false << 1 << 1;
    QTest::newRow("right press on the scene") << 1 << "" << scene << Qt::RightButton << false << 80 << 78;
    QTest::newRow("middle press on the scene") << 1 << "" << scene << Qt::MiddleButton << false << 80 << 78;
    // A double click counts as two presses: 80 drops to 78 and then 76. From 3 the first press
    // leaves 1, and the second costs nothing.
    QTest::newRow("double click is two presses") << 1 << "" << scene << Qt::LeftButton << true << 80 << 76;
    QTest::newRow("double click from 3 stops at 1") << 1 << "" << scene << Qt::LeftButton << true << 3 << 1;
    // With Image3 not yet found, its ring Image7 is hidden, so the press falls through to the
    // scene and costs as usual. Once Image3 is found, the shown ring takes the press outside the
    // hotspot and still costs two seconds.
    QTest::newRow("scene under a hidden marker") << 1 << "" << image7Rim << Qt::LeftButton << false << 80 << 78;
    QTest::newRow("shown marker outside its hotspot") << 1 << "Image3" << image7Rim << Qt::LeftButton << false << 80 << 78;
    QTest::newRow("right press on a shown marker") << 1 << "Image3" << image7Rim << Qt::RightButton << false << 80 << 78;
    QTest::newRow("level 3 scene") << 3 << "" << o + QPoint(200, 60) << Qt::LeftButton << false << 40 << 38;
    QTest::newRow("level 4 shown marker beside the strip") << 4 << "Image44" << image42Side << Qt::LeftButton << false << 30 << 28;
    QTest::newRow("level 5 scene") << 5 << "" << o + QPoint(300, 60) << Qt::LeftButton << false << 30 << 28;

    // Free presses: a found hotspot under its own ring, any non-left button on a hotspot, and the
    // back and forward buttons anywhere. Also free are everything outside the click picture: the
    // reference side, both panel frames, the countdown, the heading, the background and the top
    // strip.
    QTest::newRow("found hotspot inside its marker is free") << 1 << "Image3" << image3Middle << Qt::LeftButton << false << 80 << 80;
    QTest::newRow("right press on a hotspot is free") << 1 << "" << image3Middle << Qt::RightButton << false << 80 << 80;
    QTest::newRow("middle press on a hotspot is free") << 1 << "" << image3Middle << Qt::MiddleButton << false << 80 << 80;
    QTest::newRow("back button on the scene is free") << 1 << "" << scene << Qt::BackButton << false << 80 << 80;
    QTest::newRow("forward button on a shown marker is free") << 1 << "Image3" << image7Rim << Qt::ForwardButton << false << 80 << 80;
    QTest::newRow("back button double click on the scene is free") << 1 << "" << scene << Qt::BackButton << true << 80 << 80;
    QTest::newRow("reference picture is free") << 1 << "" << reference << Qt::LeftButton << false << 80 << 80;
    QTest::newRow("click panel frame is free") << 1 << "" << clickFrame << Qt::LeftButton << false << 80 << 80;
    QTest::newRow("reference panel frame is free") << 1 << "" << referenceFrame << Qt::LeftButton << false << 80 << 80;
    QTest::newRow("countdown digits are free") << 1 << "" << label2 << Qt::LeftButton << false << 80 << 80;
    QTest::newRow("heading is free") << 1 << "" << label7 << Qt::LeftButton << false << 80 << 80;
    QTest::newRow("white background is free") << 1 << "" << background << Qt::LeftButton << false << 80 << 80;
    QTest::newRow("top strip is free") << 1 << "" << strip << Qt::LeftButton << false << 80 << 80;
}

void TestStageRules::pressesCostTwoSecondsOnlyOnTheSceneAndOnShownMarkers()
{
    QFETCH(int, level);
    QFETCH(QString, foundFirst);
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, before);
    QFETCH(int, after);

    startGame();
    for (int l = 1; l < level; ++l)
        finishLevel(l);
    // Finding a hotspot first shows its ring, so the press can land on a shown marker instead of
    // the bare scene.
    if (!foundFirst.isEmpty())
        findDifference(differenceByHotspot(foundFirst));
    QCOMPARE(Form3->currentLevel(), level);
    // Taken after the setup finds, so only a change caused by the press itself would show up.
    const QStringList markersBefore = shownMarkers();
    Form3->setCountdown(before);

    clickAtClient(at, button, doubleClick ? Press::DoubleClick : Press::Click);

    QCOMPARE(countdownText(), QString::number(after));
    // A press finds nothing and never ends the game.
    QCOMPARE(shownMarkers(), markersBefore);
    QCOMPARE(Form3->currentLevel(), level);
    QVERIFY(Form3->isVisible());
    QVERIFY(Form1->isHidden());
}

void TestStageRules::aHotspotFindsItsDifferenceAnywhereInsideIt_data()
{
    QTest::addColumn<int>("level");
    // Press and release points are given separately. A find needs both inside the hotspot, as the
    // row that releases 30 pixels lower shows.
    QTest::addColumn<QPoint>("pressAt");     // click-panel coordinates
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<QString>("found");      // marker shown afterwards, or empty

    QTest::newRow("middle of the seam") << 1 << QPoint(188, 110) << QPoint(188, 110) << "Image7";
    // Two rows test the hotspot edge. (68, 75) finds Image8, while (67, 80), one pixel to the
    // left, finds nothing.
    QTest::newRow("corner of the tiny dot") << 1 << QPoint(68, 75) << QPoint(68, 75) << "Image8";
    // The level-4 rows show that a hotspot can reach well beyond its ring. A press there still
    // finds the difference.
    QTest::newRow("hair strip far above its ring") << 4 << QPoint(20, 126) << QPoint(20, 126) << "Image42";
    QTest::newRow("hair strip far below its ring") << 4 << QPoint(31, 272) << QPoint(31, 272) << "Image42";
    QTest::newRow("stem above its ring") << 4 << QPoint(320, 268) << QPoint(320, 268) << "Image38";
    QTest::newRow("stem below its ring") << 4 << QPoint(320, 336) << QPoint(320, 336) << "Image38";
    QTest::newRow("crease past the picture's bottom edge") << 2 << QPoint(130, 355) << QPoint(130, 355) << "Image14";
    QTest::newRow("released outside the hotspot") << 1 << QPoint(188, 110) << QPoint(188, 140) << "";
    QTest::newRow("one pixel left of the hotspot") << 1 << QPoint(67, 80) << QPoint(67, 80) << "";
}

void TestStageRules::aHotspotFindsItsDifferenceAnywhereInsideIt()
{
    QFETCH(int, level);
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(QString, found);

    startGame();
    for (int l = 1; l < level; ++l)
        finishLevel(l);
    const QStringList markersBefore = shownMarkers();
    Form3->setCountdown(20);

    // A plain mouseClick would press and release at one point. Separate calls allow a release away
    // from the press.
    QTest::mousePress(Form3->windowHandle(), Qt::LeftButton, {}, toWindow(panelOrigin() + pressAt));
    QTest::mouseRelease(Form3->windowHandle(), Qt::LeftButton, {}, toWindow(panelOrigin() + releaseAt));

    QStringList expected = markersBefore;
    if (!found.isEmpty()) {
        expected << found;
        // A find costs nothing and changes nothing else.
        QCOMPARE(countdownText(), QString("20"));
        QVERIFY(Form3->findChild<Picture *>(found)->isVisible());
    }
    // Both lists are sorted before comparing. The found marker is appended at the end, while
    // shownMarkers lists markers in table order.
    expected.sort();
    QStringList shown = shownMarkers();
    shown.sort();
    QCOMPARE(shown, expected);
    QCOMPARE(Form3->currentLevel(), level);
}

// Moving on replaces the countdown with the next level's allowance, however many seconds were
// left. For example, 1 second at level 1 becomes "60". Winning at level 5 keeps the seconds as
// they were, here "8", and keeps the level-5 caption. The captions are compared exactly, spaces
// included.
void TestStageRules::findingTheLastDifferenceOfALevelMovesOn_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("foundLast");    // place in the level's list of the one found last
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<QString>("countdown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("level 1 with 1 second left") << 1 << 4 << 1 << "60" << "Kivora  第二關";
    QTest::newRow("level 1, seam found last") << 1 << 0 << 57 << "60" << "Kivora  第二關";
    QTest::newRow("level 2 with 59 left") << 2 << 2 << 59 << "40" << "Kivora  第三關";
    QTest::newRow("level 3 with 3 left") << 3 << 3 << 3 << "30" << "Kivora  第四關";
    QTest::newRow("level 4 puts level 5's 30 on") << 4 << 1 << 12 << "30" << "Kivora  第五關";
    QTest::newRow("level 5 wins the game") << 5 << 4 << 8 << "8" << "Kivora  第五關";
}

void TestStageRules::findingTheLastDifferenceOfALevelMovesOn()
{
    QFETCH(int, level);
    QFETCH(int, foundLast);
    QFETCH(int, secondsLeft);
    QFETCH(QString, countdown);
    QFETCH(QString, caption);

    // The clock is left running so the checks below can see that it keeps running after the level
    // changes.
    startGame(false);
    for (int l = 1; l < level; ++l)
        finishLevel(l);
    const QList<int> five = differencesOf(level);
    // All but the chosen difference are found first. The order of finds is therefore irrelevant,
    // and only the last find moves the game on.
    for (int i = 0; i < five.size(); ++i) {
        if (i != foundLast)
            findDifference(five[i]);
    }
    // Four found: still this level, nothing else changed.
    QCOMPARE(Form3->currentLevel(), level);
    Form3->setCountdown(secondsLeft);

    findDifference(five[foundLast]);

    QCOMPARE(countdownText(), countdown);
    QCOMPARE(Form3->windowTitle(), caption);
    // The finished level's five rings all stay shown after the change.
    for (int i : five)
        QVERIFY(!Form3->marker(i)->isHidden());
    if (level < LevelTable::levelCount) {
        QVERIFY(Form3->clickPanel(level)->isHidden());
        QVERIFY(Form3->referencePanel(level)->isHidden());
        QCOMPARE(Form3->currentLevel(), level + 1);
        QVERIFY(Form3->clickPanel(level + 1)->isVisible());
        QVERIFY(Form3->referencePanel(level + 1)->isVisible());
        for (int i : differencesOf(level + 1))
            QVERIFY(Form3->marker(i)->isHidden());
        QVERIFY(Form3->isVisible());
        QVERIFY(Form1->isHidden());
        QVERIFY(Form3->Timer1->isEnabled());
    } else {
        // Won: back to the title, clock stopped, level 5 left as it was.
        QVERIFY(Form3->isHidden());
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form3->Timer1->isEnabled());
        QVERIFY(!Form3->clickPanel(5)->isHidden());
        QVERIFY(!Application::instance()->quitRequested());
    }
}

void TestStageRules::aDoubleClickOnALevelsLastDifferenceFindsNothingInTheNext_data()
{
    // The first click of the double click finds the level's last difference;
    // its second press lands on the next level's pair, which now lies on top.
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("last");      // hotspot double-clicked last
    QTest::addColumn<QPoint>("at");         // click-panel coordinates
    QTest::addColumn<QString>("countdown"); // after the double click
    // Level 3's last hotspot at (20, 220) is under level 4's hair strip, Image44. The second press
    // lands there but finds nothing, and costs nothing, so level 4's 30 seconds stay. In the
    // second row the second press hits level 2's scene: 60 minus 2 gives 58.
    QTest::newRow("Image32 over level 4's hair strip Image44") << 3 << "Image32" << QPoint(20, 220) << "30";
    QTest::newRow("Image3 over level 2's scene: still a wrong press") << 1 << "Image3" << QPoint(188, 110) << "58";
}

void TestStageRules::aDoubleClickOnALevelsLastDifferenceFindsNothingInTheNext()
{
    QFETCH(int, level);
    QFETCH(QString, last);
    QFETCH(QPoint, at);
    QFETCH(QString, countdown);

    startGame();
    for (int l = 1; l < level; ++l)
        finishLevel(l);
    const int lastIndex = differenceByHotspot(last);
    // Guards the row: the point must really lie inside the last hotspot, or the first click would
    // not finish the level.
    QVERIFY(toQRect(LevelTable::differences[lastIndex].hotspotRect).contains(at));
    for (int i : differencesOf(level)) {
        if (i != lastIndex)
            findDifference(i);
    }

    clickInPanel(at, Qt::LeftButton, Press::DoubleClick);

    QCOMPARE(Form3->currentLevel(), level + 1);
    // The expected caption comes from the level table, not a literal, so it follows whatever the
    // table holds for the next level.
    QCOMPARE(Form3->windowTitle(), qs(LevelTable::level(level + 1).caption));
    QCOMPARE(countdownText(), countdown);
    for (int i : differencesOf(level + 1))
        QVERIFY2(Form3->marker(i)->isHidden(), qPrintable(Form3->marker(i)->objectName()));
}

void TestStageRules::aFoundDifferenceClickedAgainChangesNothing()
{
    startGame();
    const QList<int> level1 = differencesOf(1);
    findDifference(level1[1]);
    findDifference(level1[2]);
    Form3->setCountdown(50);

    // The found difference is pressed once, then double-clicked: three more presses in all. None
    // of them costs time, rings anything, or moves the level on.
    findDifference(level1[1]);
    clickInPanel(hotspotCentre(level1[1]), Qt::LeftButton, Press::DoubleClick);

    QCOMPARE(countdownText(), QString("50"));
    // level1[1] and level1[2] ring as Image8 and Image9, and only those two are shown.
    QCOMPARE(shownMarkers(), QStringList({"Image8", "Image9"}));
    QCOMPARE(Form3->currentLevel(), 1);
    QCOMPARE(Form3->windowTitle(), QString("Kivora 第一關"));
}

void TestStageRules::aWholeGameThroughAllTwentyFiveDifferences()
{
    startGame();
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        const LevelTable::Level &l = LevelTable::level(level);
        QCOMPARE(Form3->currentLevel(), level);
        QCOMPARE(countdownText(), QString::number(l.allowance));
        QCOMPARE(Form3->windowTitle(), qs(l.caption));
        // The pair on top is this level's: its pictures are what a press hits.
        const QPoint sceneInClient = panelOrigin() + QPoint(6, 360 - 8);
        // childAt returns the topmost child at the point. So this shows the current level's click
        // picture lies over all others near the panel's bottom-left corner, and the next line does
        // the same for its reference picture.
        QCOMPARE(Form3->clientArea()->childAt(sceneInClient)->objectName(), qs(l.clickPicture));
        QCOMPARE(Form3->clientArea()->childAt(QPoint(414, 400))->objectName(), qs(l.referencePicture));

        const QList<int> five = differencesOf(level);
        for (int n = 0; n < five.size(); ++n) {
            // The clock stays held until the very last find, so no real tick shifts the countdown
            // mid-game. It is then turned on so the win can be seen to stop it.
            if (level == LevelTable::levelCount && n == 4)
                Form3->Timer1->setEnabled(true);   // so the win has a clock to stop
            findDifference(five[n]);
            QVERIFY2(!Form3->marker(five[n])->isHidden(), qPrintable(Form3->marker(five[n])->objectName()));
            // Only the first four finds keep the allowance unchanged. After the fifth, the next
            // level's allowance is checked at the top of the loop.
            if (n < 4)
                QCOMPARE(countdownText(), QString::number(l.allowance));
        }
    }
    QVERIFY(Form3->isHidden());
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form3->Timer1->isEnabled());
    // Five levels of five differences: all 25 rings end up flagged shown.
    QCOMPARE(shownMarkers().size(), 25);
}

void TestStageRules::closingTheStageMidLevelReturnsToTheTitle()
{
    startGame(false);
    finishLevel(1);
    finishLevel(2);
    findDifference(differencesOf(3)[2]);
    Form3->setCountdown(17);

    // Closing hides the stage instead of destroying it. The checks below read the state it was
    // left in.
    Form3->close();   // as the close box does

    QVERIFY(Form3->isHidden());
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form3->Timer1->isEnabled());
    QVERIFY(!Application::instance()->quitRequested());
    // Hidden, not torn down: everything waits as it was for the next reset.
    QCOMPARE(countdownText(), QString("17"));
    QCOMPARE(Form3->windowTitle(), QString("Kivora  第三關"));
    QCOMPARE(Form3->currentLevel(), 3);
    // Levels 1 and 2 give 5 rings each, plus the one found at level 3: 11 in all.
    QCOMPARE(shownMarkers().size(), 11);
}

void TestStageRules::aboutShowsTheSplashAndTheGameRunsOnBehindIt()
{
    startGame(false);
    findDifference(differencesOf(1)[3]);
    Form3->setCountdown(50);
    // The stage menu's About entry is looked up by object name, and the test fails early if it is
    // missing.
    auto *about = Form3->MainMenu1->findChild<QAction *>("About1");
    QVERIFY(about);

    about->trigger();
    QVERIFY(Form2->isVisible());
    QCOMPARE(splashTickCount(), 1);
    QVERIFY(Form3->isVisible());
    QVERIFY(Form3->Timer1->isEnabled());
    QCOMPARE(countdownText(), QString("50"));

    // The splash hands over after its third tick; the game is still on.
    for (int tick = 0; tick < 3; ++tick)
        Form2->Timer1Timer();
    QVERIFY(Form2->isHidden());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form3->isVisible());
    QVERIFY(Form3->Timer1->isEnabled());
    // A manual tick after the splash is gone takes 50 to 49. This proves the countdown still runs.
    Form3->Timer1Timer();
    QCOMPARE(countdownText(), QString("49"));

    // "Go" now brings the running game to the front without a reset.
    Form1->Label3Click();
    QVERIFY(Form1->isHidden());
    QVERIFY(Form3->isVisible());
    QCOMPARE(countdownText(), QString("49"));
    // Image10 is the ring of level1[3], found before About was opened. The reset that Go would
    // normally do did not clear it.
    QCOMPARE(shownMarkers(), QStringList{"Image10"});
    QVERIFY(Form3->Timer1->isEnabled());
}

void TestStageRules::theWebLinksOpenTheSameHomePagesAsTheTitleWindow()
{
    // Both schemes go to the catcher, so the menu's links open no browser. The scope guard removes
    // the handlers even when a check ends the test early.
    AddressCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    const auto release = qScopeGuard([] {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    });
    startGame(false);
    Form3->setCountdown(33);

    // For each name the stage entry fires before the title entry. The captured order is therefore
    // N9 stage, N9 title, N10 stage, N10 title, which the indices below rely on.
    for (const char *entry : {"N9", "N10"}) {
        auto *stageEntry = Form3->MainMenu1->findChild<QAction *>(entry);
        auto *titleEntry = Form1->MainMenu1->findChild<QAction *>(entry);
        QVERIFY(stageEntry && titleEntry);
        stageEntry->trigger();
        titleEntry->trigger();
    }

    QCOMPARE(catcher.opened.size(), 4);
    const QUrl maker = catcher.opened[0];
    const QUrl partner = catcher.opened[2];
    QCOMPARE(catcher.opened[1], maker);
    QCOMPARE(catcher.opened[3], partner);
    QVERIFY(maker != partner);
    for (const QUrl &home : {maker, partner}) {
        // Each address must be absolute with a host, and its path must be empty or "/", which
        // marks a home page.
        QVERIFY2(home.isValid() && !home.isRelative() && !home.host().isEmpty(), qPrintable(home.toString()));
        QVERIFY2(home.path().isEmpty() || home.path() == "/", qPrintable(home.toString()));
    }
    // The game is not interrupted.
    QVERIFY(Form3->isVisible());
    QVERIFY(Form3->Timer1->isEnabled());
    QCOMPARE(countdownText(), QString("33"));
}

void TestStageRules::theAnswerIsAJokeAndTimeCanRunOutWhileItIsShown()
{
    startGame();
    Form3->setCountdown(1);
    auto *answer = Form3->MainMenu1->findChild<QAction *>("R1");
    QVERIFY(answer);

    // The last second runs out while the box is up; the box stays until closed.
    bool boxStillUpAfterTimeOut = false;
    // trigger blocks while the answer box runs its own modal loop. This zero-delay shot therefore
    // runs inside that loop: it ticks the last second away and then checks the box is still the
    // active modal widget.
    QTimer::singleShot(0, Form3, [&] {
        Form3->Timer1Timer();
        boxStillUpAfterTimeOut = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr;
    });
    ModalBoxReader box;
    box.armOnce();
    answer->trigger();

    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("唬你的，根本沒有解答^^！"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    // The box carries the application's title, and its icon must be NoIcon.
    QCOMPARE(box.title, Application::title());
    QVERIFY(boxStillUpAfterTimeOut);
    // The time-out ran while the box was up and ended the game fully: countdown 0, stage hidden,
    // title shown.
    QCOMPARE(countdownText(), QString("0"));
    QVERIFY(Form3->isHidden());
    QVERIFY(Form1->isVisible());
}

// The one test on real time: the box's own event loop must deliver the
// countdown's real ticks, so no pause around the box may slip through.
void TestStageRules::theRealCountdownKeepsTickingBehindTheAnswerBox()
{
    startGame(false);
    Form3->setCountdown(50);
    bool boxUp = false;
    bool enabledInBox = false;
    bool tickedInBox = false;
    // Runs inside the answer box's modal loop. It waits up to five seconds of real time for a real
    // tick to bring the countdown below 50, then accepts the box so trigger can return.
    QTimer::singleShot(0, Form3, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        boxUp = box != nullptr;
        enabledInBox = Form3->Timer1->isEnabled();
        tickedInBox = QTest::qWaitFor([] { return Form3->countdown() < 50; }, 5000);
        if (box)
            box->accept();
    });
    menuEntry(Form3->MainMenu1, "R1")->trigger();

    QVERIFY(boxUp);
    QVERIFY(enabledInBox);
    QVERIFY(tickedInBox);
    // The clock is still running after the box closes.
    QVERIFY(Form3->Timer1->isEnabled());
}

// Last: the request to end the program is not taken back within a run.
void TestStageRules::closeFromTheStageMenuEndsTheProgram()
{
    // This test asks the program to quit, a request that cannot be taken back within a run, so it
    // comes last.
    startGame();
    QVERIFY(!Application::instance()->quitRequested());
    auto *close = Form3->MainMenu1->findChild<QAction *>("E3");
    QVERIFY(close);
    // Triggering the stage menu's E3 entry asks the program to quit.
    close->trigger();
    QVERIFY(Application::instance()->quitRequested());
}

KIVORA_TEST_MAIN(TestStageRules)
#include "tst_stagerules.moc"
