// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "TestMain.h"

#include <QGuiApplication>
#include <QScreen>

class TestWindowFlow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theFirstWindowCreatedIsTheMainWindowAndAllStartHidden();
    void firstShowingRunsTheHandlerAndCentres_data();
    void firstShowingRunsTheHandlerAndCentres();
    void showingAVisibleWindowRunsNoHandler();
    void laterShowingsKeepTheMovedPosition();
    void hidingKeepsTimersRunningAndHidingAHiddenWindowDoesNothing();
    void closeRequestOnAnOrdinaryWindowRunsItsHandlerThenHides();
    void closingTheTitleWindowEndsTheProgramAfterItIsHidden();
    void anOnShowHandlerThatFailsIsReportedAndTheWindowShownAllTheSame();

private:
    std::unique_ptr<Forms> forms;
};

void TestWindowFlow::init()
{
    forms = std::make_unique<Forms>();
}

void TestWindowFlow::cleanup()
{
    // One test switches refusals on; switching them off here keeps the other tests from inheriting
    // the setting.
    Timer::setRefuseStarts(false);
    forms.reset();
}

void TestWindowFlow::theFirstWindowCreatedIsTheMainWindowAndAllStartHidden()
{
    // The splash window is created first, so it is the application's main window and the only one
    // marked as main.
    QCOMPARE(Application::instance()->mainForm(), static_cast<Form *>(Form2));
    QVERIFY(Form2->isMainForm());
    QVERIFY(!Form1->isMainForm());
    QVERIFY(!Form3->isMainForm());
    QVERIFY(Form1->isHidden() && Form2->isHidden() && Form3->isHidden());
    // The splash timer runs from creation; the countdown is created stopped.
    QVERIFY(Form2->Timer1->isEnabled());
    QVERIFY(!Form3->Timer1->isEnabled());
}

void TestWindowFlow::firstShowingRunsTheHandlerAndCentres_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("outerSize");
    QTest::newRow("splash") << "Form2" << QSize(632, 453);
    QTest::newRow("title") << "Form1" << QSize(800, 600);
    QTest::newRow("stage") << "Form3" << QSize(800, 600);
}

void TestWindowFlow::firstShowingRunsTheHandlerAndCentres()
{
    QFETCH(QString, window);
    QFETCH(QSize, outerSize);
    Form *form = window == "Form2" ? static_cast<Form *>(Form2)
               : window == "Form1" ? static_cast<Form *>(Form1)
                                   : static_cast<Form *>(Form3);
    form->showForm();
    QVERIFY(form->isVisible());
    QVERIFY(form->hasBeenShown());

    // The outer size is centred on the primary screen, with each coordinate clamped at zero. An
    // 800 x 600 window on a 1024 x 768 screen lands at (112, 84) from the screen's corner.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint expected(std::max(0, (screen.width() - outerSize.width()) / 2),
                          std::max(0, (screen.height() - outerSize.height()) / 2));
    QCOMPARE(form->pos(), screen.topLeft() + expected);

    // The splash's first showing counts as its first tick, and the stage's first showing starts
    // the countdown.
    if (form == Form2)
        QCOMPARE(splashTickCount(), 1);
    if (form == Form3)
        QVERIFY(Form3->Timer1->isEnabled());
}

void TestWindowFlow::showingAVisibleWindowRunsNoHandler()
{
    Form2->showForm();
    Form2->Timer1Timer();
    Form2->Timer1Timer();
    // One from the showing plus two ticks makes three; showing the window again while it is
    // visible must leave the count at three.
    QCOMPARE(splashTickCount(), 3);
    Form2->showForm();
    QCOMPARE(splashTickCount(), 3);
    QVERIFY(Form2->isVisible());
}

void TestWindowFlow::laterShowingsKeepTheMovedPosition()
{
    QCOMPARE(Form::centredPosition({1024, 768}, {800, 600}), QPoint(112, 84));
    QCOMPARE(Form::centredPosition({640, 480}, {800, 600}), QPoint(0, 0));
    // The offsets are halved and rounded down: 393 / 2 gives 196 and 316 / 2 gives 158. A window
    // larger than the screen goes to (0, 0).
    QCOMPARE(Form::centredPosition({1025, 769}, {632, 453}), QPoint(196, 158));

    // Only the first showing centres; a window moved and then hidden comes back where it was left.
    Form1->showForm();
    Form1->move(37, 21);
    Form1->hideForm();
    Form1->showForm();
    QCOMPARE(Form1->pos(), QPoint(37, 21));
}

void TestWindowFlow::hidingKeepsTimersRunningAndHidingAHiddenWindowDoesNothing()
{
    Form3->showForm();
    Form3->setCountdown(42);
    Form3->hideForm();
    QVERIFY(Form3->isHidden());
    QVERIFY(Form3->Timer1->isEnabled());
    QCOMPARE(Form3->countdown(), 42);

    // Hiding a window that was never shown changes nothing and does not mark it as shown.
    Form1->hideForm();
    QVERIFY(Form1->isHidden());
    QVERIFY(!Form1->hasBeenShown());
}

void TestWindowFlow::closeRequestOnAnOrdinaryWindowRunsItsHandlerThenHides()
{
    Form3->showForm();
    // close() may report the close as refused, but either way the stage window must end up hidden.
    // Its handler stops the countdown and shows the title window, and the program must not be
    // asked to quit.
    QVERIFY(Form3->close() == false || Form3->isHidden());
    QVERIFY(Form3->isHidden());
    QVERIFY(!Form3->Timer1->isEnabled());
    QVERIFY(Form1->isVisible());
    QVERIFY(!Application::instance()->quitRequested());
}

void TestWindowFlow::closingTheTitleWindowEndsTheProgramAfterItIsHidden()
{
    // The close request on the main window comes from inside the title
    // window's close handler; the rest of that close must still happen.
    Form1->showForm();
    Form3->showForm();
    bool titleHiddenWhenLoopEnded = false;
    // The close is queued so that it runs inside exec(), which returns 0 once the quit is
    // requested. The title window must already be hidden by then, while the stage window is left
    // showing.
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    const int code = QCoreApplication::exec();
    titleHiddenWhenLoopEnded = Form1->isHidden();
    QCOMPARE(code, 0);
    QVERIFY(Application::instance()->quitRequested());
    QVERIFY(titleHiddenWhenLoopEnded);
    QVERIFY(Form3->isVisible());
}

void TestWindowFlow::anOnShowHandlerThatFailsIsReportedAndTheWindowShownAllTheSame()
{
    // With the splash timer off, the showing handler has to start it. The refused start raises the
    // error, which must appear as a critical box with a full stop while the window is still shown,
    // counts its tick and keeps the timer off.
    Form2->Timer1->setEnabled(false);
    Timer::setRefuseStarts(true);
    ModalBoxReader box;
    box.armOnce();
    Form2->showForm();
    QVERIFY(box.seen);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, Application::title());
    QCOMPARE(box.text, QString("Not enough timers available."));
    QVERIFY(Form2->isVisible());
    QCOMPARE(splashTickCount(), 1);
    QVERIFY(!Form2->Timer1->isEnabled());
}

KIVORA_TEST_MAIN(TestWindowFlow)
#include "tst_windowflow.moc"
