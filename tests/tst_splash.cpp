// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "ImageCompare.h"
#include "TestMain.h"
#include "widgets/Picture.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>

// Each test slot runs between init and cleanup, so every slot and every data row starts from
// freshly built forms.
class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void handsOverToTheTitleWindowOnTheThirdTickAfterEachShowing_data();
    void handsOverToTheTitleWindowOnTheThirdTickAfterEachShowing();
    void aboutFromTheStageLeavesTheGameRunningBehindTheTitleWindow();
    void isABorderlessPictureWithNoBackgroundShowing();
    void thePictureDecodedAheadDrawsAsOneDecodedAtThePaint();
    void clicksOnTheSplashChangeNothing();
    void aCloseRequestOnTheSplashEndsTheProgram_data();
    void aCloseRequestOnTheSplashEndsTheProgram();

private:
    // Owns the window set for one test: made in init, destroyed in cleanup, so no visibility,
    // timer or counter state carries over from one row to the next.
    std::unique_ptr<Forms> forms;
};

void TestSplash::init()
{
    // Runs before every test function and every data row, so tick counters, timers and visibility
    // start from their built state each time.
    forms = std::make_unique<Forms>();
}

void TestSplash::cleanup()
{
    // Destroying the fixture tears the windows down before the next test builds its own.
    forms.reset();
}

void TestSplash::handsOverToTheTitleWindowOnTheThirdTickAfterEachShowing_data()
{
    // shownBy: what brings the splash up. againAfterTick: "About" chosen once
    // more while the splash is still up, after that many ticks (0: not at all).
    // previousRun: a full showing and hand-over happened before, so the
    // counter starts out at 4.
    QTest::addColumn<QString>("shownBy");
    // The loop below compares againAfterTick against ticks 1 and 2 only, so a value of 0 never
    // matches and no repeat showing happens.
    QTest::addColumn<int>("againAfterTick");
    QTest::addColumn<bool>("previousRun");
    // "start" matches neither branch below, so about stays null and the splash is shown directly,
    // as at program start.
    QTest::newRow("start-up, timer running since creation") << "start" << 0 << false;
    QTest::newRow("About in the title window") << "title" << 0 << false;
    QTest::newRow("About in the stage window") << "stage" << 0 << false;
    QTest::newRow("About again after one tick does not prolong") << "title" << 1 << false;
    QTest::newRow("About again after two ticks does not prolong") << "stage" << 2 << false;
    QTest::newRow("second About after an earlier hand-over") << "title" << 0 << true;
}

