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

namespace {

// A bevel between outer and inner, which may differ in width side by side:
// the top and left sides in one colour, the bottom and right in the other,
// meeting on the diagonals as qDrawShadePanel draws them.
void drawBevel(QPainter &painter, const QRect &outer, const QRect &inner, const QColor &topLeft,
               const QColor &bottomRight)
{
    QRegion band(outer);
    band -= inner;
    painter.setClipRegion(band);
    painter.fillRect(outer, bottomRight);
    const QPolygon upperLeft{outer.topLeft(),
                             QPoint(outer.right() + 1, outer.top()),
                             QPoint(inner.right() + 1, inner.top()),
                             inner.topLeft(),
                             QPoint(inner.left(), inner.bottom() + 1),
                             QPoint(outer.left(), outer.bottom() + 1)};
    painter.setPen(Qt::NoPen);
    painter.setBrush(topLeft);
    painter.drawPolygon(upperLeft);
    painter.setClipping(false);
}

} // namespace

void BevelPanel::paintEvent(QPaintEvent *)
{
    // Both bevels are drawn in the palette's shadow and highlight colours, so
    // the frame looks the same whatever widget style is in use.
    QPainter painter(this);
    const QBrush fill(m_fill);
    if (Form::zoomOf(this) == 1) {
        qDrawShadePanel(&painter, rect(), palette(), true, m_bevelWidth);
        const QMargins bevel(m_bevelWidth, m_bevelWidth, m_bevelWidth, m_bevelWidth);
        qDrawShadePanel(&painter, rect().marginsRemoved(bevel), palette(), false, m_bevelWidth, &fill);
        return;
    }
    // In a zoomed window each bevel side ends where the window's rounding puts
    // the panel's contents, so no sliver of fill shows beside a picture that
    // fills the panel; each side at least a pixel.
    const int w = m_bevelWidth;
    const QMargins outerBevel = Form::zoomedMarginsOf(this, {w, w, w, w});
    const QMargins bothBevels = Form::zoomedMarginsOf(this, {2 * w, 2 * w, 2 * w, 2 * w});
    const auto atLeast = [](const QMargins &m, const QMargins &min) {
        return QMargins(std::max(m.left(), min.left()), std::max(m.top(), min.top()),
                        std::max(m.right(), min.right()), std::max(m.bottom(), min.bottom()));
    };
    const QMargins one(1, 1, 1, 1);
    const QRect middle = rect().marginsRemoved(atLeast(outerBevel, one));
    const QRect inside = rect().marginsRemoved(atLeast(bothBevels, atLeast(outerBevel, one) + one));
    const QPalette &pal = palette();
    drawBevel(painter, rect(), middle, pal.dark().color(), pal.light().color());
    drawBevel(painter, middle, inside, pal.light().color(), pal.dark().color());
    painter.fillRect(inside, fill);
}
