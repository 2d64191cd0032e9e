// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Application.h"

#include "Form.h"

#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Only a close request on the main window ends the program.
    setQuitOnLastWindowClosed(false);
    setWindowIcon(QIcon(QStringLiteral(":/kivora.ico")));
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
    if (!m_mainForm)
        m_mainForm = form;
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
