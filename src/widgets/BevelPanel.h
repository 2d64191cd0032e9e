// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QColor>
#include <QFrame>

// A framed panel: a lowered outer bevel, a raised inner bevel directly inside
// it, each bevelWidth pixels, and the fill colour inside both.
class BevelPanel : public QFrame
{
    Q_OBJECT

public:
    explicit BevelPanel(const QColor &fill, int bevelWidth = 3, QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    int m_bevelWidth;
};
