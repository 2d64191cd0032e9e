// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class Picture;

// A cross-hair that the keyboard moves over a picture component, marking
// where a key press clicks. It is drawn over the picture and what lies on it,
// but it is no component: presses pass through it, it takes no keyboard
// focus, and assistive tools are told nothing of it.
//
// It lies in the target's window, over the whole target, and follows the
// target when the window is laid out anew (zoomed). Positions are pixels of
// the target's picture: (0, 0) to one less than the picture's size.
class CrossHair : public QWidget
{
    Q_OBJECT

public:
    explicit CrossHair(QWidget *window);

    // The picture it moves over. The position is kept, clamped to the picture.
    void setTarget(Picture *target);
    Picture *target() const { return m_target; }

    QPoint position() const { return m_position; }
    void setPosition(QPoint position);
    void moveBy(int dx, int dy);
    // Back to the picture's centre.
    void centre();

    // Shows the cross-hair until the pointer next moves over its window.
    void reveal();

    // The target's pixel under the cross-hair, in its own coordinates.
    QPoint pointInTarget() const;
    // A left click, pressed and released, on whatever lies topmost at
    // pointInTarget() in the window, as a click of the pointer there would.
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();


    QPointer<Picture> m_target;
    QPoint m_position;
    // The pointer's place when the cross-hair was revealed: a movement event
    // that does not move the pointer does not hide it.
    QPointF m_pointerAtReveal;
};
