// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "TopStrip.h"

#include <QMouseEvent>
#include <QPainter>

TopStrip::TopStrip(const QColor &color, int height, bool bevelled, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_bevelled(bevelled)
{
    setCursor(Qt::SplitVCursor);
    // Moves over the strip are its own and reach nothing beneath it.
    setMouseTracking(true);
    resize(width(), height);
}

QSize TopStrip::sizeHint() const
{
    return {width(), height()};
}

void TopStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    if (!m_bevelled || height() < 5)
        return;
    const QColor shadow = palette().color(QPalette::Dark);
    painter.fillRect(0, 0, width(), 1, shadow);
    painter.fillRect(0, 2, width(), 1, shadow);
    painter.fillRect(0, height() - 1, width(), 1, palette().color(QPalette::Light));
}

void TopStrip::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}
