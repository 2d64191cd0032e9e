// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QColor>
#include <QLabel>

// A one-line text on an opaque box that sizes itself to its text, in its own
// font and colour. Its top-left corner stays put when the text changes. One
// that takes the focus marks it once Tab is pressed.
class TextLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TextLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setFontColor(const QColor &color);
    QColor fontColor() const;
    void setBoxColor(const QColor &color);

signals:
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_leftDown = false;
    // Whether the player pressed Tab on it: only then is the focus marked,
    // with a dotted frame inside the box, until the next mouse press on it.
    bool m_focusCue = false;
};
