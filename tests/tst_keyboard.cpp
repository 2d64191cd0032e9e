// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// The game by keyboard: Tab and Return from the title window, the arrow keys
// and Space on the stage; a held key runs its command once, and a web address
// is handed over without the game waiting for it.
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/CrossHair.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"
#include "widgets/WebOpener.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QWindow>

namespace {

// Stands in for the browser: remembers the addresses it is given, on
// whichever thread gives them.
struct BrowserStandIn {
    QMutex mutex;
    QList<QUrl> opened;

    void add(const QUrl &address)
    {
        QMutexLocker lock(&mutex);
        opened << address;
    }
    QList<QUrl> seen()
    {
        WebOpener::instance()->waitForLaunches();
        QMutexLocker lock(&mutex);
        return opened;
    }
};

// A key held down: the press, then `repeats` auto-repeated release and press
// pairs as the window system sends them, then the release; each through the
// window system's path, where shortcuts are looked for.
void holdKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text, int repeats)
{
    QWindow *handle = window->windowHandle();
    QTest::simulateEvent(handle, true, key, modifiers, text, false);
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(handle, false, key, modifiers, text, true);
        QTest::simulateEvent(handle, true, key, modifiers, text, true);
    }
    QTest::simulateEvent(handle, false, key, modifiers, text, false);
}

// The point of the click-set picture nearest the hotspot's centre that the
// arrow keys reach from the picture's centre, in steps of 5.
QPoint reachable(const LevelTable::Difference &d)
{
    const auto snap = [](int v) { return 175 + 5 * qRound((v - 175) / 5.0); };
    const LevelTable::Rect &r = d.hotspotRect;
    return {snap(r.left - LevelTable::sceneOffset + r.width / 2), snap(r.top - LevelTable::sceneOffset + r.height / 2)};
}

// Moves the cross-hair to `to` by arrow keys, Shift for the long steps.
void steer(QPoint to)
{
    CrossHair *hair = Form3->crossHair();
    while (hair->position() != to) {
        const QPoint d = to - hair->position();
        const int along = d.x() != 0 ? d.x() : d.y();
        const Qt::Key key = d.x() > 0 ? Qt::Key_Right
                          : d.x() < 0 ? Qt::Key_Left
                          : d.y() > 0 ? Qt::Key_Down
                                      : Qt::Key_Up;
        const QPoint before = hair->position();
        QTest::keyClick(Form3, key, std::abs(along) >= 25 ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(hair->position() != before);
    }
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabReachesGoAndReturnStartsAGame();
    void arrowsAndSpaceFindEveryDifferenceOfALevel_data();
    void arrowsAndSpaceFindEveryDifferenceOfALevel();
    void aWrongSpaceCostsTwoSeconds();
    void spacePressesThePicturePixelUnderTheCrossHair_data();
    void spacePressesThePicturePixelUnderTheCrossHair();
    void theCrossHairMovesInStepsAndHidesWhenThePointerMoves();
    void aHeldSpacePressesOnce();

    void aHeldAccessKeyRunsItsCommandOnce_data();
    void aHeldAccessKeyRunsItsCommandOnce();
    void aBurstOfWebLinksCostsNoCountdownTick();

private:
    std::unique_ptr<Forms> forms;
    BrowserStandIn browser;
};

void TestKeyboard::init()
{
    forms = std::make_unique<Forms>();
    Form2->Timer1->setEnabled(false);
    WebOpener::instance()->setLauncher([this](const QUrl &address) { browser.add(address); });
}

void TestKeyboard::cleanup()
{
    WebOpener::instance()->waitForLaunches();
    browser.opened.clear();
    forms.reset();
}

void TestKeyboard::tabReachesGoAndReturnStartsAGame()
{
    Form1->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // "Go" may have the focus already, the only component that takes it; it
    // is marked (a dotted frame inside its white box) once Tab is pressed.
    const auto marked = [] {
        // The frame's top edge, a row above any letter.
        const QImage go = Form1->Label3->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int row = int(go.devicePixelRatio());
        for (int x = 0; x < go.width(); ++x)
            if (go.pixel(x, row) != qRgb(255, 255, 255))
                return true;
        return false;
    };
    Form1->Label3->setFocus(Qt::ActiveWindowFocusReason);
    QVERIFY(!marked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Form1->Label3));
    QVERIFY(marked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(Form3->isVisible());
    QVERIFY(Form1->isHidden());
    QCOMPARE(Form3->countdown(), 80);
}

void TestKeyboard::arrowsAndSpaceFindEveryDifferenceOfALevel_data()
{
    QTest::addColumn<int>("level");
    for (int level = 1; level <= LevelTable::levelCount; ++level)
        QTest::addRow("level %d", level) << level;
}

void TestKeyboard::arrowsAndSpaceFindEveryDifferenceOfALevel()
{
    QFETCH(int, level);
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Timer1->setEnabled(false);
    // The levels before by the pointer.
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i)
        if (LevelTable::differences[i].level < level)
            QTest::mouseClick(Form3->hotspot(int(i)), Qt::LeftButton);
    QCOMPARE(Form3->currentLevel(), level);
    const int allowance = Form3->countdown();

    CrossHair *hair = Form3->crossHair();
    QCOMPARE(hair->target(), Form3->clickScene(level));
    QCOMPARE(hair->position(), QPoint(175, 175));
    int found = 0;
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i) {
        const LevelTable::Difference &d = LevelTable::differences[i];
        if (d.level != level)
            continue;
        steer(reachable(d));
        QVERIFY(hair->isVisible());
        QVERIFY(Form3->marker(int(i))->isHidden());
        QTest::keyClick(Form3, Qt::Key_Space);
        QVERIFY2(!Form3->marker(int(i))->isHidden(), d.hotspot.data());
        if (++found < LevelTable::differencesPerLevel)
            QCOMPARE(Form3->countdown(), allowance);
    }
    if (level < LevelTable::levelCount) {
        QCOMPARE(Form3->currentLevel(), level + 1);
        // The next level's picture, from its centre.
        QCOMPARE(hair->target(), Form3->clickScene(level + 1));
        QCOMPARE(hair->position(), QPoint(175, 175));
    } else {
        QVERIFY(Form3->isHidden());
        QVERIFY(Form1->isVisible());
    }
}

