// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
//
// The stage window as it is built and drawn: its components, where they lie,
// their fonts and colours, the order they were created in (which decides what
// covers what and what a press hits), the top strip, the menu, and what the
// player actually sees of the stacked level pictures and the ring markers.
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/BevelPanel.h"
#include "widgets/Fonts.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"
#include "widgets/Timer.h"
#include "widgets/TopStrip.h"

#include <QAction>
#include <QDir>
#include <QMenuBar>

namespace {

// Converts using the explicit length, because a string_view need not end in a null character.
QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// LevelTable rects hold left, top, width and height, which is the argument order of QRect's (x, y,
// w, h) constructor.
QRect toQRect(const LevelTable::Rect &r)
{
    return {r.left, r.top, r.width, r.height};
}

// Lists only direct widget children, in the order children() returns them. Other children, such as
// actions, are left out. The stacking test compares this order exactly.
QStringList childWidgetNames(const QWidget *parent)
{
    QStringList names;
    for (const QObject *child : parent->children()) {
        if (child->isWidgetType())
            names << child->objectName();
    }
    return names;
}

// Takes a rectangle of the stage's client area, in client coordinates, as RGB32, so it can be
// compared directly with scenePicture output.
QImage clientPixels(const QRect &clientRect)
{
    return Form3->clientArea()->grab(clientRect).toImage().convertToFormat(QImage::Format_RGB32);
}

// Uses the same RGB32 format as clientPixels, so QImage equality compares the two pixel for pixel.
QImage scenePicture(const QString &resource)
{
    return Picture::decoded(resource).toImage().convertToFormat(QImage::Format_RGB32);
}

// Saves what the player sees when KIVORA_GRAB_DIR names a folder, for a look by eye.
void keepGrab(const QString &fileName)
{
    const QString dir = qEnvironmentVariable("KIVORA_GRAB_DIR");
    if (!dir.isEmpty())
        Form3->grab().save(QDir(dir).filePath(fileName));
}

// The index is a position in LevelTable::differences. The click lands on the centre of that
// hotspot.
void clickHotspot(int index)
{
    Picture *spot = Form3->hotspot(index);
    QTest::mouseClick(spot, Qt::LeftButton, {}, spot->rect().center());
}

// Clicks every hotspot of the given level. The tests call this to move the stage on to the next
// level's pair of pictures.
void finishLevel(int level)
{
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        if (LevelTable::differences[i].level == level)
            clickHotspot(i);
    }
}

} // namespace

class TestStageLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theWindowAsBuilt();
    void labels_data();
    void labels();
    void componentsAreCreatedInStackingOrder();
    void levelPanels_data();
    void levelPanels();
    void aClickPanelHoldsItsSceneThenMarkersThenHotspots_data();
    void aClickPanelHoldsItsSceneThenMarkersThenHotspots();
    void nothingButTheStripHasItsOwnPointerOrTakesFocus();
    void aPressGoesToTheTopmostVisibleComponent_data();
    void aPressGoesToTheTopmostVisibleComponent();
    void theTopStripIsABevelledRuleThatResizesNothing();
    void theMenuBarHasFiveEntriesWithTheirAccessKeys();
    void onlyTheTopPairIsSeenAndRingsShowThePictureThrough_data();
    void onlyTheTopPairIsSeenAndRingsShowThePictureThrough();
    void aCountdownTickRepaintsTheDigitsAndNoPicture();

private:
    // Rebuilt for each test by init and released by cleanup.
    std::unique_ptr<Forms> forms;
};

void TestStageLayout::init()
{
    forms = std::make_unique<Forms>();
    // Form2's timer is switched off for every test here, so splash ticks play no part in the stage
    // checks.
    Form2->Timer1->setEnabled(false);
}

void TestStageLayout::cleanup()
{
    forms.reset();
}

void TestStageLayout::theWindowAsBuilt()
{
    // As created: hidden, the stored caption, the countdown stopped.
    QVERIFY(Form3->isHidden());
    QCOMPARE(Form3->windowTitle(), QString("Kivora－Velune  第一關"));
    QVERIFY(!Form3->Timer1->isEnabled());
    // The countdown timer is built stopped but already set to one-second ticks.
    QCOMPARE(Form3->Timer1->interval(), 1000);
    QVERIFY(!Form3->windowIcon().isNull());
    QCOMPARE(Form3->menuBar(), Form3->MainMenu1);
    QCOMPARE(Form3->MainMenu1->objectName(), QString("MainMenu1"));

    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    // The client width must be exactly 792, but the height only needs to reach 552.
    QCOMPARE(Form3->clientArea()->width(), 792);
    QVERIFY(Form3->clientArea()->height() >= 552);
    // White background; each label also fills with white, so its box blends into the window.
    QCOMPARE(Form3->clientArea()->palette().color(QPalette::Window), QColor(255, 255, 255));
    QVERIFY(Form3->clientArea()->autoFillBackground());
}

