// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Form.h"

#include "Application.h"
#include "Memory.h"
#include "Picture.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QHideEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

int zoomed(int length, qreal zoom)
{
    return qRound(length * zoom);
}

// Each edge scaled on its own, so that neighbouring rectangles stay
// neighbours and a rectangle keeps its place over the picture beneath it.
QRect zoomed(const QRect &r, qreal zoom)
{
    return QRect(QPoint(zoomed(r.left(), zoom), zoomed(r.top(), zoom)),
                 QPoint(zoomed(r.left() + r.width(), zoom) - 1, zoomed(r.top() + r.height(), zoom) - 1));
}

} // namespace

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
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, &Form::watchScreen);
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
            resize(m_clientSize.width(), m_clientSize.height() + menuHeight());
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                const QMargins frame = frameExtents();
                zoomToFit(screen);
                // At the stored size the stored outer size is centred; a
                // window drawn smaller is centred at the size it has.
                const QSize outer = m_zoom == 1 ? m_outerSize : m_zoomedSize.grownBy(frame);
                move(screen->geometry().topLeft() + centredPosition(screen->geometry().size(), outer));
            }
            m_shownBefore = true;
        }
        // A later showing keeps the place the window had, also where the
        // player moved it partly off the screen, unless the screen changed
        // while the window was hidden.
        const QScreen *screen = this->screen();
        const bool firstShowing = !m_fitted.isValid();
        if (firstShowing || (screen && screen->availableGeometry() != m_fitted))
            fitToScreen();
        show();
        // Once the window system has framed the window its real frame is
        // known: check the fit of the first showing again with it.
        if (QWindow *handle = windowHandle(); handle && firstShowing) {
            m_fitAfterExpose = true;
            handle->installEventFilter(this);
        }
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

qreal Form::zoomOf(const QWidget *w)
{
    const auto *form = w ? qobject_cast<const Form *>(w->window()) : nullptr;
    return form ? form->zoom() : 1;
}

QMargins Form::zoomedMarginsOf(const QWidget *w, const QMargins &design)
{
    const auto *form = w ? qobject_cast<const Form *>(w->window()) : nullptr;
    if (!form || form->m_zoom == 1)
        return design;
    const auto it = form->m_design.constFind(const_cast<QWidget *>(w));
    if (it == form->m_design.cend())
        return design;
    const QRect outer = zoomed(it->rect, form->m_zoom);
    const QRect inner = zoomed(it->rect.marginsRemoved(design), form->m_zoom);
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

qreal Form::fittingZoom(const QSize &content, const QSize &available, const QSize &frame, qreal dpr)
{
    const qreal across = qreal(available.width() - frame.width()) / content.width();
    const qreal down = qreal(available.height() - frame.height()) / content.height();
    const qreal fit = std::min(across, down);
    if (fit >= 1)
        return 1;
    const qreal scale = std::floor(fit * dpr * 100 + 1e-9) / 100;
    return std::max(scale, 0.01) / dpr;
}

qreal Form::zoomFor(const QScreen *screen) const
{
    if (m_menuHeight < 0)
        const_cast<Form *>(this)->m_menuHeight = menuHeight();
    const QMargins frame = frameExtents();
    return fittingZoom(QSize(m_clientSize.width(), m_clientSize.height() + m_menuHeight),
                       screen->availableGeometry().size(),
                       QSize(frame.left() + frame.right(), frame.top() + frame.bottom()), screen->devicePixelRatio());
}

qreal Form::zoomToFit(const QScreen *screen)
{
    // The menu bar's height does not shrink in proportion to its font: the
    // window at the zoom worked out is measured and, while it is too tall,
    // zoomed down a hundredth of the screen's scale at a time.
    const qreal dpr = screen->devicePixelRatio();
    const QMargins frame = frameExtents();
    const int room = screen->availableGeometry().height() - frame.top() - frame.bottom();
    qreal zoom = zoomFor(screen);
    setZoom(zoom);
    while (zoom < 1 && m_zoomedSize.height() > room && zoom * dpr > 0.015) {
        zoom = (std::round(zoom * dpr * 100) - 1) / (100 * dpr);
        setZoom(zoom);
    }
    return m_zoom;
}

void Form::recordDesign()
{
    for (QWidget *w : m_clientArea->findChildren<QWidget *>()) {
        const QRect rect(w->mapTo(m_clientArea, QPoint(0, 0)), w->size());
        m_design.insert(w, {rect, w->testAttribute(Qt::WA_SetFont), w->font()});
    }
}

void Form::setZoom(qreal zoom)
{
    if (zoom == m_zoom)
        return;
    if (m_design.isEmpty())
        recordDesign();
    if (m_menuHeight < 0)
        m_menuHeight = menuHeight();
    m_zoom = zoom;
    if (QWidget *menu = menuWidget()) {
        QFont font = QApplication::font(menu);
        if (zoom != 1 && font.pixelSize() > 0)
            font.setPixelSize(std::max(1, zoomed(font.pixelSize(), zoom)));
        else if (zoom != 1)
            font.setPointSizeF(font.pointSizeF() * zoom);
        menu->setFont(font);
    }
    for (auto it = m_design.cbegin(); it != m_design.cend(); ++it) {
        if (!it->ownFont)
            continue;
        QFont font = it->font;
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, zoomed(font.pixelSize(), zoom)));
        else
            font.setPointSizeF(font.pointSizeF() * zoom);
        it.key()->setFont(font);
    }
    const auto isAligned = [this](const QWidget *w) {
        return std::any_of(m_aligned.cbegin(), m_aligned.cend(), [w](const Aligned &a) { return a.widget == w; });
    };
    for (auto it = m_design.cbegin(); it != m_design.cend(); ++it) {
        QWidget *w = it.key();
        if (isAligned(w))
            continue;
        const auto parent = m_design.constFind(w->parentWidget());
        const QPoint origin = parent == m_design.cend() ? QPoint() : zoomed(parent->rect, zoom).topLeft();
        const QRect rect = zoomed(it->rect, zoom).translated(-origin);
        // A label sizes itself to its text in its zoomed font.
        if (qobject_cast<QLabel *>(w))
            w->move(rect.topLeft());
        else
            w->setGeometry(rect);
    }
    const QSize client(zoomed(m_clientSize.width(), zoom), zoomed(m_clientSize.height(), zoom));
    m_zoomedSize = QSize(client.width(), client.height() + (zoom == 1 ? m_menuHeight : menuHeight()));
    if (minimumSize() == maximumSize())
        setFixedSize(m_zoomedSize);
    else
        resize(m_zoomedSize);
    m_clientArea->resize(client);
    layoutAligned();
    m_clientArea->update();
}

