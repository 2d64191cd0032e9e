// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QColor>
#include <QLabel>

// A one-line text on an opaque box that sizes itself to its text, in its own
// font and colour. Its top-left corner stays put when the text changes. One
// that takes the focus marks it when it came by the keyboard.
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
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_leftDown = false;
    // Whether the focus came by the keyboard: only then is it marked, with
    // a dotted frame inside the box.
    bool m_focusCue = false;
};
