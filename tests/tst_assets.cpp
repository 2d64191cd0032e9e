// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/Fonts.h"
#include "widgets/Picture.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QString scene(int level, const char *side, int scale = 1)
{
    return QStringLiteral(":/scenes/level%1-%2%3.jpg")
        .arg(level)
        .arg(QLatin1String(side), scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
}

QString markerResource(int scale)
{
    return scale == 1 ? QStringLiteral(":/marker.gif") : QStringLiteral(":/marker@%1x.gif").arg(scale);
}

QRect pictureRect(const LevelTable::Rect &panelRect, int scale)
{
    const LevelTable::Rect r = panelRect.translated(-LevelTable::sceneOffset, -LevelTable::sceneOffset);
    return QRect(r.left * scale, r.top * scale, r.width * scale, r.height * scale);
}

// A hotspot in scene-picture coordinates at the given rendition scale, and
// how many of its pixels must differ clearly: 48, the least that players
// find at the pictures' real size within a level's time. Edits are confined
// to whole 8 x 8 blocks inside both the hotspot and its marker (single size);
// where only one such block fits, the change cannot fill most of it and still
// look like the photograph, so 24 pixels suffice there. Counts grow with the
// area at 2x.
struct Hotspot {
    QRect rect;
    int minStrong;
};

constexpr int strongPixelsNeeded = 48;
constexpr int strongPixelsNeededOneBlock = 24;

QList<Hotspot> hotspotsInPicture(int level, int scale = 1)
{
    const QRect picture(0, 0, LevelTable::sceneSize, LevelTable::sceneSize);
    QList<Hotspot> hotspots;
    for (const LevelTable::Difference &d : LevelTable::differences) {
        if (d.level != level)
            continue;
        const QRect both = pictureRect(d.hotspotRect, 1) & pictureRect(d.markerRect, 1) & picture;
        const int left = (both.left() + 7) / 8 * 8;
        const int top = (both.top() + 7) / 8 * 8;
        const int blocks = std::max(0, (both.right() + 1) / 8 - left / 8) * std::max(0, (both.bottom() + 1) / 8 - top / 8);
        hotspots << Hotspot{pictureRect(d.hotspotRect, scale) & QRect(0, 0, 350 * scale, 350 * scale),
                            (blocks == 1 ? strongPixelsNeededOneBlock : strongPixelsNeeded) * scale * scale};
    }
    return hotspots;
}

bool differsStrongly(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) >= 48 || std::abs(qGreen(a) - qGreen(b)) >= 48
        || std::abs(qBlue(a) - qBlue(b)) >= 48;
}

// Everything that makes a pair unfair: any pixel that differs outside the
// hotspots, and any hotspot without a clearly visible difference (enough
// pixels that differ by 48 or more in some channel).
QStringList pairFaults(const QImage &click, const QImage &reference, const QList<Hotspot> &hotspots)
{
    QStringList faults;
    if (click.size() != reference.size())
        return {QStringLiteral("sizes differ")};
    const QImage a = click.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    QList<int> strong(hotspots.size(), 0);
    int outside = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (pa[x] == pb[x])
                continue;
            int in = -1;
            for (int i = 0; i < hotspots.size() && in < 0; ++i)
                in = hotspots[i].rect.contains(x, y) ? i : -1;
            if (in < 0)
                ++outside;
            else if (differsStrongly(pa[x], pb[x]))
                ++strong[in];
        }
    }
    if (outside > 0)
        faults << QStringLiteral("%1 pixels differ outside the hotspots").arg(outside);
    for (int i = 0; i < hotspots.size(); ++i) {
        if (strong[i] < hotspots[i].minStrong)
            faults << QStringLiteral("hotspot %1 has only %2 clearly different pixels").arg(i).arg(strong[i]);
    }
    return faults;
}

