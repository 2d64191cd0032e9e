// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "TestMain.h"
#include "widgets/BevelPanel.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"
#include "widgets/TopStrip.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenuBar>
#include <QTimer>

namespace {

const QColor red(255, 0, 0);
const QColor maroon(128, 0, 0);
const QColor white(255, 255, 255);

// Plays the stage window on a little: level 1 done, some time gone.
void advanceTheGame()
{
    // Hiding both of level 1's panels and setting the countdown to 42 is the state that the "stage
    // still up" row later expects to read back as countdown 42 and level 2, which shows that Go
    // carried on the running game instead of starting a new one.
    Form3->clickPanel(1)->hide();
    Form3->referencePanel(1)->hide();
    Form3->setCountdown(42);
}

} // namespace

// Stands in for the desktop's browser.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    // URLs handed over by QDesktopServices, in the order they came; cleanup clears the list so
    // each row compares only its own openings.
    QList<QUrl> opened;
public slots:
    // The slot is found by its name, "open", given as a string to setUrlHandler, so renaming it
    // breaks the web-link test.
    void open(const QUrl &url) { opened << url; }
};

class TestTitle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientAreaKeepsPictureGoAndStripInPlace_data();
    void clientAreaKeepsPictureGoAndStripInPlace();
    void goSitsInTheSpeechBubbleWithNoBoxEdgeShowing();
    void hoverColouring_data();
    void hoverColouring();
    void goShowsTheStageWindowAndHidesTheTitle_data();
    void goShowsTheStageWindowAndHidesTheTitle();
    void theMenuBarHasFourEntriesWithTheirAccessKeys();
    void webLinksOpenTheirAddressAndChangeNoWindow_data();
    void webLinksOpenTheirAddressAndChangeNoWindow();
    void aboutShowsTheSplashInFrontOfTheTitle();
    void endingTheProgramFromTheTitleWindow_data();
    void endingTheProgramFromTheTitleWindow();

private:
    void showTitle();
    std::unique_ptr<Forms> forms;
    BrowserStandIn browser;
};

void TestTitle::init()
{
    // Runs before every test function and before every data row, so each row starts with freshly
    // created, hidden windows and timers in their initial state.
    forms = std::make_unique<Forms>();
}

void TestTitle::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    browser.opened.clear();
    forms.reset();
}