void TestKeyboard::aWrongSpaceCostsTwoSeconds()
{
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Timer1->setEnabled(false);
    CrossHair *hair = Form3->crossHair();

    // While the cross-hair is hidden, Space only shows it.
    QVERIFY(hair->isHidden());
    QTest::keyClick(Form3, Qt::Key_Space);
    QVERIFY(hair->isVisible());
    QCOMPARE(Form3->countdown(), 80);

    // The picture's centre is no difference of level 1; Return is Space's twin.
    QTest::keyClick(Form3, Qt::Key_Space);
    QCOMPARE(Form3->countdown(), 78);
    QTest::keyClick(Form3, Qt::Key_Return);
    QCOMPARE(Form3->countdown(), 76);

    // On a found ring, outside its hotspot, as a click there costs.
    Form3->HotspotClick(LevelTable::differences[0]);
    const LevelTable::Rect &ring = LevelTable::differences[0].markerRect;
    const LevelTable::Rect &spot = LevelTable::differences[0].hotspotRect;
    QVERIFY(ring.top + 1 < spot.top);
    hair->setPosition(QPoint(ring.left + ring.width / 2, ring.top + 1) - QPoint(4, 4));
    QTest::keyClick(Form3, Qt::Key_Space);
    QCOMPARE(Form3->countdown(), 74);
    QCOMPARE(Form3->windowTitle(), QString("Kivora 第一關"));
}

void TestKeyboard::spacePressesThePicturePixelUnderTheCrossHair_data()
{
    // Offsets from the top-left and the bottom-right pixel of Image4's hotspot
    // (68, 75, 12 x 15 in its panel; the picture lies 4 pixels in).
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("finds");
    QTest::newRow("top-left pixel") << QPoint(64, 71) << true;
    QTest::newRow("one left of it") << QPoint(63, 71) << false;
    QTest::newRow("one above it") << QPoint(64, 70) << false;
    QTest::newRow("bottom-right pixel") << QPoint(75, 85) << true;
    QTest::newRow("one right of it") << QPoint(76, 85) << false;
    QTest::newRow("one below it") << QPoint(75, 86) << false;
}

void TestKeyboard::spacePressesThePicturePixelUnderTheCrossHair()
{
    QFETCH(QPoint, at);
    QFETCH(bool, finds);
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Timer1->setEnabled(false);
    QTest::keyClick(Form3, Qt::Key_Right);
    Form3->crossHair()->setPosition(at);
    QTest::keyClick(Form3, Qt::Key_Space);
    QCOMPARE(!Form3->marker(1)->isHidden(), finds);
    QCOMPARE(Form3->countdown(), finds ? 80 : 78);
}