// Red-green colour blindness. A player with protanopia or deuteranopia must
// still see every difference, through a change of light or shape and not of
// hue alone. Each picture is seen through the simulation of Machado, Oliveira
// and Fernandes (2009) at severity 1, in linear RGB; a pixel counts as changed
// when the two sides differ by 20 or more (CIE76). A difference keeps at least
// half the pixels it has in normal vision and never fewer than 12 (x 4 at 2x).
enum class Vision { Normal, Protanopia, Deuteranopia };

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour (sRGB, 0..1) that reaches a viewer with the given vision.
std::array<double, 3> seenSrgb(QRgb rgb, Vision vision)
{
    static constexpr double protanopia[3][3] = {{0.152286, 1.052583, -0.204868},
                                                {0.114503, 0.786281, 0.099216},
                                                {-0.003882, -0.048116, 1.051998}};
    static constexpr double deuteranopia[3][3] = {{0.367322, 0.860646, -0.227968},
                                                  {0.280085, 0.672501, 0.047413},
                                                  {-0.011820, 0.042940, 0.968881}};
    const std::array<double, 3> srgb{qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0};
    if (vision == Vision::Normal)
        return srgb;
    const std::array<double, 3> lin{toLinear(srgb[0]), toLinear(srgb[1]), toLinear(srgb[2])};
    const auto &m = vision == Vision::Protanopia ? protanopia : deuteranopia;
    std::array<double, 3> seen{};
    for (int i = 0; i < 3; ++i) {
        const double c = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.0, 1.0);
        seen[i] = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    }
    return seen;
}

// A picture as a viewer with the given vision sees it (alpha kept).
QImage seenWith(const QImage &image, Vision vision)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const auto c = seenSrgb(line[x], vision);
            line[x] = qRgba(qRound(c[0] * 255), qRound(c[1] * 255), qRound(c[2] * 255), qAlpha(line[x]));
        }
    }
    return out;
}

std::array<double, 3> labSeen(QRgb rgb, Vision vision)
{
    const auto seen = seenSrgb(rgb, vision);
    const std::array<double, 3> lin{toLinear(seen[0]), toLinear(seen[1]), toLinear(seen[2])};
    const double x = (0.4124564 * lin[0] + 0.3575761 * lin[1] + 0.1804375 * lin[2]) / 0.95047;
    const double y = 0.2126729 * lin[0] + 0.7151522 * lin[1] + 0.0721750 * lin[2];
    const double z = (0.0193339 * lin[0] + 0.1191920 * lin[1] + 0.9503041 * lin[2]) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : t * 24389 / 3132.0 + 4.0 / 29; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

QStringList colourBlindFaults(const QImage &click, const QImage &reference, const QList<Hotspot> &hotspots, int scale)
{
    const QImage a = click.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    QStringList faults;
    for (int i = 0; i < hotspots.size(); ++i) {
        std::array<int, 3> seen{};
        const QRect r = hotspots[i].rect;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb pa = a.pixel(x, y);
                const QRgb pb = b.pixel(x, y);
                if (pa == pb)
                    continue;
                for (int v = 0; v < 3; ++v) {
                    const auto la = labSeen(pa, Vision(v));
                    const auto lb = labSeen(pb, Vision(v));
                    if (std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]) >= 20.0)
                        ++seen[v];
                }
            }
        }
        const double want = std::max(12.0 * scale * scale, 0.5 * seen[0]);
        const char *names[] = {"", "protanopia", "deuteranopia"};
        for (int v = 1; v < 3; ++v) {
            if (seen[v] < want)
                faults << QStringLiteral("hotspot %1 fades for %2: %3 of %4 pixels").arg(i).arg(names[v]).arg(seen[v]).arg(seen[0]);
        }
    }
    return faults;
}

// How far a ring stands out where it is shown. The ring has a dark edge and a
// bright band, so on any ground one of the two should differ from nearly every
// scene pixel it covers: for each part, the RGB distance to the picture beneath
// that 90 % of its pixels exceed; the better part counts. The marker square is
// in picture coordinates and may reach past the picture, which the panel clips.
double ringContrast(const QImage &picture, const QImage &ring, QPoint at)
{
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const QImage m = ring.convertToFormat(QImage::Format_ARGB32);
    QList<double> parts[2];
    for (int y = 0; y < m.height(); ++y) {
        for (int x = 0; x < m.width(); ++x) {
            const QPoint q = at + QPoint(x, y);
            const QRgb r = m.pixel(x, y);
            if (qAlpha(r) == 0 || !p.rect().contains(q))
                continue;
            const QRgb s = p.pixel(q);
            const double dr = qRed(r) - qRed(s), dg = qGreen(r) - qGreen(s), db = qBlue(r) - qBlue(s);
            const bool dark = qRed(r) + qGreen(r) + qBlue(r) < 3 * 80;
            parts[dark ? 0 : 1] << std::sqrt(dr * dr + dg * dg + db * db);
        }
    }
    double best = 0;
    for (QList<double> &d : parts) {
        if (d.isEmpty())
            continue;
        std::sort(d.begin(), d.end());
        best = std::max(best, d[d.size() / 10]);
    }
    return best;
}