void TestTitle::showTitle()
{
    // Geometry checks, grabs, mouse events and active-window checks all need a mapped window,
    // hence the wait for exposure.
    Form1->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void TestTitle::clientAreaKeepsPictureGoAndStripInPlace_data()
{
    // The client area's size, or an empty size for the maximised window.
    QTest::addColumn<QSize>("client");
    // 792 x 554 is the client area as first shown. The "shrunk" row is 500 wide, so Go's fixed
    // left edge at 512 lies outside the area. The empty size asks for the maximised window
    // instead.
    QTest::newRow("as first shown") << QSize(792, 554);
    QTest::newRow("enlarged past the picture") << QSize(1000, 700);
    QTest::newRow("shrunk below Go") << QSize(500, 300);
    QTest::newRow("maximised") << QSize();
}

void TestTitle::clientAreaKeepsPictureGoAndStripInPlace()
{
    QFETCH(QSize, client);
    showTitle();
    QCOMPARE(Form1->clientArea()->size(), QSize(792, 554));
    // QSize() is empty because its width and height are negative. Maximising takes effect
    // asynchronously, so the test waits until the area has grown past 792 and then reads the size
    // it actually got.
    if (client.isEmpty()) {
        Form1->setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(Form1->clientArea()->width() > 792);
        client = Form1->clientArea()->size();
    } else {
        // The outer height minus the client height is what sits above the client area, such as the
        // menu bar. Adding it back makes the client area land exactly on the row's size: a
        // 46-pixel difference would turn the 1000 x 700 row into a resize to 1000 x 746.
        const int menuHeight = Form1->height() - Form1->clientArea()->height();
        Form1->resize(client.width(), client.height() + menuHeight);
        QTRY_COMPARE(Form1->clientArea()->size(), client);
    }

    // Whatever the size, the strip stays 3 pixels tall across the full width, the picture fills
    // everything below it without stretching, and Go stays pinned at (512, 320).
    QCOMPARE(Form1->Splitter1->geometry(), QRect(0, 0, client.width(), 3));
    QCOMPARE(Form1->Image1->geometry(), QRect(0, 3, client.width(), client.height() - 3));
    QVERIFY(!Form1->Image1->stretch());
    QCOMPARE(Form1->Label3->pos(), QPoint(512, 320));

    // Picture at its own size from the top-left corner below the strip, cut
    // off at the area's edges, white where it does not reach; the strip maroon
    // over the full width. Go is left out of the comparison.
    const QImage shot = Form1->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage source = Picture::decoded(QStringLiteral(":/title.jpg")).toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is 800 x 550. At the first size of 792 x 554, the picture area below the strip
    // is 792 x 551, so the picture is cut off at the right and y = 553 is the one white row (553 -
    // 3 = 550 is past its last row).
    QCOMPARE(source.size(), QSize(800, 550));
    // Go's box is skipped because its white fill and red text would differ from the picture; its
    // drawing is checked in the next test.
    const QRect go = Form1->Label3->geometry();
    int wrong = 0;
    QPoint firstWrong;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            if (go.contains(x, y))
                continue;
            QRgb expected;
            if (y < 3)
                expected = maroon.rgb();
            else if (x < source.width() && y - 3 < source.height())
                expected = source.pixel(x, y - 3);
            else
                expected = white.rgb();
            // The post-increment is zero only for the first mismatch, so firstWrong keeps the
            // earliest wrong pixel in row order while wrong counts all of them.
            if (shot.pixel(x, y) != expected && wrong++ == 0)
                firstWrong = {x, y};
        }
    QVERIFY2(wrong == 0, qPrintable(QString("%1 pixels wrong, first at (%2, %3)")
                                        .arg(wrong).arg(firstWrong.x()).arg(firstWrong.y())));
}