void TestStageLayout::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("colour");

    const QColor maroon(128, 0, 0);
    const QColor lightRed(255, 128, 128);
    // Each row gives name, text, top-left in client coordinates, pixel size, bold and colour. The
    // two headings sit at x 16 and 408, the left edges of the click and reference panels.
    QTest::newRow("time left") << "Label1" << "剩餘時間：" << QPoint(24, 432) << 31 << false << maroon;
    QTest::newRow("countdown digits") << "Label2" << "80" << QPoint(224, 456) << 96 << false << QColor(64, 0, 128);
    QTest::newRow("seconds") << "Label3" << "秒" << QPoint(376, 464) << 64 << false << lightRed;
    QTest::newRow("five in all") << "Label4" << "總共有五個錯" << QPoint(472, 440) << 24 << false << lightRed;
    QTest::newRow("encouragement") << "Label5" << "加油，使出你最大的眼力" << QPoint(512, 496) << 24 << false << lightRed;
    QTest::newRow("click set heading") << "Label7" << "點選組(用滑鼠點錯的地方)" << QPoint(16, 9) << 24 << true << maroon;
    QTest::newRow("reference set heading") << "Label6" << "對照組(只能用看的)" << QPoint(408, 9) << 24 << true << maroon;
}

void TestStageLayout::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, topLeft);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(QColor, colour);

    Form3->showForm();
    // Searches direct children only, so a widget with the same name deeper in the tree cannot
    // pass.
    auto *label = Form3->clientArea()->findChild<TextLabel *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), topLeft);
    QCOMPARE(label->font().family(), Fonts::kai);
    QCOMPARE(label->font().pixelSize(), pixelSize);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->fontColor(), colour);
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 255, 255));
    QVERIFY(label->alignment() & Qt::AlignLeft);
    // Sized to its text, not clipped.
    QCOMPARE(label->size(), label->sizeHint());
    // The width must also cover the text's advance, so the text fits even if the size hint came
    // out small.
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
}

void TestStageLayout::componentsAreCreatedInStackingOrder()
{
    // Later children are drawn over earlier ones and take the presses first.
    const QStringList expected{
        "Label1", "Label2", "Label3", "Label4", "Label5", "Splitter1", "Label7", "Label6",
        "Panel9", "Panel7", "Panel1", "Panel4", "Panel2",
        "Panel10", "Panel8", "Panel6", "Panel5", "Panel3",
    };
    // The order is compared exactly. Within each set, the panel created last lies on top: at level
    // 1 a press on the click area reaches Panel2, the last click panel.
    QCOMPARE(childWidgetNames(Form3->clientArea()), expected);
}

void TestStageLayout::levelPanels_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<bool>("clickSet");
    for (const LevelTable::Level &l : LevelTable::levels) {
        // One row per level and side. The two sides share the 360 x 360 size and differ only in
        // their left edge, 16 or 408.
        QTest::addRow("level %d click set", l.number)
            << qs(l.clickPanel) << qs(l.clickPicture) << QPoint(16, 48) << true;
        QTest::addRow("level %d reference set", l.number)
            << qs(l.referencePanel) << qs(l.referencePicture) << QPoint(408, 48) << false;
    }
}