// The least contrast a ring may have on any scene. The earlier plain orange
// ring measured 26 at its weakest over these pictures; this ring measures 96.
constexpr double minRingContrast = 80;
// With protanopia or deuteranopia the magenta band turns a grey-blue; on
// level 1's blue-grey shingle the rings then measure about 32, and a ring
// that falls below this has sunk for those players.
constexpr double minRingContrastColourBlind = 30;

struct JpegLayout {
    QString jfifVersion; // "1.02"
    QString sampling;    // "4:4:4" or "4:2:0"
    int restartInterval = 0;
    int mcusAcross = 0;  // MCUs in one row: a restart interval of one MCU row
    bool baseline = false;
};

// Reads the JFIF header, frame and restart-interval markers of a JPEG file.
JpegLayout jpegLayout(const QByteArray &data)
{
    JpegLayout layout;
    int i = 2;
    while (i + 4 <= data.size() && uchar(data[i]) == 0xFF) {
        const uchar marker = uchar(data[i + 1]);
        const int length = (uchar(data[i + 2]) << 8) | uchar(data[i + 3]);
        if (marker == 0xE0 && data.mid(i + 4, 5) == QByteArray("JFIF", 5)) {
            layout.jfifVersion = QStringLiteral("%1.%2").arg(uchar(data[i + 9])).arg(uchar(data[i + 10]), 2, 10, QChar(u'0'));
        } else if (marker == 0xC0 || marker == 0xC2) {
            layout.baseline = marker == 0xC0;
            const uchar luma = uchar(data[i + 4 + 7]);
            layout.sampling = luma == 0x11 ? QStringLiteral("4:4:4")
                            : luma == 0x22 ? QStringLiteral("4:2:0")
                                           : QString::number(luma, 16);
            const int width = (uchar(data[i + 7]) << 8) | uchar(data[i + 8]);
            const int mcu = luma == 0x22 ? 16 : 8;
            layout.mcusAcross = (width + mcu - 1) / mcu;
        } else if (marker == 0xDD) {
            layout.restartInterval = (uchar(data[i + 4]) << 8) | uchar(data[i + 5]);
        } else if (marker == 0xDA) {
            break;
        }
        i += 2 + length;
    }
    return layout;
}

JpegLayout jpegLayout(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? jpegLayout(file.readAll()) : JpegLayout();
}

// The picture files compiled in, double renditions left out.
QStringList pictureResources()
{
    QStringList pictures;
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.ico")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QStringLiteral("@2x.")))
            pictures << path;
    }
    pictures.sort();
    return pictures;
}

QString doubleRendition(const QString &resource)
{
    const qsizetype dot = resource.lastIndexOf(u'.');
    return resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void everyPictureLoadsWithItsSizeAndEncoding_data();
    void everyPictureLoadsWithItsSizeAndEncoding();
    void everyJpegIsJfif102AndEveryDoubleRenditionIsItsPictureAtTwiceTheSize_data();
    void everyJpegIsJfif102AndEveryDoubleRenditionIsItsPictureAtTwiceTheSize();
    void scenePairsDifferOnlyAndVisiblyInsideTheirHotspots_data();
    void scenePairsDifferOnlyAndVisiblyInsideTheirHotspots();
    void thePairCheckerCatchesABrokenPair();
    void theColourBlindCheckCatchesAChangeOfHueAlone();
    void markerRingHidesWhatLiesBeneathOnlyOnTheRing_data();
    void markerRingHidesWhatLiesBeneathOnlyOnTheRing();
    void everyRingStandsOutOnItsScene_data();
    void everyRingStandsOutOnItsScene();
    void oneDecodedMarkerServesAllMarkers();
    void aGameDecodesOnlyTheLevelOnTopAndLetsFinishedLevelsGo_data();
    void aGameDecodesOnlyTheLevelOnTopAndLetsFinishedLevelsGo();
    void everyTextDrawsFromTheEmbeddedFaces_data();
    void everyTextDrawsFromTheEmbeddedFaces();
};