void Form::fitToScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    QScreen *screen = this->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    m_fitted = available;
    const QMargins frame = frameExtents();
    // The size asked for, not the one the window has: the window system may
    // not have carried out a resize yet.
    QSize size = this->size();
    if (const qreal zoom = m_zoom; zoomToFit(screen) != zoom)
        size = m_zoomedSize;

    // A window the player made larger than the screen is made to fit it.
    const QSize room = available.size().shrunkBy(frame);
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room);
        resize(size);
    }

    const QRect outer(pos(), size.grownBy(frame));
    const int x = std::clamp(outer.left(), available.left(), std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != outer.topLeft())
        move(x, y);
}

QMargins Form::frameExtents() const
{
    if (m_shownBefore && frameGeometry() != geometry()) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    // The stored outer size: frame and menu bar around the client area, the
    // frame as thick at the sides as at the bottom.
    const int across = std::max(0, m_outerSize.width() - m_clientSize.width());
    const int menu = m_menuHeight >= 0 ? m_menuHeight : menuHeight();
    const int down = std::max(0, m_outerSize.height() - m_clientSize.height() - menu);
    const int side = std::min(across / 2, down);
    return {side, down - side, across - side, side};
}

int Form::menuHeight() const
{
    return menuWidget() ? menuWidget()->sizeHint().height() : 0;
}

void Form::watchScreen(QScreen *screen)
{
    const auto refit = [this, screen] {
        if (isVisible() && this->screen() == screen)
            fitToScreen();
    };
    connect(screen, &QScreen::geometryChanged, this, refit);
    connect(screen, &QScreen::availableGeometryChanged, this, refit);
}

void Form::alignTop(QWidget *w)
{
    m_aligned.push_back({w, false, w->height()});
    layoutAligned();
}

void Form::alignClient(QWidget *w)
{
    m_aligned.push_back({w, true, 0});
    layoutAligned();
}

bool Form::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
        // Moved to another screen: fit that one.
        if (isVisible())
            fitToScreen();
        break;
    case QEvent::WindowTitleChange: {
        // The caption is the window's accessible name: assistive tools hear
        // of its change as they do of any other name's.
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        break;
    }
    default:
        break;
    }
    return QMainWindow::event(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_clientArea && event->type() == QEvent::Resize)
        layoutAligned();
    // Until the window system's frame is known, every exposure and move of
    // a first showing checks the fit again (the frame's margins come with
    // the window system's own placing of the window, not before).
    if (m_fitAfterExpose && watched == windowHandle()
        && (event->type() == QEvent::Expose || event->type() == QEvent::Move) && windowHandle()->isExposed()) {
        fitToScreen();
        if (frameGeometry() != geometry()) {
            m_fitAfterExpose = false;
            watched->removeEventFilter(this);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form::layoutAligned()
{
    const QSize area = m_clientArea->size();
    int top = 0;
    for (const Aligned &a : m_aligned) {
        if (!a.fill) {
            const int height = std::max(1, zoomed(a.height, m_zoom));
            a.widget->setGeometry(0, top, area.width(), height);
            top += height;
        }
    }
    for (const Aligned &a : m_aligned) {
        if (a.fill)
            a.widget->setGeometry(0, top, area.width(), std::max(0, area.height() - top));
    }
}
