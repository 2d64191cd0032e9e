// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <exception>
#include <stdexcept>

class Form;

// An error raised by our window toolkit, shown to the player in an error box.
class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The application object: knows the main window (the first form created), the
// application title, and reports every exception that escapes a handler in an
// error box, after which the event loop goes on.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    static Application *instance();

    // The reverse-DNS id the desktop knows the program by: the name of its
    // desktop entry and metainfo, its Wayland app id and its X11 window class.
    static QString applicationId();
    // The main icon (32 pixels) with every rendition from 16 to 256 pixels,
    // decoded at the first call.
    static QIcon programIcon();

    // "GAME.EXE" -> "Game": folder dropped, everything from the first "." on
    // dropped, every character after the first in lower case.
    static QString titleFromExecutable(const QString &path);
    // The message, with a full stop added when its last character sorts above ".".
    static QString errorText(const QString &message);

    static QString title();

    Form *mainForm() const;
    // The first form registered becomes the main window; later ones are
    // ordinary. The application's window icon, the program icon, is set
    // right after the main window's first paint.
    void registerForm(Form *form);

    // Shows the main window and runs the event loop until the program ends.
    int run();
    // Ends the event loop once the handler that asked has returned to it.
    void requestQuit();
    bool quitRequested() const { return m_quitRequested; }

    // Modal boxes captioned with the application title, centred on the screen.
    static void reportError(const QString &message);
    static void showMessage(const QString &text);

    // Whether holding the key down repeats it: only the arrow keys do.
    static bool keyRepeats(int key);

protected:
    // Drops every auto-repeated key event of a key that does not repeat,
    // before it reaches a shortcut, an access key or a window, so that a held
    // key runs its command once.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<Form> m_mainForm;
    QIcon m_programIcon;
    bool m_quitRequested = false;
};

// Runs one handler; an exception escaping it is reported in an error box.
// Returns whether the handler ran to completion.
template <typename F>
bool runHandler(F &&handler) noexcept
{
    try {
        handler();
        return true;
    } catch (const std::exception &e) {
        Application::reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        Application::reportError(QStringLiteral("Unknown error"));
    }
    return false;
}

// A slot for connect(): calls (object->*member)() under runHandler.
template <typename T>
auto handler(T *object, void (T::*member)())
{
    return [object, member] { runHandler([&] { (object->*member)(); }); };
}
