// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "BevelPanel.h"

#include "Form.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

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
    // In a zoomed window the bevels are zoomed too, at least a pixel each.
    const int bevel = std::max(1, qRound(m_bevelWidth * Form::zoomOf(this)));
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), true, bevel);
    const QBrush fill(m_fill);
    qDrawShadePanel(&painter, rect().marginsRemoved({bevel, bevel, bevel, bevel}), palette(), false, bevel, &fill);
}
