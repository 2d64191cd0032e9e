// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "TestMain.h"
#include "widgets/Memory.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"
#include "widgets/Timer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>


class TestToolkit : public QObject
{
    Q_OBJECT

private slots:
    void applicationTitleComesFromTheExecutableName_data();
    void applicationTitleComesFromTheExecutableName();
    void errorTextGetsAFullStopOnlyAfterCharactersAboveIt_data();
    void errorTextGetsAFullStopOnlyAfterCharactersAboveIt();
    void anExceptionEscapingAHandlerIsShownAndTheLoopGoesOn();

    void aStartTheSystemRefusesRaisesNotEnoughTimers();
    void enablingARunningTimerKeepsItsPeriod();

    void pictureReportsPressesOfEveryButtonAndLeftClicksInside_data();
    void pictureReportsPressesOfEveryButtonAndLeftClicksInside();
    void labelSizesItselfToItsTextAndKeepsItsLeftEdge();
    void builtInFilesReadTheSameAfterTheirPagesAreLetGo();
};

// The title is the file name without its folder, cut at the first dot, with its first character
// kept and the rest lower-cased. For example, "/opt/Kivora.Beta.exe" gives "Kivora" and "kIVORA"
// gives "kivora"; ".hidden" gives an empty title because its first dot is at position zero.
void TestToolkit::applicationTitleComesFromTheExecutableName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper case with extension") << "GAME.EXE" << "Game";
    QTest::newRow("folder dropped") << "/usr/games/kivora" << "kivora";
    QTest::newRow("from the first dot on") << "/opt/Kivora.Beta.exe" << "Kivora";
    QTest::newRow("first character kept as is") << "kIVORA" << "kivora";
    QTest::newRow("single character") << "K.EXE" << "K";
    QTest::newRow("name starting with a dot") << ".hidden" << "";
}

void TestToolkit::applicationTitleComesFromTheExecutableName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(Application::titleFromExecutable(path), title);
}

// A full stop is added only when the last character sorts above '.' (code 46): '?' (63) and '/'
// (47) get one, while '-' (45), ')' (41) and '!' (33) do not. A final '.' itself gets none,
// Chinese characters sort far above it, and an empty message stays empty.
void TestToolkit::errorTextGetsAFullStopOnlyAfterCharactersAboveIt_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Not enough timers available" << "Not enough timers available.";
    QTest::newRow("full stop itself") << "Done." << "Done.";
    QTest::newRow("question mark sorts above") << "Why?" << "Why?.";
    QTest::newRow("slash sorts above") << "a/" << "a/.";
    QTest::newRow("hyphen sorts below") << "a-" << "a-";
    QTest::newRow("closing parenthesis sorts below") << "(x)" << "(x)";
    QTest::newRow("exclamation mark sorts below") << "Stop!" << "Stop!";
    QTest::newRow("Chinese") << "沒有計時器" << "沒有計時器.";
    QTest::newRow("empty") << "" << "";
}

void TestToolkit::errorTextGetsAFullStopOnlyAfterCharactersAboveIt()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Application::errorText(message), shown);
}

void TestToolkit::anExceptionEscapingAHandlerIsShownAndTheLoopGoesOn()
{
    QObject sender;
    bool stepBeforeThrowRan = false;
    bool nextEventRan = false;
    QObject::connect(&sender, &QObject::objectNameChanged, &sender, [&] {
        runHandler([&] {
            stepBeforeThrowRan = true;
            throw Error("Something went wrong");
        });
    });

    // The reader is armed for one box only and records that box's icon, title and text.
    ModalBoxReader box;
    box.armOnce();
    // setObjectName emits objectNameChanged at once, and the connection is direct, so the handler
    // has thrown and the box has been shown by the next line.
    sender.setObjectName("fire");
    // Queued after the failure, this event runs only if the event loop still delivers events once
    // the error box has been dealt with.
    QTimer::singleShot(0, [&] { nextEventRan = true; });

    QVERIFY(stepBeforeThrowRan);
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, Application::title());
    QCOMPARE(box.text, QString("Something went wrong."));
    QTRY_VERIFY(nextEventRan);
}

void TestToolkit::aStartTheSystemRefusesRaisesNotEnoughTimers()
{
    Timer timer;
    Timer::setRefuseStarts(true);
    QString message;
    try {
        timer.setEnabled(true);
    } catch (const Error &e) {
        message = QString::fromUtf8(e.what());
    }
    // Starts are allowed again before any check, so a failing comparison cannot leave refusals
    // switched on for later tests.
    Timer::setRefuseStarts(false);
    QCOMPARE(message, QString("Not enough timers available"));
    QVERIFY(!timer.isEnabled());

    // Once starts are allowed again, the same timer can be enabled.
    timer.setEnabled(true);
    QVERIFY(timer.isEnabled());
}

