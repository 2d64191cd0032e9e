// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "widgets/Application.h"
#include "widgets/Timer.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include <memory>

// The three windows, created as the program creates them: splash (the main
// window), title, stage.
struct Forms {
    std::unique_ptr<TForm2> splash = std::make_unique<TForm2>();
    std::unique_ptr<TForm1> title = std::make_unique<TForm1>();
    std::unique_ptr<TForm3> stage = std::make_unique<TForm3>();

    Forms()
    {
        Form2 = splash.get();
        Form1 = title.get();
        Form3 = stage.get();
    }
    ~Forms()
    {
        Form1 = nullptr;
        Form2 = nullptr;
        Form3 = nullptr;
    }
};

// A menu bar entry by its name.
inline QAction *menuEntry(QMenuBar *bar, const char *name)
{
    return bar->findChild<QAction *>(QString::fromLatin1(name));
}

// Closes the modal message box that comes up next, remembering what it said.
struct ModalBoxReader {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;

    void armOnce()
    {
        QTimer::singleShot(0, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->accept();
        });
    }
};

// Runs action inside the event loop and tells whether it ended the loop the
// way the program ends. The guard only fires when the program failed to end.
// The application's quit flag stays set once any earlier case has ended the
// program, so the loop's exit code is what tells this case apart.
inline bool endsTheProgram(const std::function<void()> &action)
{
    QTimer::singleShot(0, action);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(2000);
    return QCoreApplication::exec() == 0 && Application::instance()->quitRequested();
}

