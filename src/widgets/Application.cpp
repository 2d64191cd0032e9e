// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Application.h"

#include "Accessibility.h"
#include "FirstPaint.h"
#include "Form.h"
#include "WebOpener.h"

#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Only a close request on the main window ends the program.
    setQuitOnLastWindowClosed(false);
    // One identity for the desktop: the desktop entry's name, the Wayland app
    // id and the X11 window class all carry the application id.
    setApplicationName(applicationId());
    setDesktopFileName(applicationId());
    Accessibility::install();
    installEventFilter(this);
    // Web addresses go to the desktop from a worker thread: the game never
    // waits for a browser to start.
    WebOpener::install(this);
}

bool Application::keyRepeats(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat() && !keyRepeats(key->key())) {
            // Accepted, so that no shortcut is looked for either.
            key->accept();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

QString Application::applicationId()
{
    return QStringLiteral("org.kivora.Kivora");
}

QIcon Application::programIcon()
{
    // Qt decodes an icon's files as they are added: the renditions are
    // decoded once and shared by every window that carries the icon.
    Application *app = instance();
    if (app && !app->m_programIcon.isNull())
        return app->m_programIcon;
    // The 32-pixel main icon first, then the renditions the desktop picks from
    // for other sizes.
    QIcon icon(QStringLiteral(":/kivora.ico"));
    for (int size : {16, 22, 24, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/kivora-%1.png").arg(size), QSize(size, size));
    if (app)
        app->m_programIcon = icon;
    return icon;
}

Application *Application::instance()
{
    return static_cast<Application *>(QCoreApplication::instance());
}

QString Application::titleFromExecutable(const QString &path)
{
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString Application::errorText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

QString Application::title()
{
    return titleFromExecutable(QCoreApplication::applicationFilePath());
}

Form *Application::mainForm() const
{
    return m_mainForm.data();
}

void Application::registerForm(Form *form)
{
    if (m_mainForm)
        return;
    m_mainForm = form;
    // The icon's renditions are decoded when a window hands them to the
    // desktop; that waits until the main window is on the screen, which
    // then takes the icon as every window without one of its own does.
    afterFirstPaint(form, [] { setWindowIcon(programIcon()); });
}

int Application::run()
{
    if (m_mainForm)
        m_mainForm->showForm();
    if (m_quitRequested)
        return 0;
    return exec();
}

void Application::requestQuit()
{
    m_quitRequested = true;
    QCoreApplication::exit(0);
}

void Application::reportError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title(), errorText(message), QMessageBox::Ok);
    box.exec();
}

void Application::showMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok);
    box.exec();
}