void TestStageLayout::levelPanels()
{
    QFETCH(QString, panel);
    QFETCH(QString, scene);
    QFETCH(QPoint, topLeft);
    QFETCH(bool, clickSet);

    auto *p = Form3->clientArea()->findChild<BevelPanel *>(panel, Qt::FindDirectChildrenOnly);
    QVERIFY(p);
    QCOMPARE(p->geometry(), QRect(topLeft, QSize(360, 360)));
    QCOMPARE(p->fillColor(), QColor(255, 128, 128));
    QVERIFY(!p->isHidden());
    // Lowered outer bevel, raised inner bevel directly inside it: four rows
    // of frame show above the picture and six below it.
    const QImage frame = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Samples the outer bevel: its top row (y 1) is the dark reference and its bottom row (y 358)
    // the light one. Each later check must equal one of these two samples exactly.
    const QRgb dark = frame.pixel(100, 1);
    const QRgb light = frame.pixel(100, 358);
    QVERIFY(qGray(dark) < qGray(light));
    QCOMPARE(frame.pixel(1, 100), dark);
    QCOMPARE(frame.pixel(358, 100), light);
    // The inner bevel at offset 3 is reversed: light at the top and left, dark at 355 on the
    // bottom and right.
    QCOMPARE(frame.pixel(100, 3), light);
    QCOMPARE(frame.pixel(3, 100), light);
    QCOMPARE(frame.pixel(100, 355), dark);
    QCOMPARE(frame.pixel(355, 100), dark);

    auto *picture = p->findChild<Picture *>(scene, Qt::FindDirectChildrenOnly);
    QVERIFY(picture);
    // 4 rows of frame + 350 of picture + 6 of frame = 360, the panel height.
    QCOMPARE(picture->geometry(), QRect(4, 4, 350, 350));
    QCOMPARE(picture->pictureSize(), QSize(350, 350));
    // Not stretched: the picture is drawn at its own 350 x 350.
    QVERIFY(!picture->stretch());
    // A reference panel holds its picture and nothing else.
    if (!clickSet)
        QCOMPARE(childWidgetNames(p), QStringList{scene});
}

void TestStageLayout::aClickPanelHoldsItsSceneThenMarkersThenHotspots_data()
{
    QTest::addColumn<int>("level");
    // One row per level, from 1 to levelCount.
    for (int level = 1; level <= LevelTable::levelCount; ++level)
        QTest::addRow("level %d", level) << level;
}

void TestStageLayout::aClickPanelHoldsItsSceneThenMarkersThenHotspots()
{
    QFETCH(int, level);

    const LevelTable::Level &l = LevelTable::level(level);
    QStringList markers;
    QStringList hotspots;
    // Rings are expected in markerCreationOrder, filtered to this level, which can differ from the
    // order of the differences. Hotspots follow in the order of the differences.
    for (std::string_view name : LevelTable::markerCreationOrder) {
        for (const LevelTable::Difference &d : LevelTable::differences) {
            if (d.level == level && d.marker == name)
                markers << qs(name);
        }
    }
    for (const LevelTable::Difference &d : LevelTable::differences) {
        if (d.level == level)
            hotspots << qs(d.hotspot);
    }
    BevelPanel *panel = Form3->clickPanel(level);
    QCOMPARE(panel->objectName(), qs(l.clickPanel));
    // Scene first, then rings, then hotspots. This puts hotspots above rings, so a press inside a
    // shown ring's hotspot reaches the hotspot.
    QCOMPARE(childWidgetNames(panel), QStringList{qs(l.clickPicture)} + markers + hotspots);

    for (const LevelTable::Difference &d : LevelTable::differences) {
        if (d.level != level)
            continue;
        auto *marker = panel->findChild<Picture *>(qs(d.marker), Qt::FindDirectChildrenOnly);
        auto *spot = panel->findChild<Picture *>(qs(d.hotspot), Qt::FindDirectChildrenOnly);
        QVERIFY(marker && spot);
        QCOMPARE(marker->geometry(), toQRect(d.markerRect));
        // Rings start hidden. Hotspots are visible but have no picture, so they draw nothing yet
        // still take presses.
        QVERIFY(marker->isHidden());
        QCOMPARE(marker->picture(), QString(":/marker.gif"));
        QCOMPARE(marker->pictureSize(), QSize(40, 40));
        // Only the marker named by stretchedMarker stretches its 40 x 40 picture.
        QCOMPARE(marker->stretch(), d.marker == LevelTable::stretchedMarker);
        QCOMPARE(spot->geometry(), toQRect(d.hotspotRect));
        QVERIFY(!spot->isHidden());
        QVERIFY(spot->picture().isEmpty());
    }
}