void TestSplash::handsOverToTheTitleWindowOnTheThirdTickAfterEachShowing()
{
    QFETCH(QString, shownBy);
    QFETCH(int, againAfterTick);
    QFETCH(bool, previousRun);

    // Left null for the "start" row, which makes showSplash fall back to Form2->showForm().
    QAction *about = nullptr;
    if (shownBy == "title") {
        Form1->showForm();
        about = menuEntry(Form1->MainMenu1, "About1");
    } else if (shownBy == "stage") {
        Form3->showForm();
        about = menuEntry(Form3->MainMenu1, "About1");
    }
    // Captures about by reference, so the earlier run and the measured showing both go through the
    // same route: the menu action when there is one, a direct show otherwise.
    auto showSplash = [&] {
        if (about)
            about->trigger();
        else
            Form2->showForm();
    };

    // A complete cycle first: one showing plus three ticks hides the splash and leaves the counter
    // at 4. The measured showing below must then count from its own start, not carry on from 4.
    if (previousRun) {
        showSplash();
        // Ticks are called directly instead of waited for, so the test does not spend three real
        // seconds per cycle.
        for (int tick = 0; tick < 3; ++tick)
            Form2->Timer1Timer();
        QVERIFY(Form2->isHidden());
        QCOMPARE(splashTickCount(), 4);
    }

    showSplash();
    QVERIFY(Form2->isVisible());
    QVERIFY(Form2->Timer1->isEnabled());
    QCOMPARE(Form2->Timer1->interval(), 1000);   // three ticks are three seconds
    // QTRY_ keeps the event loop running until the splash becomes the active window, because
    // activation does not happen synchronously.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form2));

    // Only ticks 1 and 2 run here. The third runs after the loop so that the hand-over can be
    // checked on its own.
    for (int tick = 1; tick <= 2; ++tick) {
        Form2->Timer1Timer();
        if (tick == againAfterTick) {
            // A repeat showing must not restart the count. With againAfterTick 1 the counter reads
            // 2 afterwards, the value that tick alone gave, and the hand-over still comes on tick
            // 3.
            showSplash();
            QCOMPARE(splashTickCount(), tick + 1);
        }
        QVERIFY2(Form2->isVisible(), qPrintable(QString("hidden after tick %1").arg(tick)));
        QVERIFY(Form2->Timer1->isEnabled());
    }
    // Only at start-up has the title window not been shown by the test, so only that row can
    // require it to be hidden before the hand-over.
    if (shownBy == "start")
        QVERIFY(Form1->isHidden());

    // Third tick: the splash hides, its timer stops, and the title window shows and takes
    // activation.
    Form2->Timer1Timer();
    QVERIFY(Form2->isHidden());
    QVERIFY(!Form2->Timer1->isEnabled());
    QVERIFY(Form1->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
}

void TestSplash::aboutFromTheStageLeavesTheGameRunningBehindTheTitleWindow()
{
    Form3->showForm();
    // One stage tick first, so remaining is read from a countdown that is already running.
    Form3->Timer1Timer();
    const int remaining = Form3->countdown();
    // About from the stage's own menu brings the splash up over the running stage.
    menuEntry(Form3->MainMenu1, "About1")->trigger();
    for (int tick = 0; tick < 3; ++tick)
        Form2->Timer1Timer();

    QVERIFY(Form2->isHidden());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form3->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    // The game behind goes on counting down.
    QVERIFY(Form3->Timer1->isEnabled());
    // One more stage tick after the hand-over lowers the countdown by exactly one, which shows
    // that showing the splash did not stop the stage timer.
    Form3->Timer1Timer();
    QCOMPARE(Form3->countdown(), remaining - 1);
}

void TestSplash::isABorderlessPictureWithNoBackgroundShowing()
{
    // A background colour that no photograph contains: any pixel of it in the
    // rendered window is background that the picture failed to cover.
    const QColor sentinel(255, 0, 255);
    // The sentinel is set on Form2's palette and the client area fills from it, so any area the
    // picture does not cover paints in the sentinel colour.
    QPalette p = Form2->palette();
    p.setColor(QPalette::Window, sentinel);
    Form2->setPalette(p);
    // Without autofill the client area would not paint the palette colour, and an uncovered area
    // would not show the sentinel.
    Form2->clientArea()->setAutoFillBackground(true);

    Form2->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));

    // Equal minimum and maximum sizes pin the window at 632 x 453. A frame geometry of the same
    // size means no border is added around it.
    QVERIFY(Form2->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(Form2->size(), QSize(632, 453));
    QCOMPARE(Form2->minimumSize(), QSize(632, 453));
    QCOMPARE(Form2->maximumSize(), QSize(632, 453));
    QCOMPARE(Form2->frameGeometry().size(), QSize(632, 453));
    QCOMPARE(Form2->clientArea()->geometry(), QRect(0, 0, 632, 453));
    QCOMPARE(Form2->Image1->geometry(), QRect(0, 0, 632, 453));

    // RGB32 makes every pixel opaque, so it compares directly with sentinel.rgb().
    const QImage shot = Form2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(632, 453));
    // Saves the rendered splash for a look by eye when the environment variable names a folder.
    if (const QString dir = qEnvironmentVariable("KIVORA_RENDER_DIR"); !dir.isEmpty())
        shot.save(dir + "/splash.png");
    // Scans every pixel. The first sentinel pixel fails the test and reports its coordinates.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == sentinel.rgb())
                QFAIL(qPrintable(QString("background shows at (%1, %2)").arg(x).arg(y)));

    // The whole 640 x 480 picture squeezed into the window, not its top-left
    // 632 x 453 cut out of it.
    const QImage source = Picture::decoded(QStringLiteral(":/splash.jpg")).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(source.size(), QSize(640, 480));
    // Both candidates are built at the window size. The shot must be near the stretched one (mean
    // distance under 4) and nearer to it than to the crop.
    const QImage scaled = source.scaled(632, 453, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage cropped = source.copy(0, 0, 632, 453);
    const double toScaled = meanDistance(shot, scaled);
    const double toCropped = meanDistance(shot, cropped);
    QVERIFY2(toScaled < 4.0 && toScaled < toCropped,
             qPrintable(QString("distance to scaled %1, to cropped %2").arg(toScaled).arg(toCropped)));
    // Corner check: the window's last pixel (631, 452) must match the source's last pixel (639,
    // 479) to within 24.
    QVERIFY(channelDistance(shot.pixel(631, 452), source.pixel(639, 479)) < 24);
}