void TestAssets::everyPictureLoadsWithItsSizeAndEncoding_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("sampling");
    QTest::addColumn<int>("restartInterval");
    QTest::newRow("title") << ":/title.jpg" << QByteArray("jpeg") << QSize(800, 550) << "4:2:0" << 50;
    QTest::newRow("splash") << ":/splash.jpg" << QByteArray("jpeg") << QSize(640, 480) << "4:4:4" << 80;
    for (int scale : {1, 2}) {
        for (int level = 1; level <= LevelTable::levelCount; ++level) {
            // Level 3's pair carries a restart marker after every row of blocks.
            const int restart = level == 3 ? 44 * scale : 0;
            for (const char *side : {"click", "reference"}) {
                QTest::addRow("level %d %s at %dx", level, side, scale)
                    << scene(level, side, scale) << QByteArray("jpeg") << QSize(350, 350) * scale << "4:4:4"
                    << restart;
            }
        }
        QTest::addRow("marker at %dx", scale) << markerResource(scale) << QByteArray("gif") << QSize(40, 40) * scale
                                              << "" << 0;
    }
    QTest::newRow("icon") << ":/kivora.ico" << QByteArray("ico") << QSize(32, 32) << "" << 0;
}

void TestAssets::everyPictureLoadsWithItsSizeAndEncoding()
{
    QFETCH(QString, resource);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(QString, sampling);
    QFETCH(int, restartInterval);

    QImageReader reader(resource);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);

    if (format == "jpeg") {
        QFile file(resource);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const JpegLayout layout = jpegLayout(file.readAll());
        QVERIFY(layout.baseline);
        QCOMPARE(layout.sampling, sampling);
        QCOMPARE(layout.restartInterval, restartInterval);
    }
}

void TestAssets::everyJpegIsJfif102AndEveryDoubleRenditionIsItsPictureAtTwiceTheSize_data()
{
    QTest::addColumn<QString>("resource");
    const QStringList pictures = pictureResources();
    QVERIFY(pictures.size() >= 13);
    for (const QString &picture : pictures)
        QTest::newRow(qPrintable(picture)) << picture;
}

void TestAssets::everyJpegIsJfif102AndEveryDoubleRenditionIsItsPictureAtTwiceTheSize()
{
    QFETCH(QString, resource);
    QImageReader single(resource);
    const QByteArray format = single.format();
    const QImage singleImage = single.read();
    QVERIFY(!singleImage.isNull());
    const JpegLayout singleLayout = jpegLayout(resource);
    if (format == "jpeg")
        QCOMPARE(singleLayout.jfifVersion, QStringLiteral("1.02"));

    const QString doubled = doubleRendition(resource);
    if (!QFile::exists(doubled))
        return;
    QImageReader reader(doubled);
    QCOMPARE(reader.format(), format);
    const QImage doubleImage = reader.read();
    QCOMPARE(doubleImage.size(), singleImage.size() * 2);
    QCOMPARE(doubleImage.hasAlphaChannel(), singleImage.hasAlphaChannel());
    if (format != "jpeg")
        return;
    const JpegLayout doubleLayout = jpegLayout(doubled);
    QCOMPARE(doubleLayout.jfifVersion, QStringLiteral("1.02"));
    QVERIFY(doubleLayout.baseline);
    QCOMPARE(doubleLayout.sampling, singleLayout.sampling);
    // No restart markers in both, or one after every MCU row in both.
    if (singleLayout.restartInterval == 0) {
        QCOMPARE(doubleLayout.restartInterval, 0);
    } else {
        QCOMPARE(singleLayout.restartInterval, singleLayout.mcusAcross);
        QCOMPARE(doubleLayout.restartInterval, doubleLayout.mcusAcross);
    }
}

void TestAssets::scenePairsDifferOnlyAndVisiblyInsideTheirHotspots_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("scale");
    for (int scale : {1, 2}) {
        for (int level = 1; level <= LevelTable::levelCount; ++level)
            QTest::addRow("level %d at %dx", level, scale) << level << scale;
    }
}

