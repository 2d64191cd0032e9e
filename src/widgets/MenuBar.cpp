// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "MenuBar.h"

#include "Application.h"

#include <QAction>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenuBar>

QMenuBar *buildMenuBar(QMainWindow *window, std::initializer_list<MenuRow> rows)
{
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuRow &row : rows) {
        // Actions added straight to the bar show as top-level entries with no drop-down menu.
        QAction *action = bar->addAction(row.caption);
        action->setObjectName(QString::fromLatin1(row.name));
        // The handler is copied into the lambda because the rows list lives only for this call;
        // with the window as context, the connection ends when the window is destroyed.
        QObject::connect(action, &QAction::triggered, window,
                         [handler = row.handler] { runHandler(handler); });
    }
    window->setMenuBar(bar);
    return bar;
}

void openWebAddress(const QUrl &address)
{
    QDesktopServices::openUrl(address);
}
