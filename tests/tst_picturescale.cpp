// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// How pictures are drawn at the device pixel ratio this process runs at.
// CTest runs this suite three times, with QT_SCALE_FACTOR 1, 2 and 1.5.
#include "ImageCompare.h"
#include "TestMain.h"
#include "widgets/Picture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage smooth(const QImage &image, QSize size)
{
    return rgb(image).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// What a component shows, in device pixels.
QImage shown(Picture &picture)
{
    return rgb(picture.grab().toImage());
}

} // namespace

class TestPictureScale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureAtItsOwnSizeComesFromTheRenditionThatFitsTheRatio_data();
    void pictureAtItsOwnSizeComesFromTheRenditionThatFitsTheRatio();
    void stretchedSplashIsSqueezedFromTheRenditionThatFitsTheRatio();
    void aPictureWithoutDoubleRenditionIsScaledSmoothly();
    void oneDecodedCopyPerPictureAndRenditionServesEveryComponent();

private:
    qreal m_dpr = 1;
    QTemporaryDir m_dir;
    QString m_stripes;
};

void TestPictureScale::initTestCase()
{
    m_dpr = qGuiApp->devicePixelRatio();
    const qreal wanted = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    QCOMPARE(m_dpr, wanted);

    // One-pixel black and white stripes, with no double rendition: smoothing
    // turns them grey, nearest-neighbour keeps hard black and white.
    QImage stripes(40, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QVERIFY(m_dir.isValid());
    m_stripes = m_dir.filePath(QStringLiteral("stripes.png"));
    QVERIFY(stripes.save(m_stripes));
}

void TestPictureScale::pictureAtItsOwnSizeComesFromTheRenditionThatFitsTheRatio_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QSize>("size");
    QTest::newRow("title") << ":/title.jpg" << QSize(800, 550);
    QTest::newRow("scene with its own size") << ":/scenes/level3-click.jpg" << QSize(350, 350);
}

void TestPictureScale::pictureAtItsOwnSizeComesFromTheRenditionThatFitsTheRatio()
{
    QFETCH(QString, resource);
    QFETCH(QSize, size);
    Picture picture;
    picture.setAutoSize(true);
    picture.setPicture(resource);
    QCOMPARE(picture.size(), size);

    const QImage shot = shown(picture);
    const QSize device = (QSizeF(size) * m_dpr).toSize();
    QCOMPARE(shot.size(), device);
    const QImage single = rgb(QImage(resource));
    const QString doubleFile = QString(resource).replace(QStringLiteral(".jpg"), QStringLiteral("@2x.jpg"));
    const QImage twice = QFile::exists(doubleFile) ? rgb(QImage(doubleFile)) : smooth(single, size * 2);

    if (m_dpr == 1) {
        QCOMPARE(shot, single);
    } else if (m_dpr == 2 && QFile::exists(doubleFile)) {
        QCOMPARE(shot, twice);
    } else {
        // Smoothly from the double rendition, never blown up from the single one.
        const double toDouble = meanDistance(shot, smooth(twice, device));
        QVERIFY2(toDouble < 1.0, qPrintable(QString::number(toDouble)));
    }
}

void TestPictureScale::stretchedSplashIsSqueezedFromTheRenditionThatFitsTheRatio()
{
    Picture picture;
    picture.setAutoSize(true);
    picture.setStretch(true);
    picture.setPicture(QStringLiteral(":/splash.jpg"));
    picture.resize(632, 453);

    // Decoded and scaled once, ahead of the first paint; later paints reuse it.
    Picture::release(QStringLiteral(":/splash.jpg"));
    const int before = Picture::decodeCount();
    const QImage shot = shown(picture);
    QCOMPARE(shown(picture), shot);
    QCOMPARE(Picture::decodeCount(), before + 1);
    const QSize device = (QSizeF(632, 453) * m_dpr).toSize();
    QCOMPARE(shot.size(), device);
    if (m_dpr == 1) {
        // Whole rows and columns kept or dropped: every pixel is one of the picture's.
        const QImage kept = rgb(QImage(QStringLiteral(":/splash.jpg")))
                                .scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QCOMPARE(shot, kept);
    } else {
        const QImage twice(QStringLiteral(":/splash@2x.jpg"));
        QCOMPARE(twice.size(), QSize(1280, 960));
        const double toDouble = meanDistance(shot, smooth(twice, device));
        QVERIFY2(toDouble < 1.0, qPrintable(QString::number(toDouble)));
    }
}

void TestPictureScale::aPictureWithoutDoubleRenditionIsScaledSmoothly()
{
    Picture picture;
    picture.setAutoSize(true);
    picture.setPicture(m_stripes);
    QCOMPARE(picture.size(), QSize(40, 40));

    const QImage shot = shown(picture);
    QCOMPARE(shot.size(), (QSizeF(40, 40) * m_dpr).toSize());
    int blended = 0;
    for (int x = 0; x < shot.width(); ++x) {
        const int v = qRed(shot.pixel(x, shot.height() / 2));
        blended += v != 0 && v != 255;
    }
    // Smooth scaling mixes neighbouring stripes nearly everywhere;
    // nearest-neighbour would leave only pure black and white.
    if (m_dpr == 1)
        QCOMPARE(blended, 0);
    else
        QVERIFY2(blended > shot.width() * 3 / 4, qPrintable(QStringLiteral("%1 of %2").arg(blended).arg(shot.width())));
}

void TestPictureScale::oneDecodedCopyPerPictureAndRenditionServesEveryComponent()
{
    QWidget parent;
    parent.resize(400, 80);
    for (int i = 0; i < 8; ++i) {
        auto *marker = new Picture(&parent);
        marker->setAutoSize(true);
        marker->setStretch(i == 3);
        marker->setPicture(QStringLiteral(":/marker.gif"));
        marker->move(i * 45 + (i % 2), i % 2);
    }
    const int before = Picture::decodeCount();
    const QImage first = parent.grab().toImage();
    QCOMPARE(Picture::decodeCount(), before + 1);
    parent.grab();
    QCOMPARE(Picture::decodeCount(), before + 1);

    // Every marker looks alike wherever it lies, the stretched one included.
    const QList<Picture *> markers = parent.findChildren<Picture *>();
    const QImage one = markers.first()->grab().toImage();
    for (Picture *marker : markers)
        QCOMPARE(marker->grab().toImage(), one);
    QVERIFY(!first.isNull());
}

KIVORA_TEST_MAIN(TestPictureScale)
#include "tst_picturescale.moc"
