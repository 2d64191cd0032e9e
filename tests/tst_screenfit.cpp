// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// Windows that would not fit their screen at its scale are drawn smaller.
// CTest runs the window cases at QT_SCALE_FACTOR 2 and 3 on the offscreen
// platform's 800 x 800 screen, which leaves 400 x 400 and 267 x 267 logical
// pixels: less than any of the three windows needs.
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/BevelPanel.h"
#include "widgets/CrossHair.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"

#include <QScreen>

namespace {

QRect toQRect(const LevelTable::Rect &r)
{
    return {r.left, r.top, r.width, r.height};
}

// A rectangle of the layout where the zoomed window draws it.
QRectF zoomedRect(const QRect &r, qreal zoom)
{
    return {r.left() * zoom, r.top() * zoom, r.width() * zoom, r.height() * zoom};
}

bool near(const QRect &actual, const QRectF &expected, qreal slack)
{
    return std::abs(actual.left() - expected.left()) <= slack && std::abs(actual.top() - expected.top()) <= slack
        && std::abs(actual.right() + 1 - expected.right()) <= slack
        && std::abs(actual.bottom() + 1 - expected.bottom()) <= slack;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.left()).arg(r.top());
}

// The bounding box of the pixels that differ between two grabs, in logical
// pixels.
QRect changed(const QImage &before, const QImage &after)
{
    QRect box;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    const qreal dpr = before.devicePixelRatio();
    return QRectF(box.left() / dpr, box.top() / dpr, box.width() / dpr, box.height() / dpr).toAlignedRect();
}

QImage grabClient()
{
    return Form3->clientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theZoomIsTheLargestThatFits_data();
    void theZoomIsTheLargestThatFits();
    void everyWindowLiesWhollyOnTheScreen_data();
    void everyWindowLiesWhollyOnTheScreen();
    void aClickFindsExactlyWhatItWouldAtTheStoredSize();
    void theCrossHairPressesWhereItIsDrawn();
    void noSliverOfPanelFillShowsBesideThePictures_data();
    void noSliverOfPanelFillShowsBesideThePictures();

private:
    std::unique_ptr<Forms> forms;
};

void TestScreenFit::init()
{
    forms = std::make_unique<Forms>();
    Form2->Timer1->setEnabled(false);
}

void TestScreenFit::cleanup()
{
    forms.reset();
}

void TestScreenFit::theZoomIsTheLargestThatFits_data()
{
    // The stage and title windows' client area, 792 x 554, and a menu bar
    // 22 high, in a frame of 8 x 24, on screens at their scale (dpr).
    QTest::addColumn<QSize>("available");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<qreal>("zoom");
    QTest::newRow("fits exactly") << QSize(800, 600) << 1.0 << 1.0;
    QTest::newRow("fits at 2x") << QSize(1024, 768) << 2.0 << 1.0;
    QTest::newRow("1280 x 1024 at 2x: width") << QSize(640, 512) << 2.0 << 1.59 / 2;
    QTest::newRow("1920 x 1080 at 2x: height") << QSize(960, 540) << 2.0 << 1.79 / 2;
    QTest::newRow("1280 x 1024 at 3x") << QSize(426, 341) << 3.0 << 1.58 / 3;
    QTest::newRow("800 x 600 at 1x, a panel") << QSize(800, 570) << 1.0 << 0.94;
    QTest::newRow("a sliver") << QSize(20, 50) << 1.0 << 0.01;
}

void TestScreenFit::theZoomIsTheLargestThatFits()
{
    QFETCH(QSize, available);
    QFETCH(qreal, dpr);
    QFETCH(qreal, zoom);
    QCOMPARE(Form::fittingZoom({792, 576}, available, {8, 24}, dpr), zoom);
}

void TestScreenFit::everyWindowLiesWhollyOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("splash") << "Form2";
    QTest::newRow("title") << "Form1";
    QTest::newRow("stage") << "Form3";
}

void TestScreenFit::everyWindowLiesWhollyOnTheScreen()
{
    QFETCH(QString, window);
    Form *form = window == "Form2" ? static_cast<Form *>(Form2)
               : window == "Form1" ? static_cast<Form *>(Form1)
                                   : static_cast<Form *>(Form3);
    form->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const QRect available = form->screen()->availableGeometry();
    QVERIFY2(form->zoom() < 1, qPrintable(QString::number(form->zoom())));
    QVERIFY2(available.contains(form->frameGeometry()),
             qPrintable(describe(form->frameGeometry()) + " on " + describe(available)));

    // The client area and every component in it as at the stored size,
    // zoomed; a text's box follows its zoomed font, so only roughly.
    const qreal zoom = form->zoom();
    QWidget *client = form->clientArea();
    const QList<QWidget *> components = client->findChildren<QWidget *>();
    QHash<QWidget *, QRect> stored;
    form->setZoom(1);
    for (QWidget *w : components)
        stored.insert(w, QRect(w->mapTo(client, QPoint()), w->size()));
    form->setZoom(zoom);
    QCOMPARE(form->zoom(), zoom);
    const QSize storedClient = form == Form2 ? QSize(632, 453) : QSize(792, 554);
    QVERIFY(near(client->rect(), zoomedRect(QRect(QPoint(), storedClient), zoom), 1));
    for (QWidget *w : components) {
        const QRect now(w->mapTo(client, QPoint()), w->size());
        const bool text = qobject_cast<TextLabel *>(w);
        QVERIFY2(near(now, zoomedRect(stored.value(w), zoom), text ? 3 : 1),
                 qPrintable(w->objectName() + " " + describe(now) + ", stored " + describe(stored.value(w))));
    }
    if (const QString dir = qEnvironmentVariable("KIVORA_RENDER_DIR"); !dir.isEmpty())
        form->grab().save(QStringLiteral("%1/fit-%2-x%3.png").arg(dir, window).arg(form->devicePixelRatio()));
}

