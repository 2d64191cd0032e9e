// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Form.h"

#include "Application.h"
#include "Memory.h"
#include "Picture.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>

Form::Form(const QSize &clientSize, const QSize &outerSize, QWidget *parent)
    : QMainWindow(parent)
    , m_clientArea(new QWidget(this))
    , m_clientSize(clientSize)
    , m_outerSize(outerSize)
{
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    m_clientArea->resize(clientSize);
    m_clientArea->installEventFilter(this);
    setCentralWidget(m_clientArea);
    resize(clientSize);
    if (auto *app = Application::instance())
        app->registerForm(this);
}

bool Form::isMainForm() const
{
    auto *app = Application::instance();
    return app && app->mainForm() == this;
}

QPoint Form::centredPosition(const QSize &screen, const QSize &outer)
{
    return {std::max(0, (screen.width() - outer.width()) / 2),
            std::max(0, (screen.height() - outer.height()) / 2)};
}

void Form::showForm()
{
    // Show always leaves the window on screen: a minimised one comes back in
    // its earlier placement (a maximised one stays maximised). A hidden window
    // is restored before it is mapped, so it never appears minimised.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isHidden()) {
        runHandler([this] { FormShow(); });
        if (!m_shownBefore) {
            // The menu bar exists only once a form has added one; size the
            // window so the client area keeps its stored size below it.
            const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
            resize(m_clientSize.width(), m_clientSize.height() + menuHeight);
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                move(screen->geometry().topLeft() + centredPosition(screen->geometry().size(), m_outerSize));
            m_shownBefore = true;
        }
        show();
    }
    raise();
    activateWindow();
}

void Form::hideForm()
{
    hide();
}

void Form::requestClose()
{
    if (isMainForm()) {
        Application::instance()->requestQuit();
        return;
    }
    if (runHandler([this] { FormClose(); }))
        hide();
}

void Form::closeEvent(QCloseEvent *event)
{
    // The window system's close box and close key arrive here; the decision
    // what a close means is requestClose's.
    event->ignore();
    requestClose();
}

void Form::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // A spontaneous hide is the window system minimising the window, which
    // may come back at any moment and is still the player's.
    if (!event->spontaneous())
        letGoOfWhatCanBeRebuilt();
}

void Form::letGoOfWhatCanBeRebuilt()
{
    for (const Picture *picture : findChildren<Picture *>()) {
        if (!picture->picture().isEmpty())
            Picture::release(picture->picture());
    }
    // The next paint finds the store smaller than the window and repaints
    // all of it at the window's size. Emptied, not made invalid: some
    // platforms size a shared-memory buffer from an invalid size as if it
    // were a huge one.
    if (QBackingStore *store = backingStore())
        store->resize(QSize(0, 0));
    Memory::returnFreeHeap();
}

void Form::alignTop(QWidget *w)
{
    m_aligned.push_back({w, false});
    layoutAligned();
}

void Form::alignClient(QWidget *w)
{
    m_aligned.push_back({w, true});
    layoutAligned();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_clientArea && event->type() == QEvent::Resize)
        layoutAligned();
    return QMainWindow::eventFilter(watched, event);
}

void Form::layoutAligned()
{
    const QSize area = m_clientArea->size();
    int top = 0;
    for (const Aligned &a : m_aligned) {
        if (!a.fill) {
            a.widget->setGeometry(0, top, area.width(), a.widget->height());
            top += a.widget->height();
        }
    }
    for (const Aligned &a : m_aligned) {
        if (a.fill)
            a.widget->setGeometry(0, top, area.width(), std::max(0, area.height() - top));
    }
}
