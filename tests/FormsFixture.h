// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "widgets/Timer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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
