// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QColor>
#include <QWidget>

// The coloured rule across the top of a window. It shows the up-down resize
// pointer but resizes nothing. With a bevel, rows 0 and 2 take the shadow
// colour and the last row the highlight colour.
class TopStrip : public QWidget
{
    Q_OBJECT

public:
    TopStrip(const QColor &color, int height, bool bevelled, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    bool m_bevelled;
};