void TestScreenFit::aClickFindsExactlyWhatItWouldAtTheStoredSize()
{
    Form1->Label3Click();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    Form3->Timer1->setEnabled(false);
    const qreal zoom = Form3->zoom();
    QVERIFY(zoom < 1);
    const QPoint panel(LevelTable::clickPanelRect.left, LevelTable::clickPanelRect.top);
    QWidget *client = Form3->clientArea();
    const auto click = [&](QPoint inClient) {
        QTest::mouseClick(Form3->windowHandle(), Qt::LeftButton, {}, client->mapTo(Form3, inClient));
    };

    for (int i = 0; i < LevelTable::differencesPerLevel; ++i) {
        const LevelTable::Difference &d = LevelTable::differences[std::size_t(i)];
        const QString name = QString::fromUtf8(d.hotspot.data(), qsizetype(d.hotspot.size()));
        // The hotspot where the zoomed layout puts it, to the pixel.
        const QRect spot(Form3->hotspot(i)->mapTo(client, QPoint()), Form3->hotspot(i)->size());
        QVERIFY2(near(spot, zoomedRect(toQRect(d.hotspotRect).translated(panel), zoom), 1),
                 qPrintable(name + " " + describe(spot)));

        // The pixel left of it is a wrong place.
        const int before = Form3->countdown();
        click(QPoint(spot.left() - 1, spot.center().y()));
        QVERIFY2(Form3->marker(i)->isHidden(), qPrintable(name));
        QCOMPARE(Form3->countdown(), before - 2);

        // Its top-left pixel finds it, and the ring is drawn where the
        // zoomed layout puts it (the last one finishes the level).
        const QImage unfound = grabClient();
        click(spot.topLeft());
        QVERIFY2(!Form3->marker(i)->isHidden(), qPrintable(name));
        if (i == LevelTable::differencesPerLevel - 1)
            break;
        QCOMPARE(Form3->countdown(), before - 2);
        const QRect ring = changed(unfound, grabClient());
        const QRectF marker = zoomedRect(toQRect(d.markerRect).translated(panel), zoom);
        QVERIFY2(near(ring, marker, 1.5), qPrintable(name + ": ring " + describe(ring)));
    }
    QCOMPARE(Form3->windowTitle(), QString("Kivora  第二關"));
}

void TestScreenFit::noSliverOfPanelFillShowsBesideThePictures_data()
{
    QTest::addColumn<qreal>("zoom");
    // 0.805 is the zoom 1280 x 1024 at 200 % takes; each rounds the six
    // design pixels of bevel beside a picture differently.
    for (const qreal zoom : {0.805, 0.61, 0.53, 0.4})
        QTest::addRow("zoom %g", zoom) << zoom;
}

// A picture fills its panel inside the bevels; rounding the bevels and the
// picture apart at a zoom left a line of the fill colour along two sides.
void TestScreenFit::noSliverOfPanelFillShowsBesideThePictures()
{
    QFETCH(qreal, zoom);
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    Form3->setZoom(zoom);
    for (const char *name : {"Panel2", "Panel3"}) {
        auto *panel = Form3->findChild<BevelPanel *>(name);
        QVERIFY(panel);
        const QImage image = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb fill = panel->fillColor().rgb();
        int seen = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen += image.pixel(x, y) == fill;
        QVERIFY2(seen == 0, qPrintable(QStringLiteral("%1: %2 pixels of fill").arg(name).arg(seen)));
    }
}

void TestScreenFit::theCrossHairPressesWhereItIsDrawn()
{
    Form1->Label3Click();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Timer1->setEnabled(false);
    CrossHair *hair = Form3->crossHair();
    QTest::keyClick(Form3, Qt::Key_Right);
    QVERIFY(hair->isVisible());
    QCOMPARE(hair->geometry(), QRect(Form3->clickScene(1)->mapTo(Form3, QPoint()), Form3->clickScene(1)->size()));

    // A screen pixel outside a hotspot's left edge, then one inside it: at
    // this zoom a screen pixel spans `pixel` picture pixels.
    const int pixel = int(std::ceil(1 / Form3->zoom()));
    const LevelTable::Difference &d = LevelTable::differences[0];
    const QPoint corner(d.hotspotRect.left - LevelTable::sceneOffset, d.hotspotRect.top - LevelTable::sceneOffset);
    hair->setPosition(corner + QPoint(-pixel - 1, d.hotspotRect.height / 2));
    QTest::keyClick(Form3, Qt::Key_Space);
    QCOMPARE(Form3->countdown(), 78);
    QVERIFY(Form3->marker(0)->isHidden());
    hair->setPosition(corner + QPoint(pixel, d.hotspotRect.height / 2));
    QTest::keyClick(Form3, Qt::Key_Space);
    QCOMPARE(Form3->countdown(), 78);
    QVERIFY(!Form3->marker(0)->isHidden());
}

KIVORA_TEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