void TestStageLayout::nothingButTheStripHasItsOwnPointerOrTakesFocus()
{
    const QList<QWidget *> all = Form3->clientArea()->findChildren<QWidget *>();
    // More than 60 widgets must be found, so an empty or partial search cannot pass without
    // checking anything.
    QVERIFY(all.size() > 60);
    for (QWidget *w : all) {
        const QByteArray name = w->objectName().toUtf8();
        QVERIFY2(w->focusPolicy() == Qt::NoFocus, name);
        // WA_SetCursor is set only when a cursor was given explicitly, and only Splitter1 may have
        // one.
        QCOMPARE(w->testAttribute(Qt::WA_SetCursor), w == Form3->Splitter1);
        QVERIFY2(w->toolTip().isEmpty() && w->statusTip().isEmpty() && w->whatsThis().isEmpty(), name);
    }
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        Picture *spot = Form3->hotspot(i);
        QVERIFY(spot->accessibleName().isEmpty() && spot->accessibleDescription().isEmpty());
        // Hotspots keep the arrow pointer, so hovering over a difference changes nothing on
        // screen.
        QCOMPARE(spot->cursor().shape(), Qt::ArrowCursor);
    }
}

void TestStageLayout::aPressGoesToTheTopmostVisibleComponent_data()
{
    QTest::addColumn<int>("levelsDone");
    QTest::addColumn<QString>("foundFirst");   // hotspot clicked before, if any
    QTest::addColumn<QPoint>("at");            // client coordinates
    QTest::addColumn<QString>("receiver");     // empty: the window's own background

    // o is the click panel's top-left in client coordinates, and the points are offsets from it.
    // The picture spans 4 to 354 inside the panel.
    const QPoint o(16, 48);
    QTest::newRow("hotspot over the picture") << 0 << "" << o + QPoint(188, 110) << "Image3";
    // The ring there is hidden, and childAt skips hidden widgets, so the press falls through to
    // the scene Image1.
    QTest::newRow("hidden ring is passed over") << 0 << "" << o + QPoint(170, 89) << "Image1";
    // Once Image3 is found, its ring Image7 shows and takes presses outside the hotspot.
    QTest::newRow("shown ring outside its hotspot") << 0 << "Image3" << o + QPoint(170, 89) << "Image7";
    QTest::newRow("hotspot inside its shown ring") << 0 << "Image3" << o + QPoint(188, 110) << "Image3";
    // x 2 lies inside the 4-pixel frame, left of the picture.
    QTest::newRow("frame of the click panel") << 0 << "" << o + QPoint(2, 100) << "Panel2";
    // y 356 is below the picture's last row at 353, in the bottom frame.
    QTest::newRow("frame below the picture") << 0 << "" << o + QPoint(100, 356) << "Panel2";
    QTest::newRow("level 2 hotspot once level 1 is done") << 1 << "" << o + QPoint(115, 99) << "Image16";
    QTest::newRow("level 2 picture once level 1 is done") << 1 << "" << o + QPoint(300, 60) << "Image11";
    // y 355 is also below the picture, yet hotspot Image17 reaches down there and takes the press
    // over the frame.
    QTest::newRow("crease hotspot below level 2's picture") << 1 << "" << o + QPoint(130, 355) << "Image17";
    // With levels 1 to 4 finished, level 5's reference picture is the one hit.
    QTest::newRow("level 5 reference picture") << 4 << "" << QPoint(408 + 100, 48 + 100) << "Image60";
    QTest::newRow("reference picture") << 0 << "" << QPoint(408 + 100, 48 + 100) << "Image2";
    QTest::newRow("countdown digits") << 0 << "" << QPoint(240, 480) << "Label2";
    QTest::newRow("top strip") << 0 << "" << QPoint(600, 3) << "Splitter1";
    // x 392 lies between the click panel's right edge at 376 (16 + 360) and the reference panel at
    // 408. childAt returns null, which is compared as an empty name.
    QTest::newRow("white background") << 0 << "" << QPoint(392, 200) << "";
}

void TestStageLayout::aPressGoesToTheTopmostVisibleComponent()
{
    QFETCH(int, levelsDone);
    QFETCH(QString, foundFirst);
    QFETCH(QPoint, at);
    QFETCH(QString, receiver);

    Form3->showForm();
    // Showing the stage starts its countdown. Stopping it keeps ticks from changing the stage
    // while the clicks run.
    Form3->Timer1->setEnabled(false);
    for (int level = 1; level <= levelsDone; ++level)
        finishLevel(level);
    // An empty foundFirst matches no hotspot name, so no hotspot is clicked.
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        if (qs(LevelTable::differences[i].hotspot) == foundFirst)
            clickHotspot(i);
    }
    // childAt returns the topmost visible child widget under the point, or null over the window's
    // own background.
    QWidget *hit = Form3->clientArea()->childAt(at);
    QCOMPARE(hit ? hit->objectName() : QString(), receiver);
}