void TestKeyboard::theCrossHairMovesInStepsAndHidesWhenThePointerMoves()
{
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Timer1->setEnabled(false);
    CrossHair *hair = Form3->crossHair();
    QVERIFY(hair->isHidden());

    QTest::keyClick(Form3, Qt::Key_Right);
    QVERIFY(hair->isVisible());
    QCOMPARE(hair->position(), QPoint(180, 175));
    QTest::keyClick(Form3, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(hair->position(), QPoint(180, 150));
    if (const QString dir = qEnvironmentVariable("KIVORA_RENDER_DIR"); !dir.isEmpty())
        Form3->grab().save(dir + "/cross-hair.png");
    QTest::keyClick(Form3, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(hair->position(), QPoint(180, 175));
    // It keeps to the picture.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(Form3, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(hair->position(), QPoint(0, 175));
    // Drawn over the click-set picture, where the picture lies.
    QCOMPARE(hair->mapTo(Form3, QPoint()), Form3->clickScene(1)->mapTo(Form3, QPoint()));
    QCOMPARE(hair->size(), Form3->clickScene(1)->size());

    // The pointer moves: gone; the next arrow brings it back, where it was.
    QTest::mouseMove(Form3->windowHandle(), Form3->clientArea()->mapTo(Form3, QPoint(600, 300)));
    QTest::mouseMove(Form3->windowHandle(), Form3->clientArea()->mapTo(Form3, QPoint(610, 310)));
    QVERIFY(hair->isHidden());
    QTest::keyClick(Form3, Qt::Key_Down);
    QVERIFY(hair->isVisible());
    QCOMPARE(hair->position(), QPoint(0, 180));

    // A new game starts it hidden at the centre again.
    Form3->requestClose();
    Form1->Label3Click();
    QVERIFY(hair->isHidden());
    QCOMPARE(hair->position(), QPoint(175, 175));
}

void TestKeyboard::aHeldSpacePressesOnce()
{
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Timer1->setEnabled(false);
    QTest::keyClick(Form3, Qt::Key_Right);
    holdKey(Form3, Qt::Key_Space, Qt::NoModifier, " ", 25);
    QCOMPARE(Form3->countdown(), 78);
    // Arrows do repeat.
    holdKey(Form3, Qt::Key_Right, Qt::NoModifier, QString(), 4);
    QCOMPARE(Form3->crossHair()->position(), QPoint(205, 175));
}

void TestKeyboard::aHeldAccessKeyRunsItsCommandOnce_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<QUrl>("address");
    const QUrl dorvane("https://www.dorvane.example/");
    const QUrl pellisar("https://www.pellisar.example/");
    QTest::newRow("title, Alt+Y held") << "title" << int(Qt::Key_Y) << dorvane;
    QTest::newRow("title, Alt+Z held") << "title" << int(Qt::Key_Z) << pellisar;
    QTest::newRow("stage, Alt+Y held") << "stage" << int(Qt::Key_Y) << dorvane;
}

void TestKeyboard::aHeldAccessKeyRunsItsCommandOnce()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(QUrl, address);
    Form *form = window == "title" ? static_cast<Form *>(Form1) : static_cast<Form *>(Form3);
    form->showForm();
    QVERIFY(QTest::qWaitForWindowActive(form));
    if (form == Form3)
        Form3->Timer1->setEnabled(false);

    // Three seconds of key repeat at the usual 25 a second.
    holdKey(form, Qt::Key(key), Qt::AltModifier, QString(QChar(key).toLower()), 75);
    QCOMPARE(browser.seen(), QList<QUrl>{address});

    // The next press opens it again.
    holdKey(form, Qt::Key(key), Qt::AltModifier, QString(QChar(key).toLower()), 0);
    QCOMPARE(browser.seen(), (QList<QUrl>{address, address}));
}

void TestKeyboard::aBurstOfWebLinksCostsNoCountdownTick()
{
    // Every launch is held up until the countdown has ticked once: had the
    // game waited for a launch, the burst would not return before it.
    QSemaphore ticked;
    WebOpener::instance()->setLauncher([&](const QUrl &address) {
        ticked.tryAcquire(1, 5000);
        ticked.release();
        browser.add(address);
    });
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QAction *entry = menuEntry(Form3->MainMenu1, "N9");
    for (int i = 0; i < 300; ++i)
        entry->trigger();
    {
        QMutexLocker lock(&browser.mutex);
        QVERIFY(browser.opened.isEmpty());
    }
    QCOMPARE(Form3->countdown(), 80);
    QTRY_COMPARE(Form3->countdown(), 79);
    ticked.release();
    QCOMPARE(browser.seen().size(), 300);
}

KIVORA_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
