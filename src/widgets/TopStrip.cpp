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
    if (!m_bevelled)
        return;
    // Five rows, each a fifth of the strip: a pixel at the stored height.
    const qreal row = height() / 5.0;
    const QColor shadow = palette().color(QPalette::Dark);
    painter.fillRect(QRectF(0, 0, width(), row), shadow);
    painter.fillRect(QRectF(0, 2 * row, width(), row), shadow);
    painter.fillRect(QRectF(0, 4 * row, width(), row), palette().color(QPalette::Light));
}

void TopStrip::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}
