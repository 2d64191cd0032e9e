// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Picture.h"

#include "Form.h"
#include "Memory.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {
// Decoded pictures drawn as their files have them, by resource name.
QHash<QString, QPixmap> &decodedPictures()
{
    static QHash<QString, QPixmap> pictures;
    return pictures;
}
// A picture made ready at another size or device pixel ratio: the part of
// the pixmap to draw, pixel for pixel.
struct Rendition {
    QPixmap pixmap;
    QRect source;
};
// Renditions by rendition key.
QHash<QString, Rendition> &scaledPictures()
{
    static QHash<QString, Rendition> scaled;
    return scaled;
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

// Every rendition key of a file starts with the file's name and a space.
QString renditionKey(const QString &file, QSize device, qreal dpr)
{
    return QStringLiteral("%1 %2x%3 %4").arg(file).arg(device.width()).arg(device.height()).arg(dpr);
}

// A picture being decoded on a thread of its own, ahead of its first paint.
// The thread touches nothing but its own members; whoever takes the picture
// waits for it first.
class DecodeAhead
{
public:
    ~DecodeAhead() { wait(); }

    bool start(const QString &file)
    {
        wait();
        m_file = file;
        try {
            m_worker = std::thread([this, file] { m_image = QImageReader(file).read(); });
        } catch (const std::system_error &) {
            m_file.clear();
            return false;
        }
        return true;
    }

    // The picture decoded ahead, when it is of that file; a null image otherwise.
    QImage take(const QString &file)
    {
        if (m_file.isEmpty() || m_file != file)
            return {};
        wait();
        m_file.clear();
        return std::exchange(m_image, QImage());
    }

private:
    void wait()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

    QString m_file;
    QImage m_image;
    std::thread m_worker;
};

DecodeAhead &pendingDecode()
{
    static DecodeAhead ahead;
    return ahead;
}

QImage decodeFile(const QString &file)
{
    QImage image = pendingDecode().take(file);
    if (image.isNull()) {
        ++decodes;
        image = QImageReader(file).read();
    }
    Memory::letGoOfResourcePages(file);
    return image;
}

QPixmap toPixmap(QImage image, const QString &file)
{
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // A double rendition covers its logical size with twice the pixels.
    if (file.contains(QStringLiteral("@2x.")))
        pixmap.setDevicePixelRatio(2);
    return pixmap;
}

bool fits(const QPixmap &pixmap, QSize device, qreal dpr)
{
    return pixmap.size() == device && pixmap.devicePixelRatio() == dpr;
}

// Shrinks a 32-bit image to size by keeping or dropping whole rows and
// columns, in place: the result fills the top-left corner of the image at the
// image's own line length, so no second image is ever allocated. Which rows
// and columns stay is asked of Qt's own fast scaling, so the result is what a
// painter shows when it stretches the picture without smoothing.
void squeezeInPlace(QImage &image, QSize size)
{
    const auto kept = [](int from, int to, bool across) {
        QImage index(across ? from : 1, across ? 1 : from, QImage::Format_RGB32);
        for (int i = 0; i < from; ++i)
            index.setPixel(across ? i : 0, across ? 0 : i, QRgb(i));
        const QImage picked = index.scaled(across ? to : 1, across ? 1 : to, Qt::IgnoreAspectRatio,
                                           Qt::FastTransformation);
        std::vector<int> map(std::size_t(to), 0);
        for (int i = 0; i < to; ++i)
            map[std::size_t(i)] = int(picked.pixel(across ? i : 0, across ? 0 : i) & 0xffffff);
        return map;
    };
    const std::vector<int> columns = kept(image.width(), size.width(), true);
    const std::vector<int> rows = kept(image.height(), size.height(), false);
    // Kept rows and columns never lie before the place they move to, so each
    // pixel is read before anything is written over it.
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(image.constScanLine(rows[std::size_t(y)]));
        auto *to = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[columns[std::size_t(x)]];
    }
}