void TestSplash::thePictureDecodedAheadDrawsAsOneDecodedAtThePaint()
{
    const QString splash = QStringLiteral(":/splash.jpg");
    // Releasing first means the first grab has to decode the picture itself, so the count rises by
    // exactly one.
    Picture::release(splash);
    int decodes = Picture::decodeCount();
    const QImage decodedAtThePaint = Form2->grab().toImage();
    QCOMPARE(Picture::decodeCount(), decodes + 1);

    Picture::release(splash);
    // The picture is decoded ahead before the count is sampled, so the grab that follows must
    // reuse that decode and add none.
    TForm2::decodePictureAhead();
    decodes = Picture::decodeCount();
    // The pixels must be the same whether the picture was decoded during the paint or ahead of it.
    QCOMPARE(Form2->grab().toImage(), decodedAtThePaint);
    QCOMPARE(Picture::decodeCount(), decodes);

    // Taken once: a paint after the picture was let go decodes it anew.
    Picture::release(splash);
    QCOMPARE(Form2->grab().toImage(), decodedAtThePaint);
    QCOMPARE(Picture::decodeCount(), decodes + 1);
}

void TestSplash::clicksOnTheSplashChangeNothing()
{
    Form2->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form2));
    // One tick before the clicks puts the counter at 2. If a click advanced or reset the count,
    // the check below would fail.
    Form2->Timer1Timer();
    // The clicks cover the centre, near the top-left and near the bottom-right of the 632 x 453
    // picture, with both buttons and a double click.
    QTest::mouseClick(Form2->Image1, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseDClick(Form2->Image1, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(Form2->Image1, Qt::RightButton, {}, QPoint(620, 440));
    QVERIFY(Form2->isVisible());
    // No click may open the title window or the stage.
    QVERIFY(Form1->isHidden() && Form3->isHidden());
    QCOMPARE(splashTickCount(), 2);
    QVERIFY(Form2->Timer1->isEnabled());
}

void TestSplash::aCloseRequestOnTheSplashEndsTheProgram_data()
{
    QTest::addColumn<bool>("overTheStage");
    QTest::newRow("at start, the splash alone") << false;
    QTest::newRow("About over a running game") << true;
}

void TestSplash::aCloseRequestOnTheSplashEndsTheProgram()
{
    QFETCH(bool, overTheStage);
    // The stage is shown first, so the close must end the program even with a game open behind the
    // splash.
    if (overTheStage) {
        Form3->showForm();
        menuEntry(Form3->MainMenu1, "About1")->trigger();
    } else {
        Form2->showForm();
    }
    QVERIFY(Form2->isVisible());
    // The system's close key and the taskbar's Close both arrive as a close event.
    QVERIFY(endsTheProgram([] { Form2->close(); }));
}

// The test class is declared in this .cpp with Q_OBJECT, so the moc output included on the next
// line supplies its meta-object code.
KIVORA_TEST_MAIN(TestSplash)
#include "tst_splash.moc"