void TestStageLayout::theTopStripIsABevelledRuleThatResizesNothing()
{
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    TopStrip *strip = Form3->Splitter1;
    QCOMPARE(strip->objectName(), QString("Splitter1"));
    QCOMPARE(strip->geometry(), QRect(0, 0, 792, 5));
    QCOMPARE(strip->color(), QColor(0, 64, 128));
    QCOMPARE(strip->cursor().shape(), Qt::SplitVCursor);

    // Rows 1 and 3 in the strip's colour; 0 and 2 shadow, 4 highlight.
    const QImage rows = clientPixels(QRect(0, 0, 792, 5));
    const QRgb blue = qRgb(0, 64, 128);
    QCOMPARE(rows.pixel(400, 1), blue);
    QCOMPARE(rows.pixel(400, 3), blue);
    QCOMPARE(rows.pixel(400, 0), rows.pixel(400, 2));
    QVERIFY(rows.pixel(400, 0) != blue);
    QVERIFY(rows.pixel(400, 4) != blue && rows.pixel(400, 4) != rows.pixel(400, 0));

    // Records every descendant's geometry by object name before the drag.
    QHash<QString, QRect> before;
    for (QWidget *w : Form3->clientArea()->findChildren<QWidget *>())
        before.insert(w->objectName(), w->geometry());

    // Dragging the strip moves nothing.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(300, 2));
    QTest::mouseMove(strip, QPoint(300, 120));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(300, 120));
    for (QWidget *w : Form3->clientArea()->findChildren<QWidget *>())
        QCOMPARE(w->geometry(), before.value(w->objectName()));

    // A wider window widens the strip and nothing else.
    Form3->resize(1000, 700);
    // QTRY_ waits until the resize reaches the client area.
    QTRY_COMPARE(Form3->clientArea()->width(), 1000);
    QCOMPARE(strip->geometry(), QRect(0, 0, 1000, 5));
    for (QWidget *w : Form3->clientArea()->findChildren<QWidget *>()) {
        if (w != strip)
            QCOMPARE(w->geometry(), before.value(w->objectName()));
    }
}

void TestStageLayout::theMenuBarHasFiveEntriesWithTheirAccessKeys()
{
    QStringList names;
    QStringList captions;
    for (QAction *entry : Form3->MainMenu1->actions()) {
        names << entry->objectName();
        captions << entry->text();
        // Each entry is a plain action on the bar, with no submenu and no shortcut. Only the &
        // access keys choose them.
        QVERIFY(!entry->menu());
        QVERIFY(entry->shortcut().isEmpty());
    }
    QCOMPARE(names, QStringList({"N9", "N10", "R1", "About1", "E3"}));
    QCOMPARE(captions, QStringList({"Dorvane(&Y)", "Pellisar(&Z)", "解答(&R)", "&About", "Close(&E)"}));

    // The marked letters choose their entries with Alt.
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    Form3->Timer1->setEnabled(false);
    // The box is armed for a single modal box before Alt+R. Its seen flag and text are checked
    // afterwards.
    ModalBoxReader box;
    box.armOnce();
    QTest::keyClick(Form3, Qt::Key_R, Qt::AltModifier);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QString("唬你的，根本沒有解答^^！"));
    // Alt+R must not bring up the splash.
    QVERIFY(Form2->isHidden());
    // The message box may have taken activation, so the stage is made active again before Alt+A is
    // sent.
    Form3->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form3));
    QTest::keyClick(Form3, Qt::Key_A, Qt::AltModifier);
    // Alt+A chooses &About, which shows the splash.
    QVERIFY(Form2->isVisible());
}

void TestStageLayout::onlyTheTopPairIsSeenAndRingsShowThePictureThrough_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("hotspot");   // found, so its ring shows
    QTest::addColumn<QString>("ring");
    QTest::newRow("level 1, the seam") << 1 << "Image3" << "Image7";
    QTest::newRow("level 2, the stretched ring") << 2 << "Image16" << "Image12";
    QTest::newRow("level 5, the ring past the picture's top") << 5 << "Image55" << "Image52";
}