void TestTitle::goSitsInTheSpeechBubbleWithNoBoxEdgeShowing()
{
    showTitle();
    QCOMPARE(Form1->Label3->text(), QString("Go"));
    // Go is a 37-pixel red label with a pointing-hand cursor, and the strip keeps a vertical-split
    // cursor.
    QCOMPARE(Form1->Label3->font().pixelSize(), 37);
    QCOMPARE(Form1->Label3->fontColor(), red);
    QCOMPARE(Form1->Label3->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(Form1->Splitter1->cursor().shape(), Qt::SplitVCursor);

    // The label's white box must lie wholly on the bubble's white, with a
    // margin, so that no edge of the box can be seen.
    const QImage shot = Form1->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // With KIVORA_RENDER_DIR set, the whole window is saved for a look by eye; pass or fail does
    // not depend on it.
    if (const QString dir = qEnvironmentVariable("KIVORA_RENDER_DIR"); !dir.isEmpty())
        Form1->grab().save(dir + "/title.png");
    const QImage source = Picture::decoded(QStringLiteral(":/title.jpg")).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect box = Form1->Label3->geometry();
    // A box this large makes the ring check and the red count below meaningful.
    QVERIFY2(box.width() > 20 && box.height() > 30, qPrintable(QString("box %1 x %2").arg(box.width()).arg(box.height())));
    // Worked example: a 40 x 50 box at (512, 320) gives a ring from x 508 to 555 and y 316 to 373.
    const QRect ring = box.adjusted(-4, -4, 4, 4);
    // The check reads the source picture, not the grab, shifting client y up by the strip's 3
    // pixels. Each pixel must be exactly white, so any off-white pixel in the picture within 4
    // pixels of the box fails.
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (int x = ring.left(); x <= ring.right(); ++x)
            if (source.pixel(x, y - 3) != white.rgb())
                QFAIL(qPrintable(QString("the picture is not white at client (%1, %2) around the Go box").arg(x).arg(y)));
    // And the text itself is drawn: red pixels inside the box.
    int redPixels = 0;
    // A pixel counts as text ink when its red is above 200 and its green below 60, and more than
    // 50 such pixels are needed.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            redPixels += qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 60;
    QVERIFY(redPixels > 50);
}

void TestTitle::hoverColouring_data()
{
    // Steps: a component to move the pointer over, "background" (the window
    // itself, with the picture taken away so that nothing covers it), "Go"
    // (click it), "back" (close the stage window, which shows the title
    // again), or "hide-show".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QColor>("colour");
    // The rows show the rule: moving onto Go turns it maroon, and moving onto the picture or the
    // bare client area turns it back to red. The strip, the menu bar, hiding and showing again,
    // and a round trip through the stage window all leave the colour as it was.
    QTest::newRow("untouched") << QStringList{} << red;
    QTest::newRow("over Go") << QStringList{"Label3"} << maroon;
    QTest::newRow("over Go, then the picture") << QStringList{"Label3", "Image1"} << red;
    QTest::newRow("over Go, then the strip") << QStringList{"Label3", "Splitter1"} << maroon;
    QTest::newRow("over the picture, then the strip") << QStringList{"Image1", "Splitter1"} << red;
    QTest::newRow("over Go, then the bare window") << QStringList{"Label3", "background"} << red;
    QTest::newRow("over Go, then the menu bar") << QStringList{"Label3", "MainMenu1"} << maroon;
    QTest::newRow("over Go, hidden and shown again") << QStringList{"Label3", "hide-show"} << maroon;
    QTest::newRow("Go clicked, back after the game") << QStringList{"Label3", "Go", "back"} << maroon;
    QTest::newRow("back after the game, then the picture")
        << QStringList{"Label3", "Go", "back", "Image1"} << red;
}

void TestTitle::hoverColouring()
{
    QFETCH(QStringList, steps);
    QFETCH(QColor, colour);
    showTitle();
    for (const QString &step : steps) {
        if (step == "Go") {
            // (10, 10) lies inside Go's box, which is more than 20 pixels wide. The title must be
            // hidden as soon as the click returns.
            QTest::mouseClick(Form1->Label3, Qt::LeftButton, {}, QPoint(10, 10));
            QVERIFY(Form1->isHidden());
        } else if (step == "back") {
            Form3->close();
            QVERIFY(QTest::qWaitForWindowExposed(Form1));
        } else if (step == "background") {
            // With the picture hidden, the pointer moves reach the client area itself; the two
            // positions make a real movement.
            Form1->Image1->hide();
            QTest::mouseMove(Form1->clientArea(), QPoint(100, 100));
            QTest::mouseMove(Form1->clientArea(), QPoint(103, 100));
        } else if (step == "hide-show") {
            Form1->hideForm();
            showTitle();
        } else {
            // Steps other than the special words name a child widget by its object name; a missing
            // name fails the row and prints the name.
            auto *target = Form1->findChild<QWidget *>(step);
            QVERIFY2(target, qPrintable(step));
            // Enter at one point, move to another: a real movement over it.
            const QPoint inside(std::min(20, target->width() / 2), target->height() / 2);
            QTest::mouseMove(target, inside);
            QTest::mouseMove(target, inside + QPoint(3, 0));
        }
    }
    // Only the final colour is compared, after all steps have run.
    QCOMPARE(Form1->Label3->fontColor(), colour);
}

void TestTitle::goShowsTheStageWindowAndHidesTheTitle_data()
{
    // situation: "after a game" (the stage window hidden after a game that got
    // on), "stage still up" (About from the stage window, then the hand-over),
    // "splash still up" (About from the title window, Go before the hand-over).
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("countdown");
    QTest::addColumn<int>("level");
    // 80 and level 1 are what a new game starts with; 42 and level 2 come from advanceTheGame and
    // must survive when Go finds the stage window still showing.
    QTest::newRow("stage window hidden: a new game") << "after a game" << 80 << 1;
    QTest::newRow("stage window still visible: the game goes on") << "stage still up" << 42 << 2;
    QTest::newRow("splash still up: new game, then the hand-over") << "splash still up" << 80 << 1;
}

void TestTitle::goShowsTheStageWindowAndHidesTheTitle()
{
    QFETCH(QString, situation);
    QFETCH(int, countdown);
    QFETCH(int, level);

    showTitle();
    if (situation == "after a game") {
        Form3->showForm();
        advanceTheGame();
        // Closing the stage window hides it and brings the title back, which Go later has to leave
        // behind.
        Form3->close();
        QVERIFY(Form3->isHidden() && Form1->isVisible());
    } else if (situation == "stage still up") {
        Form3->showForm();
        Form1->hideForm();
        advanceTheGame();
        // About counts as the splash's first tick, and the three ticks make four, which hands over
        // to the title window while the stage window stays up.
        menuEntry(Form3->MainMenu1, "About1")->trigger();
        for (int tick = 0; tick < 3; ++tick)
            Form2->Timer1Timer();
        QVERIFY(Form1->isVisible() && Form3->isVisible() && Form2->isHidden());
    } else {
        menuEntry(Form1->MainMenu1, "About1")->trigger();
        // One tick after About makes two, so the splash is still showing when Go is clicked.
        Form2->Timer1Timer();
        QVERIFY(Form2->isVisible());
    }

    QTest::mouseClick(Form1->Label3, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(Form1->isHidden());
    QVERIFY(Form3->isVisible());
    QCOMPARE(Form3->countdown(), countdown);
    QCOMPARE(Form3->currentLevel(), level);
    QVERIFY(Form3->Timer1->isEnabled());

    if (situation == "splash still up") {
        // Ticks three and four follow; the fourth hands over, showing the title window again next
        // to the stage window and making it active, while the countdown keeps running.
        QVERIFY(Form2->isVisible());
        Form2->Timer1Timer();
        QVERIFY(Form2->isVisible());
        Form2->Timer1Timer();
        QVERIFY(Form2->isHidden());
        QVERIFY(Form1->isVisible());
        QVERIFY(Form3->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
        QVERIFY(Form3->Timer1->isEnabled());
    } else {
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form3));
    }
}

void TestTitle::theMenuBarHasFourEntriesWithTheirAccessKeys()
{
    // The menu bar carries only top-level entries; each has no submenu and no shortcut, so its one
    // key is the ampersand letter in its caption, which QKeySequence::mnemonic turns into Alt plus
    // that letter.
    QCOMPARE(Form1->menuBar(), Form1->MainMenu1);
    QStringList names;
    QStringList captions;
    QList<QKeySequence> keys;
    for (QAction *entry : Form1->MainMenu1->actions()) {
        names << entry->objectName();
        captions << entry->text();
        keys << QKeySequence::mnemonic(entry->text());
        QVERIFY(!entry->menu());
        QVERIFY(entry->shortcut().isEmpty());
    }
    // Object names and order are fixed; other tests find entries by these names.
    QCOMPARE(names, QStringList({"N9", "N10", "About1", "E3"}));
    // The web links show their added letter in parentheses; About marks its own A.
    QCOMPARE(captions, QStringList({"Dorvane(&Y)", "Pellisar(&Z)", "&About", "Close(&E)"}));
    QCOMPARE(keys, QList<QKeySequence>({QKeySequence("Alt+Y"), QKeySequence("Alt+Z"),
                                        QKeySequence("Alt+A"), QKeySequence("Alt+E")}));
}

void TestTitle::webLinksOpenTheirAddressAndChangeNoWindow_data()
{
    // key: the access key that chooses the entry, or 0 to choose it by its action.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("key");
    QTest::addColumn<QUrl>("address");
    const QUrl dorvane("https://www.dorvane.example/");
    const QUrl pellisar("https://www.pellisar.example/");
    // Rows with key 0 trigger the action directly; the others press Alt with the entry's access
    // key.
    QTest::newRow("Dorvane") << "N9" << 0 << dorvane;
    QTest::newRow("Pellisar") << "N10" << 0 << pellisar;
    QTest::newRow("Dorvane by Alt+Y") << "N9" << int(Qt::Key_Y) << dorvane;
    QTest::newRow("Pellisar by Alt+Z") << "N10" << int(Qt::Key_Z) << pellisar;
}

void TestTitle::webLinksOpenTheirAddressAndChangeNoWindow()
{
    QFETCH(QString, entry);
    QFETCH(int, key);
    QFETCH(QUrl, address);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    showTitle();
    if (key) {
        // Menu-bar access keys are matched only in the active window, so the key press waits until
        // the title window is active.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
        QTest::keyClick(Form1, Qt::Key(key), Qt::AltModifier);
    } else {
        QAction *action = menuEntry(Form1->MainMenu1, qPrintable(entry));
        QVERIFY(action);
        action->trigger();
    }
    // Exactly one URL must have been opened, and it must be the row's own.
    QCOMPARE(browser.opened, QList<QUrl>{address});
    QVERIFY(Form1->isVisible());
    QVERIFY(Form2->isHidden() && Form3->isHidden());
}

void TestTitle::aboutShowsTheSplashInFrontOfTheTitle()
{
    showTitle();
    Form2->showForm();
    // Showing the splash counts tick one and the three ticks bring it to four, so the hand-over
    // has happened and the splash's timer has stopped.
    for (int tick = 0; tick < 3; ++tick)
        Form2->Timer1Timer();
    QVERIFY(!Form2->Timer1->isEnabled());

    // Chosen by its access key, the title window being the active one.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    QTest::keyClick(Form1, Qt::Key_A, Qt::AltModifier);
    QVERIFY(Form2->isVisible());
    QVERIFY(Form1->isVisible());
    // Showing the splash again through About restarts its count at one and starts its timer again.
    QCOMPARE(splashTickCount(), 1);
    QVERIFY(Form2->Timer1->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form2));
}