// The picture as drawn on a device of pixel ratio dpr over `device` pixels:
// the double rendition where dpr > 1 and one exists, otherwise the picture
// itself; taken pixel for pixel where it has exactly the device size needed.
// Otherwise it is scaled once, ahead of the paint, so that no paint rescales
// it: smoothly where `smooth` is set, otherwise by keeping or dropping whole
// rows and columns (in place, when shrinking). Each rendition is shared by all
// components that draw the same picture at the same size, and a picture
// decoded only to be scaled is not kept beside its rendition.
Rendition rendition(const QString &resource, QSize device, qreal dpr, bool smooth)
{
    const bool useDouble = dpr > 1 && hasDoubleRendition(resource);
    const QString file = useDouble ? doubleRendition(resource) : resource;
    const QRect whole(QPoint(0, 0), device);

    auto &pictures = decodedPictures();
    const auto decoded = pictures.constFind(file);
    if (decoded != pictures.cend() && fits(*decoded, device, dpr))
        return {*decoded, whole};
    auto &scaled = scaledPictures();
    const QString key = renditionKey(file, device, dpr);
    if (const auto it = scaled.constFind(key); it != scaled.cend())
        return *it;

    QImage image;
    if (decoded == pictures.cend()) {
        image = decodeFile(file);
        if (image.size() == device && (useDouble ? 2 : 1) == dpr)
            return {*pictures.insert(file, toPixmap(std::move(image), file)), whole};
    } else {
        image = decoded->toImage();
    }
    const bool shrinks = image.width() >= device.width() && image.height() >= device.height();
    if (!smooth && shrinks && image.depth() == 32) {
        squeezeInPlace(image, device);
    } else if (image.size() != device) {
        image = image.scaled(device, Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(dpr);
    return *scaled.insert(key, {pixmap, whole});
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
    if (it == pictures.end())
        it = pictures.insert(resource, toPixmap(decodeFile(resource), resource));
    return *it;
}

void Picture::decodeAhead(const QString &resource)
{
    // Qt takes the first thread that asks for its thread data as its main
    // thread: asking here, before the other thread starts, keeps that this one.
    QThread::currentThread();
    if (pendingDecode().start(resource))
        ++decodes;
}

int Picture::decodeCount()
{
    return decodes;
}

void Picture::release(const QString &resource)
{
    for (const QString &file : {resource, doubleRendition(resource)}) {
        decodedPictures().remove(file);
        const QString prefix = file + u' ';
        scaledPictures().removeIf([&](const auto &entry) { return entry.key().startsWith(prefix); });
    }
}

bool Picture::isKept(const QString &resource)
{
    for (const QString &file : {resource, doubleRendition(resource)}) {
        if (decodedPictures().contains(file))
            return true;
        const QString prefix = file + u' ';
        for (auto it = scaledPictures().cbegin(); it != scaledPictures().cend(); ++it) {
            if (it.key().startsWith(prefix))
                return true;
        }
    }
    return false;
}

void Picture::setPicture(const QString &resource)
{
    m_resource = resource;
    m_pictureSize = resource.isEmpty() ? QSize() : QImageReader(resource).size();
    Memory::letGoOfResourcePages(resource);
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
    const qreal zoom = Form::zoomOf(this);
    if (dpr == 1 && zoom == 1 && !m_stretch) {
        painter.drawPixmap(0, 0, decoded(m_resource));
        return;
    }
    // In a zoomed window the picture is drawn at its zoomed size: one that
    // sizes itself to its picture fills its (zoomed) rectangle exactly.
    QSizeF logical = m_pictureSize;
    if (m_stretch || (zoom != 1 && m_autoSize))
        logical = size();
    else if (zoom != 1)
        logical = QSizeF(m_pictureSize) * zoom;
    // The rendition already has the device size, so it is drawn unscaled
    // from a device pixel, never resampled again by the painter.
    const QSize device = (logical * dpr).toSize();
    const Rendition shown = rendition(m_resource, device, dpr, dpr != 1 || zoom != 1);
    painter.drawPixmap(QPointF(0, 0), shown.pixmap, QRectF(shown.source));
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