void TestStageLayout::onlyTheTopPairIsSeenAndRingsShowThePictureThrough()
{
    QFETCH(int, level);
    QFETCH(QString, hotspot);
    QFETCH(QString, ring);

    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    Form3->Timer1->setEnabled(false);
    // Saves the level 1 stage before any click, for a look by eye.
    if (level == 1)
        keepGrab("stage.png");
    // Finishing each earlier level brings the requested level's pair of pictures to the top.
    for (int l = 1; l < level; ++l)
        finishLevel(l);

    const QImage click = scenePicture(QStringLiteral(":/scenes/level%1-click.jpg").arg(level));
    const QImage reference = scenePicture(QStringLiteral(":/scenes/level%1-reference.jpg").arg(level));
    // The hotspots on top draw nothing: the click picture is seen whole.
    QCOMPARE(clientPixels(QRect(20, 52, 350, 350)), click);
    QCOMPARE(clientPixels(QRect(412, 52, 350, 350)), reference);

    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        if (qs(LevelTable::differences[i].hotspot) == hotspot)
            clickHotspot(i);
    }
    keepGrab(QStringLiteral("stage-level%1-found.png").arg(level));
    // findChild searches the whole tree under Form3, including the panels.
    auto *marker = Form3->findChild<Picture *>(ring);
    QVERIFY(marker && marker->isVisible());

    // Inside the square, the ring's own pixels over the picture; everywhere
    // else, inside and outside the ring, the picture itself.
    const QImage ringPicture = Picture::decoded(":/marker.gif").toImage().convertToFormat(QImage::Format_ARGB32);
    // The marker geometry is in panel coordinates. Shifting by the panel's (16, 48) gives client
    // coordinates for the grab.
    const QRect square = marker->geometry().translated(16, 48);
    const QImage seen = clientPixels(square);
    int ringPixels = 0;
    int pictureMismatches = 0;
    int ringMismatches = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Panel coordinates minus the 4-pixel frame give picture coordinates. For example, a
            // marker at (150, 80) puts its pixel (0, 0) at picture point (146, 76).
            const QPoint inPicture = marker->geometry().topLeft() + QPoint(x, y) - QPoint(4, 4);
            const QRgb drawn = ringPicture.pixel(x, y);
            // Only fully opaque ring pixels must show the ring. Every other pixel of the square is
            // checked against the picture.
            if (qAlpha(drawn) == 255) {
                ++ringPixels;
                // OR with 0xff000000 makes the alpha opaque, so the value compares with the grab's
                // RGB32 pixels.
                ringMismatches += seen.pixel(x, y) != (drawn | 0xff000000u);
            } else if (click.rect().contains(inPicture)) {
                pictureMismatches += seen.pixel(x, y) != click.pixel(inPicture);
            }
        }
    }
    // The ring must cover more than 100 but fewer than all 1600 pixels of its 40 x 40 square:
    // neither empty nor solid.
    QVERIFY2(ringPixels > 100 && ringPixels < 1600, qPrintable(QString::number(ringPixels)));
    QCOMPARE(ringMismatches, 0);
    QCOMPARE(pictureMismatches, 0);
}

namespace {
// Remembers which widgets receive a paint event.
class PaintLog : public QObject
{
public:
    QStringList painted;
    // Logs "ClassName objectName" for each paint and returns false, so every event still reaches
    // its widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted << QStringLiteral("%1 %2").arg(QLatin1String(watched->metaObject()->className()), watched->objectName());
        return false;
    }
};
} // namespace

void TestStageLayout::aCountdownTickRepaintsTheDigitsAndNoPicture()
{
    Form3->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    // Flushes the paints that showing queued, so the log below holds only paints caused by the
    // tick.
    QCoreApplication::processEvents();

    PaintLog log;
    // findChildren searches recursively, so labels, panels and pictures are all watched.
    const QList<QWidget *> all = Form3->findChildren<QWidget *>();
    for (QWidget *w : all)
        w->installEventFilter(&log);
    Form3->Timer1Timer();
    // Lets the repaint requests queued by the tick run while the filters are in place.
    QCoreApplication::processEvents();

    // The digits label must repaint, and no Picture or BevelPanel may. The full log is printed on
    // failure.
    QVERIFY2(log.painted.contains("TextLabel Label2"), qPrintable(log.painted.join(", ")));
    for (const QString &p : std::as_const(log.painted))
        QVERIFY2(!p.startsWith("Picture") && !p.startsWith("BevelPanel"), qPrintable(log.painted.join(", ")));
}

// The test class is declared in this .cpp with Q_OBJECT, so the moc output included on the next
// line supplies its meta-object code.
KIVORA_TEST_MAIN(TestStageLayout)
#include "tst_stagelayout.moc"
