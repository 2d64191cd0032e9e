// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <initializer_list>

class QMainWindow;
class QMenuBar;

// One entry directly on a menu bar: its object name, its caption with the
// access key marked by "&", and what choosing it does.
struct MenuRow {
    const char *name;
    QString caption;
    std::function<void()> handler;
};

// Builds the window's menu bar from rows, left to right. Each handler runs
// under runHandler.
QMenuBar *buildMenuBar(QMainWindow *window, std::initializer_list<MenuRow> rows);

// Asks the desktop to open a web address in the user's browser. The result is
// ignored: a missing browser is not the game's concern.
void openWebAddress(const QUrl &address);

namespace WebAddress {
inline const QUrl dorvane{QStringLiteral("https://www.dorvane.example/")};
inline const QUrl pellisar{QStringLiteral("https://www.pellisar.example/")};
}
