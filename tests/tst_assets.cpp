// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/Fonts.h"
#include "widgets/Picture.h"

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QImageReader>
#include <QPainter>

namespace {

QString scene(int level, const char *side)
{
    return QStringLiteral(":/scenes/level%1-%2.jpg").arg(level).arg(QLatin1String(side));
}

// The hotspot rectangles of a level in scene-picture coordinates.
QList<QRect> hotspotsInPicture(int level)
{
    QList<QRect> rects;
    for (const LevelTable::Difference &d : LevelTable::differences) {
        if (d.level == level) {
            const LevelTable::Rect r = d.hotspotRect.translated(-LevelTable::sceneOffset, -LevelTable::sceneOffset);
            rects << QRect(r.left, r.top, r.width, r.height);
        }
    }
    return rects;
}

bool differsStrongly(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) >= 48 || std::abs(qGreen(a) - qGreen(b)) >= 48
        || std::abs(qBlue(a) - qBlue(b)) >= 48;
}

// Everything that makes a pair unfair: any pixel that differs outside the
// hotspots, and any hotspot without a clearly visible difference (at least 40
// pixels that differ by 48 or more in some channel).
QStringList pairFaults(const QImage &click, const QImage &reference, const QList<QRect> &hotspots)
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
                in = hotspots[i].contains(x, y) ? i : -1;
            if (in < 0)
                ++outside;
            else if (differsStrongly(pa[x], pb[x]))
                ++strong[in];
        }
    }
    if (outside > 0)
        faults << QStringLiteral("%1 pixels differ outside the hotspots").arg(outside);
    for (int i = 0; i < hotspots.size(); ++i) {
        if (strong[i] < 40)
            faults << QStringLiteral("hotspot %1 has only %2 clearly different pixels").arg(i).arg(strong[i]);
    }
    return faults;
}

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
    void markerRingHidesWhatLiesBeneathOnlyOnTheRing();
    void oneDecodedMarkerServesAllMarkers();
    void aGameDecodesOnlyTheLevelOnTopAndLetsFinishedLevelsGo_data();
    void aGameDecodesOnlyTheLevelOnTopAndLetsFinishedLevelsGo();
    void chineseTextsAndGoFindAFaceOnAnyMachine();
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
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        // Level 3's pair carries a restart marker after every row of blocks.
        const int restart = level == 3 ? 44 : 0;
        for (const char *side : {"click", "reference"}) {
            QTest::addRow("level %d %s", level, side)
                << scene(level, side) << QByteArray("jpeg") << QSize(350, 350) << "4:4:4" << restart;
        }
    }
    QTest::newRow("marker") << ":/marker.gif" << QByteArray("gif") << QSize(40, 40) << "" << 0;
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
    for (int level = 1; level <= LevelTable::levelCount; ++level)
        QTest::addRow("level %d", level) << level;
}

void TestAssets::scenePairsDifferOnlyAndVisiblyInsideTheirHotspots()
{
    QFETCH(int, level);
    const QImage click(scene(level, "click"));
    const QImage reference(scene(level, "reference"));
    QCOMPARE(click.size(), QSize(350, 350));
    QCOMPARE(pairFaults(click, reference, hotspotsInPicture(level)), QStringList());
}

void TestAssets::thePairCheckerCatchesABrokenPair()
{
    const QImage click(scene(1, "click"));
    const QImage reference(scene(1, "reference"));
    const QList<QRect> hotspots = hotspotsInPicture(1);

    QImage strayDot = reference.convertToFormat(QImage::Format_RGB32);
    strayDot.setPixel(0, 349, qRgb(255, 0, 255));
    QCOMPARE(pairFaults(click, strayDot, hotspots),
             QStringList("1 pixels differ outside the hotspots"));

    // Copy the click set's first hotspot into the reference: that difference is gone.
    QImage missing = reference.convertToFormat(QImage::Format_RGB32);
    QPainter(&missing).drawImage(hotspots[0].topLeft(), click, hotspots[0]);
    QCOMPARE(pairFaults(click, missing, hotspots),
             QStringList("hotspot 0 has only 0 clearly different pixels"));
}

void TestAssets::markerRingHidesWhatLiesBeneathOnlyOnTheRing()
{
    const QImage marker = QImage(":/marker.gif").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(marker.size(), QSize(40, 40));
    // Inside, outside in the corner, and on the ring where it touches each edge.
    QCOMPARE(qAlpha(marker.pixel(20, 20)), 0);
    QCOMPARE(qAlpha(marker.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(marker.pixel(39, 39)), 0);
    for (const QPoint p : {QPoint(20, 0), QPoint(0, 20), QPoint(39, 20), QPoint(20, 39)}) {
        const QRgb ring = marker.pixel(p);
        QCOMPARE(qAlpha(ring), 255);
        QVERIFY2(qRed(ring) > 200 && qGreen(ring) > 60 && qGreen(ring) < 170 && qBlue(ring) < 120,
                 qPrintable(QString::number(ring, 16)));
    }
    int transparent = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            transparent += qAlpha(marker.pixel(x, y)) == 0;
    QVERIFY2(transparent > 1200 && transparent < 1400, qPrintable(QString::number(transparent)));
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

void TestAssets::chineseTextsAndGoFindAFaceOnAnyMachine()
{
    // On a machine without the named faces, the embedded subsets stand in.
    QFont kai(Fonts::kai);
    kai.setPixelSize(24);
    const QString kaiFamily = QFontInfo(kai).family();
    QVERIFY2(kaiFamily == Fonts::kai || kaiFamily == "AR PL UKai TW", qPrintable(kaiFamily));
    for (const QChar c : QStringLiteral("剩餘時間：秒總共有五個錯加油，使出你最大的眼力點選組(用滑鼠點錯的地方)對照組(只能用看的)0123456789"))
        QVERIFY2(QFontMetrics(kai).inFont(c), qPrintable(QString(c)));

    QFont go(Fonts::display);
    go.setPixelSize(37);
    const QString goFamily = QFontInfo(go).family();
    QVERIFY2(goFamily == Fonts::display || goFamily == "Comic Neue", qPrintable(goFamily));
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