void TestToolkit::enablingARunningTimerKeepsItsPeriod()
{
    // About real time: a restart would push the first tick to 1600 ms.
    Timer timer(nullptr, 1000);
    QSignalSpy ticks(&timer, &Timer::timeout);
    QElapsedTimer clock;
    clock.start();
    timer.setEnabled(true);
    QTest::qWait(600);
    timer.setEnabled(true);
    QVERIFY(ticks.wait(2000));
    QVERIFY2(clock.elapsed() < 1400, qPrintable(QString::number(clock.elapsed())));

    timer.setEnabled(false);
    QVERIFY(!ticks.wait(1300));
}

void TestToolkit::pictureReportsPressesOfEveryButtonAndLeftClicksInside_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("clicks");
    const QPoint inside(5, 5);
    // pressed fires for every press of any button, including the press of a double click. clicked
    // fires only for a left press released inside, and not for the double-click half.
    QTest::newRow("left click") << Qt::LeftButton << false << inside << 1 << 1;
    QTest::newRow("right click") << Qt::RightButton << false << inside << 1 << 0;
    QTest::newRow("middle click") << Qt::MiddleButton << false << inside << 1 << 0;
    // (50, 50) relative to the 20 x 20 picture lies outside it.
    QTest::newRow("left released outside") << Qt::LeftButton << false << QPoint(50, 50) << 1 << 0;
    QTest::newRow("left double click: its second half is no click") << Qt::LeftButton << true << inside << 2 << 1;
    QTest::newRow("right double click") << Qt::RightButton << true << inside << 2 << 0;
}

void TestToolkit::pictureReportsPressesOfEveryButtonAndLeftClicksInside()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, presses);
    QFETCH(int, clicks);

    QWidget window;
    window.resize(100, 100);
    auto *picture = new Picture(&window);
    picture->setGeometry(10, 10, 20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy pressed(picture, &Picture::pressed);
    QSignalSpy clicked(picture, &Picture::clicked);

    const QPoint inside(5, 5);
    if (doubleClick) {
        // What a double click delivers: press, release, double-click press, release.
        QTest::mouseClick(picture, button, {}, inside);
        QTest::mouseDClick(picture, button, {}, inside);
        QTest::mouseRelease(picture, button, {}, releaseAt);
    } else {
        QTest::mousePress(picture, button, {}, inside);
        QTest::mouseRelease(picture, button, {}, releaseAt);
    }
    QCOMPARE(pressed.count(), presses);
    QCOMPARE(clicked.count(), clicks);
}

void TestToolkit::labelSizesItselfToItsTextAndKeepsItsLeftEdge()
{
    TextLabel label;
    QFont font;
    font.setPixelSize(40);
    label.setFont(font);
    label.move(224, 456);
    // Setting the text resizes the label to fit it: "8" must come out narrower than "80" but just
    // as tall, with its position unchanged. The filled background is the white box behind Go on
    // the title window.
    label.setText("80");
    const QSize two = label.size();
    label.setText("8");
    QVERIFY(label.width() < two.width());
    QCOMPARE(label.height(), two.height());
    QCOMPARE(label.pos(), QPoint(224, 456));
    QVERIFY(label.autoFillBackground());
}

void TestToolkit::builtInFilesReadTheSameAfterTheirPagesAreLetGo()
{
    // The pages go back to the system and come back from the program's file
    // on the next read; a file (or anything beside it) must never read
    // differently, nor memory outside the program's image be touched.
    const auto contents = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QStringList files{":/splash.jpg", ":/marker.gif", ":/fonts/UKaiTW-Kivora.ttf"};
    QList<QByteArray> before;
    for (const QString &f : files)
        before << contents(f);
    // Data read before the pages are let go must still be the same afterwards.
    const QByteArray onTheHeap = before.first();
    for (const QString &f : files)
        Memory::letGoOfResourcePages(f);
    // A resource name that does not exist must have no effect.
    Memory::letGoOfResourcePages(QStringLiteral(":/no-such-file"));
    for (qsizetype i = 0; i < files.size(); ++i) {
        QVERIFY(!before[i].isEmpty());
        QCOMPARE(contents(files[i]), before[i]);
    }
    QCOMPARE(onTheHeap, before.first());
    // Decoding after the pages are released must still give the full 640 x 480 splash picture.
    QCOMPARE(QImage(":/splash.jpg").size(), QSize(640, 480));
}

KIVORA_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