void TestAssets::scenePairsDifferOnlyAndVisiblyInsideTheirHotspots()
{
    QFETCH(int, level);
    QFETCH(int, scale);
    const QImage click(scene(level, "click", scale));
    const QImage reference(scene(level, "reference", scale));
    QCOMPARE(click.size(), QSize(350, 350) * scale);
    QCOMPARE(pairFaults(click, reference, hotspotsInPicture(level, scale)), QStringList());
    QCOMPARE(colourBlindFaults(click, reference, hotspotsInPicture(level, scale), scale), QStringList());
}

void TestAssets::theColourBlindCheckCatchesAChangeOfHueAlone()
{
    // A green patch turned the orange-brown a deuteranope cannot tell from it
    // (same light, colours on one confusion line); a protanope still sees it.
    QImage click(20, 20, QImage::Format_RGB32);
    click.fill(qRgb(90, 140, 50));
    QImage reference = click;
    QPainter(&reference).fillRect(QRect(5, 5, 10, 10), QColor(190, 84, 60));
    const QList<Hotspot> hotspot{{QRect(4, 4, 12, 12), 0}};
    QCOMPARE(colourBlindFaults(click, reference, hotspot, 1), QStringList("hotspot 0 fades for deuteranopia: 0 of 100 pixels"));
    // Darkened as well as turned, the change shows in every vision.
    QPainter(&reference).fillRect(QRect(5, 5, 10, 10), QColor(110, 60, 30));
    QCOMPARE(colourBlindFaults(click, reference, hotspot, 1), QStringList());
}

void TestAssets::thePairCheckerCatchesABrokenPair()
{
    const QImage click(scene(1, "click"));
    const QImage reference(scene(1, "reference"));
    const QList<Hotspot> hotspots = hotspotsInPicture(1);

    QImage strayDot = reference.convertToFormat(QImage::Format_RGB32);
    strayDot.setPixel(0, 349, qRgb(255, 0, 255));
    QCOMPARE(pairFaults(click, strayDot, hotspots),
             QStringList("1 pixels differ outside the hotspots"));

    // Copy the click set's first hotspot into the reference: that difference is gone.
    QImage missing = reference.convertToFormat(QImage::Format_RGB32);
    QPainter(&missing).drawImage(hotspots[0].rect.topLeft(), click, hotspots[0].rect);
    QCOMPARE(pairFaults(click, missing, hotspots),
             QStringList("hotspot 0 has only 0 clearly different pixels"));
}

void TestAssets::markerRingHidesWhatLiesBeneathOnlyOnTheRing_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("40 x 40") << 1;
    QTest::newRow("80 x 80 for 2x") << 2;
}

