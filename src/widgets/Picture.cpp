// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Picture.h"

#include <QFile>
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

// "name@2x.ext" beside "name.ext": the same picture at double resolution.
QString doubleRendition(const QString &resource)
{
    const qsizetype dot = resource.lastIndexOf(u'.');
    if (dot <= resource.lastIndexOf(u'/'))
        return resource + QStringLiteral("@2x");
    return resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
}

bool hasDoubleRendition(const QString &resource)
{
    static QHash<QString, bool> known;
    auto it = known.find(resource);
    if (it == known.end())
        it = known.insert(resource, QFile::exists(doubleRendition(resource)));
    return *it;
}

// The picture as drawn on a device of pixel ratio dpr (not 1) over a logical
// size: the double rendition where dpr > 1 and one exists, otherwise the
// picture itself; taken pixel for pixel where it has exactly the device size
// needed, scaled smoothly otherwise. Every scaled copy is made once and
// shared by all components that draw the same picture at the same size.
QPixmap rendition(const QString &resource, QSize logical, qreal dpr)
{
    const bool useDouble = dpr > 1 && hasDoubleRendition(resource);
    const QString file = useDouble ? doubleRendition(resource) : resource;
    const QPixmap source = Picture::decoded(file);
    const QSize device = (QSizeF(logical) * dpr).toSize();
    if (source.size() == device && source.devicePixelRatio() == dpr)
        return source;

    static QHash<QString, QPixmap> scaled;
    const QString key = QStringLiteral("%1 %2x%3 %4").arg(file).arg(device.width()).arg(device.height()).arg(dpr);
    auto it = scaled.find(key);
    if (it == scaled.end()) {
        QPixmap copy = source.size() == device
            ? source.copy()
            : QPixmap::fromImage(source.toImage().scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        copy.setDevicePixelRatio(dpr);
        it = scaled.insert(key, copy);
    }
    return *it;
}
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
        QPixmap pixmap(resource);
        // A double rendition covers its logical size with twice the pixels.
        if (resource.contains(QStringLiteral("@2x.")))
            pixmap.setDevicePixelRatio(2);
        it = pictures.insert(resource, pixmap);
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
    QPainter painter(this);
    const qreal dpr = painter.device()->devicePixelRatio();
    if (dpr == 1) {
        // Stretch keeps or drops whole rows and columns: no smoothing.
        const QPixmap pixmap = decoded(m_resource);
        if (m_stretch)
            painter.drawPixmap(rect(), pixmap);
        else
            painter.drawPixmap(0, 0, pixmap);
        return;
    }
    // The rendition already has the device size, so it is drawn unscaled
    // from a device pixel, never resampled again by the painter.
    painter.drawPixmap(QPointF(0, 0), rendition(m_resource, m_stretch ? size() : m_pictureSize, dpr));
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
