// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "TestMain.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QRegularExpression>

// One identity on the desktop: the application id, the window names and the
// window icons.
class TestIdentity : public QObject
{
    Q_OBJECT

private slots:
    void init() { forms = std::make_unique<Forms>(); }
    void cleanup() { forms.reset(); }

    void applicationIdNamesTheDesktopEntryAndTheWindowClass();
    void splashWindowIsKnownByTheApplicationTitle();
    void windowIconsComeInEveryRenditionWithTheMainIconAt32_data();
    void windowIconsComeInEveryRenditionWithTheMainIconAt32();

private:
    std::unique_ptr<Forms> forms;
};

void TestIdentity::applicationIdNamesTheDesktopEntryAndTheWindowClass()
{
    const QString id = Application::applicationId();
    QCOMPARE(id, QString("org.kivora.Kivora"));
    // Reverse DNS as desktop entry names want it: at least three elements of
    // letters, digits and underscores, none starting with a digit.
    QVERIFY(QRegularExpression("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*){2,}$").match(id).hasMatch());
    QCOMPARE(QGuiApplication::desktopFileName(), id);
    // Qt's X11 window class is the application name.
    QCOMPARE(QCoreApplication::applicationName(), id);
}

void TestIdentity::splashWindowIsKnownByTheApplicationTitle()
{
    QCOMPARE(Form2->windowTitle(), Application::title());
    QVERIFY(Form2->windowTitle() != QLatin1String("Form2"));
}

void TestIdentity::windowIconsComeInEveryRenditionWithTheMainIconAt32_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("application") << "";
    QTest::newRow("title") << "Form1";
    QTest::newRow("stage") << "Form3";
}

void TestIdentity::windowIconsComeInEveryRenditionWithTheMainIconAt32()
{
    QFETCH(QString, window);
    // The application's icon comes with the main window's first paint.
    Form2->showForm();
    QTRY_VERIFY(!QApplication::windowIcon().isNull());
    const QIcon icon = window.isEmpty() ? QApplication::windowIcon()
                       : window == "Form1" ? Form1->windowIcon() : Form3->windowIcon();
    QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    const QImage main = QImage(QStringLiteral(":/kivora.ico")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), main);
}

KIVORA_TEST_MAIN(TestIdentity)
#include "tst_identity.moc"
