// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "CrossHair.h"

#include "Form.h"
#include "Picture.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// In picture pixels: each arm's length from the centre, and the gap left
// open around the centre so that the point itself stays visible.
constexpr qreal armLength = 20;
constexpr qreal gap = 5;
} // namespace

CrossHair::CrossHair(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("crossHair"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Every pointer movement over the window, whichever widget it is over,
    // and every move and resize of the target and the components it lies in
    // pass the application's event filters.
    qApp->installEventFilter(this);
}

void CrossHair::setTarget(Picture *target)
{
    m_target = target;
    setPosition(m_position);
    place();
}

void CrossHair::setPosition(QPoint position)
{
    const QSize picture = m_target ? m_target->pictureSize() : QSize();
    if (picture.isValid())
        position = QPoint(std::clamp(position.x(), 0, picture.width() - 1),
                          std::clamp(position.y(), 0, picture.height() - 1));
    if (position == m_position)
        return;
    m_position = position;
    update();
}

void CrossHair::moveBy(int dx, int dy)
{
    setPosition(m_position + QPoint(dx, dy));
}

void CrossHair::centre()
{
    if (m_target)
        setPosition(QPoint(m_target->pictureSize().width() / 2, m_target->pictureSize().height() / 2));
}

void CrossHair::reveal()
{
    m_pointerAtReveal = QCursor::pos();
    place();
    raise();
    show();
}

QPoint CrossHair::pointInTarget() const
{
    // The target's pixel that the middle of the picture pixel is drawn in.
    const QPointF middle = (QPointF(m_position) + QPointF(0.5, 0.5)) * Form::zoomOf(m_target);
    return {int(std::floor(middle.x())), int(std::floor(middle.y()))};
}

void CrossHair::click()
{
    if (!m_target)
        return;
    QWidget *window = parentWidget();
    const QPoint inWindow = m_target->mapTo(window, pointInTarget());
    QWidget *hit = window->childAt(inWindow);
    if (!hit)
        hit = window;
    const QPointF local = hit->mapFrom(window, QPointF(inWindow));
    const QPointF global = window->mapToGlobal(QPointF(inWindow));
    QPointer<QWidget> receiver = hit;
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &press);
    if (!receiver)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &release);
}

void CrossHair::place()
{
    if (m_target)
        setGeometry(QRect(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size()));
}

bool CrossHair::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (isVisible() && watched == window()->windowHandle()
            && static_cast<QMouseEvent *>(event)->globalPosition() != m_pointerAtReveal)
            hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (m_target && watched->isWidgetType()
            && (watched == m_target || static_cast<QWidget *>(watched)->isAncestorOf(m_target)))
            place();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CrossHair::paintEvent(QPaintEvent *)
{
    if (!m_target)
        return;
    const qreal zoom = Form::zoomOf(this);
    // Centred on the pixel a key press clicks.
    const QPointF c = QPointF(pointInTarget()) + QPointF(0.5, 0.5);
    const qreal arm = armLength * zoom;
    const qreal open = gap * zoom;
    const QLineF arms[] = {
        {c.x() - arm, c.y(), c.x() - open, c.y()},
        {c.x() + open, c.y(), c.x() + arm, c.y()},
        {c.x(), c.y() - arm, c.x(), c.y() - open},
        {c.x(), c.y() + open, c.x(), c.y() + arm},
    };
    // White lines on a black edge stand out on any picture.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, std::max(2.0, 4 * zoom), Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(arms, 4);
    painter.setPen(QPen(Qt::white, std::max(1.0, 2 * zoom), Qt::SolidLine, Qt::SquareCap));
    painter.drawLines(arms, 4);
}
