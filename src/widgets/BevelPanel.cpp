// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "BevelPanel.h"

#include <QPainter>
#include <qdrawutil.h>

BevelPanel::BevelPanel(const QColor &fill, int bevelWidth, QWidget *parent)
    : QFrame(parent)
    , m_fill(fill)
    , m_bevelWidth(bevelWidth)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(bevelWidth);
    // The bevels and the fill cover every pixel, so Qt neither clears the
    // background first nor paints whatever lies beneath: of the stacked level
    // panels only the top one is drawn (and its pictures decoded).
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    // Both bevels are drawn in the palette's shadow and highlight colours, so
    // the frame looks the same whatever widget style is in use.
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, m_bevelWidth);
    const QBrush fill(m_fill);
    qDrawShadePanel(&painter, contentsRect(), palette(), false, m_bevelWidth, &fill);
}