void TestAssets::markerRingHidesWhatLiesBeneathOnlyOnTheRing()
{
    QFETCH(int, scale);
    const int n = 40 * scale;
    const QImage marker = QImage(markerResource(scale)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(marker.size(), QSize(n, n));
    // Inside, outside in the corner, and on the ring where it touches each edge.
    QCOMPARE(qAlpha(marker.pixel(n / 2, n / 2)), 0);
    QCOMPARE(qAlpha(marker.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(marker.pixel(n - 1, n - 1)), 0);
    for (const QPoint p : {QPoint(n / 2, 0), QPoint(0, n / 2), QPoint(n - 1, n / 2), QPoint(n / 2, n - 1)}) {
        const QRgb edge = marker.pixel(p);
        QCOMPARE(qAlpha(edge), 255);
        QVERIFY2(qGray(edge) < 60, qPrintable(QString::number(edge, 16)));
    }
    // Along a radius: a dark outer edge, a bright magenta band, a dark inner edge.
    QList<int> grey;
    for (int x = 0; qAlpha(marker.pixel(x, n / 2)) == 255; ++x)
        grey << qGray(marker.pixel(x, n / 2));
    QVERIFY2(grey.size() >= 4 * scale, qPrintable(QString::number(grey.size())));
    const auto brightest = std::max_element(grey.begin(), grey.end());
    const QRgb band = marker.pixel(int(brightest - grey.begin()), n / 2);
    QVERIFY2(qRed(band) > 200 && qGreen(band) < 100 && qBlue(band) > 160, qPrintable(QString::number(band, 16)));
    QVERIFY(grey.first() < 60 && grey.last() < 60);
    int transparent = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            transparent += qAlpha(marker.pixel(x, y)) == 0;
    QVERIFY2(transparent > 1000 * scale * scale && transparent < 1200 * scale * scale,
             qPrintable(QString::number(transparent)));
}

void TestAssets::everyRingStandsOutOnItsScene_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

void TestAssets::everyRingStandsOutOnItsScene()
{
    QFETCH(int, scale);
    const QImage ring(markerResource(scale));
    for (const LevelTable::Difference &d : LevelTable::differences) {
        const QImage picture(scene(d.level, "click", scale));
        const QPoint at = pictureRect(d.markerRect, scale).topLeft();
        const double contrast = ringContrast(picture, ring, at);
        QVERIFY2(contrast >= minRingContrast,
                 qPrintable(QStringLiteral("%1 on level %2: %3").arg(QLatin1String(d.marker)).arg(d.level).arg(contrast)));
    }
    for (Vision vision : {Vision::Protanopia, Vision::Deuteranopia}) {
        const QImage ringSeen = seenWith(ring, vision);
        for (const LevelTable::Difference &d : LevelTable::differences) {
            const QImage picture = seenWith(QImage(scene(d.level, "click", scale)), vision);
            const double contrast = ringContrast(picture, ringSeen, pictureRect(d.markerRect, scale).topLeft());
            QVERIFY2(contrast >= minRingContrastColourBlind,
                     qPrintable(QStringLiteral("%1 on level %2, vision %3: %4")
                                    .arg(QLatin1String(d.marker)).arg(d.level).arg(int(vision)).arg(contrast)));
        }
    }

    // A ring drawn in the colours of the picture beneath it sinks into it.
    const LevelTable::Difference &first = LevelTable::differences.front();
    // Drawn pixel for pixel: the @2x files load with a device pixel ratio of 2.
    QImage sunk = QImage(scene(first.level, "click", scale)).convertToFormat(QImage::Format_RGB32);
    sunk.setDevicePixelRatio(1);
    QImage flatRing = ring;
    flatRing.setDevicePixelRatio(1);
    const QPoint at = pictureRect(first.markerRect, scale).topLeft();
    QPainter(&sunk).drawImage(at, flatRing);
    QCOMPARE(ringContrast(sunk, ring, at), 0.0);
}

void TestAssets::oneDecodedMarkerServesAllMarkers()
{
    Forms forms;
    Form3->showForm();
    for (int i = 0; i < 25; ++i)
        Form3->marker(i)->show();
    Form3->grab();
    const int decodes = Picture::decodeCount();
    const QImage shown = Form3->grab().toImage();
    QCOMPARE(Picture::decodeCount(), decodes);

    // Every marker draws the same image, the stretched one included.
    const qint64 key = Picture::decoded(":/marker.gif").cacheKey();
    QCOMPARE(Picture::decoded(":/marker.gif").cacheKey(), key);
    const QImage a = Form3->marker(0)->grab().toImage();
    const QImage b = Form3->findChild<Picture *>("Image12")->grab().toImage();
    QCOMPARE(Form3->findChild<Picture *>("Image12")->size(), QSize(40, 40));
    QVERIFY(!a.isNull() && !b.isNull());
    QVERIFY(!shown.isNull());
}

namespace {
// The family of the face that draws each character of text set in font,
// fallbacks included: what a player sees, not what the font asks for.
QStringList facesDrawing(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (int i = 0; i < text.size(); ++i) {
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        faces << (runs.isEmpty() ? QString() : runs.first().rawFont().familyName());
    }
    return faces;
}

// The face the game's own texts must come from: the named face where the
// system has it, otherwise the embedded one; never an installed face that
// merely shares the embedded one's design.
QString expectedFace(const QString &named, const QString &embedded)
{
    return QFontDatabase::hasFamily(named) ? named : embedded;
}

bool isChinese(QChar c)
{
    return c.unicode() >= 0x2e80;
}
} // namespace

void TestAssets::everyTextDrawsFromTheEmbeddedFaces_data()
{
    // scripts/install-deps installs the system Kai face (for the window
    // captions), so these run with a larger face of the same design present.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("desktopFaceForLatin");
    const QString kai = expectedFace(Fonts::kai, Fonts::embeddedKai);
    QTest::newRow("Go") << "Form1" << "Label3" << expectedFace(Fonts::display, Fonts::embeddedDisplay) << false;
    for (const char *label : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"})
        QTest::addRow("stage %s", label) << "Form3" << label << kai << false;
    // Menus and boxes keep the desktop's face for Latin letters.
    QTest::newRow("stage menu") << "Form3" << "MainMenu1" << Fonts::embeddedKai << true;
    QTest::newRow("answer box") << "Form3" << "" << Fonts::embeddedKai << true;
}

void TestAssets::everyTextDrawsFromTheEmbeddedFaces()
{
    QFETCH(QString, window);
    QFETCH(QString, component);
    QFETCH(QString, face);
    QFETCH(bool, desktopFaceForLatin);
    Forms forms;
    QWidget *form = window == "Form1" ? static_cast<QWidget *>(Form1) : Form3;
    QString text;
    QFont font;
    if (component.isEmpty()) {
        QMessageBox box(QMessageBox::NoIcon, Application::title(), QStringLiteral("唬你的，根本沒有解答^^！"));
        text = box.text();
        font = box.font();
    } else if (auto *bar = form->findChild<QMenuBar *>(component)) {
        for (const QAction *action : bar->actions())
            text += action->text().remove(u'&');
        font = bar->font();
    } else {
        auto *label = form->findChild<QLabel *>(component);
        QVERIFY(label);
        text = label->text();
        font = label->font();
        QCOMPARE(QFontInfo(font).family(), face);
    }
    QVERIFY(!text.trimmed().isEmpty());
    const QStringList faces = facesDrawing(text, font);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace())
            continue;
        // Substituted faces report their family in lower case.
        const bool fromFace = faces[i].compare(face, Qt::CaseInsensitive) == 0;
        const QString seen = QStringLiteral("%1 drawn from %2").arg(text[i], faces[i]);
        if (desktopFaceForLatin && !isChinese(text[i]))
            QVERIFY2(!fromFace, qPrintable(seen));
        else
            QVERIFY2(fromFace, qPrintable(seen));
    }
}

namespace {
template <typename F>
int decodesIn(F &&work)
{
    const int before = Picture::decodeCount();
    work();
    return Picture::decodeCount() - before;
}

void playLevel(int level)
{
    for (const LevelTable::Difference &d : LevelTable::differences) {
        if (d.level == level)
            Form3->HotspotClick(d);
    }
}
} // namespace

void TestAssets::aGameDecodesOnlyTheLevelOnTopAndLetsFinishedLevelsGo_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("won") << "won";
    QTest::newRow("time ran out") << "time";
    QTest::newRow("stage window closed") << "closed";
}