void TestTitle::endingTheProgramFromTheTitleWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("alsoVisible");
    // alsoVisible names a second window that is up when the program is ended, or is empty for the
    // title window alone.
    QTest::newRow("Close(E), title alone") << "E3" << "";
    QTest::newRow("Close(E), stage window up") << "E3" << "stage";
    QTest::newRow("Close(E), splash up") << "E3" << "splash";
    QTest::newRow("Alt+E, stage window up") << "Alt+E" << "stage";
    QTest::newRow("close box, splash up") << "close box" << "splash";
}

void TestTitle::endingTheProgramFromTheTitleWindow()
{
    QFETCH(QString, how);
    QFETCH(QString, alsoVisible);
    showTitle();
    if (alsoVisible == "stage")
        Form3->showForm();
    if (alsoVisible == "splash")
        menuEntry(Form1->MainMenu1, "About1")->trigger();

    if (how == "E3") {
        QVERIFY(endsTheProgram([] { menuEntry(Form1->MainMenu1, "E3")->trigger(); }));
    } else if (how == "Alt+E") {
        // Showing the title window again comes before the wait, since the stage window's showing
        // may have taken activation, and Alt+E only reaches the active window's menu bar.
        Form1->showForm();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
        QVERIFY(endsTheProgram([] { QTest::keyClick(Form1, Qt::Key_E, Qt::AltModifier); }));
    } else {
        QVERIFY(endsTheProgram([] { Form1->close(); }));
    }
    // Closing by the close box must also leave the title window itself hidden.
    if (how == "close box")
        QVERIFY(Form1->isHidden());
}

KIVORA_TEST_MAIN(TestTitle)
#include "tst_title.moc"
