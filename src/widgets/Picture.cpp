// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Picture.h"

#include <QHash>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace {
QHash<QString, QPixmap> &decodedPictures()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}
int decodes = 0;
} // namespace

Picture::Picture(QWidget *parent)
    : QWidget(parent)
{
}

QPixmap Picture::decoded(const QString &resource)
{
    auto &pictures = decodedPictures();
    auto it = pictures.find(resource);
    if (it == pictures.end()) {
        ++decodes;
        it = pictures.insert(resource, QPixmap(resource));
    }
    return *it;
}

int Picture::decodeCount()
{
    return decodes;
}

void Picture::setPicture(const QString &resource)
{
    m_resource = resource;
    m_pictureSize = resource.isEmpty() ? QSize() : QImageReader(resource).size();
    if (m_autoSize && m_pictureSize.isValid())
        resize(m_pictureSize);
    update();
}

void Picture::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && m_pictureSize.isValid())
        resize(m_pictureSize);
}

void Picture::setStretch(bool on)
{
    m_stretch = on;
    update();
}

QSize Picture::sizeHint() const
{
    return m_pictureSize.isValid() ? m_pictureSize : QSize(0, 0);
}

void Picture::paintEvent(QPaintEvent *)
{
    if (m_resource.isEmpty())
        return;
    const QPixmap pixmap = decoded(m_resource);
    QPainter painter(this);
    if (m_stretch)
        painter.drawPixmap(rect(), pixmap);
    else
        painter.drawPixmap(0, 0, pixmap);
}

namespace {
// Side buttons (back, forward and the like) press nothing.
bool pressesPictures(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}
} // namespace

void Picture::mousePressEvent(QMouseEvent *event)
{
    if (!pressesPictures(event->button()))
        return;
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    emit pressed();
}

void Picture::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press, but never the start of
    // a click: when the first click finished a level, this press lands on
    // the next level's pair and must not find a difference there for free.
    if (!pressesPictures(event->button()))
        return;
    m_leftDown = false;
    emit pressed();
}

void Picture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_leftDown)
        return;
    m_leftDown = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void Picture::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved();
}