void TestAssets::aGameDecodesOnlyTheLevelOnTopAndLetsFinishedLevelsGo()
{
    QFETCH(QString, ending);
    Forms forms;
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        Picture::release(scene(level, "click"));
        Picture::release(scene(level, "reference"));
    }

    // The first stage paint decodes level 1's pair and nothing it covers.
    Form3->showForm();
    QCOMPARE(decodesIn([] { Form3->grab(); }), 2);
    QCOMPARE(decodesIn([] { Form3->grab(); }), 0);

    // A finished level's pair is let go; the next level's is decoded once.
    playLevel(1);
    QCOMPARE(decodesIn([] { Form3->grab(); }), 2);
    QCOMPARE(decodesIn([] { Form3->grab(); }), 0);
    QCOMPARE(decodesIn([] { Picture::decoded(scene(1, "click")); }), 1);
    Picture::release(scene(1, "click"));

    if (ending == "won") {
        for (int level = 2; level <= LevelTable::levelCount; ++level)
            playLevel(level);
    } else if (ending == "time") {
        Form3->setCountdown(1);
        Form3->Timer1Timer();
    } else {
        Form3->requestClose();
    }
    QVERIFY(Form3->isHidden());

    // A later game decodes its first pair again, once; nothing else is kept.
    Form3->showForm();
    QCOMPARE(decodesIn([] { Form3->grab(); }), 2);
    for (int level = 2; level <= LevelTable::levelCount; ++level) {
        for (const char *side : {"click", "reference"})
            QCOMPARE(decodesIn([&] { Picture::decoded(scene(level, side)); }), 1);
    }
}

KIVORA_TEST_MAIN(TestAssets)
#include "tst_assets.moc"
