// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// The game by keyboard: a held key runs its command once, and a web address
// is handed over without the game waiting for it.
#include "FormsFixture.h"
#include "TestMain.h"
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

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
