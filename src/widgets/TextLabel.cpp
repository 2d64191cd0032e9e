// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "TextLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TextLabel::TextLabel(QWidget *parent)
    : QLabel(parent)
{
    setAutoFillBackground(true);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setContentsMargins(0, 0, 0, 0);
}

void TextLabel::setText(const QString &text)
{
    QLabel::setText(text);
    adjustSize();
}

void TextLabel::setFontColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor TextLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TextLabel::setBoxColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void TextLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

void TextLabel::mousePressEvent(QMouseEvent *event)
{
    m_leftDown = event->button() == Qt::LeftButton;
    if (m_focusCue) {
        m_focusCue = false;
        update();
    }
}

bool TextLabel::event(QEvent *event)
{
    // The focus is marked once Tab is pressed on the label. Qt gives the
    // focus to the one component that takes it when its window becomes
    // active, and moves it nowhere at Tab; only the key tells that the
    // player looks for it.
    if (event->type() == QEvent::KeyPress && hasFocus()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !m_focusCue) {
            m_focusCue = true;
            update();
        }
    }
    return QLabel::event(event);
}

void TextLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus() || !m_focusCue)
        return;
    QPainter painter(this);
    painter.setPen(QPen(fontColor(), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_leftDown)
        return;
    m_leftDown = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void TextLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Taken here: a move over the label is not a move over what lies beneath.
    event->accept();
    emit mouseMoved();
}
