// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/BevelPanel.h"
#include "widgets/Picture.h"

#include <QSet>

using LevelTable::Rect;

namespace {

// Decodes as UTF-8 with the view's own length, so the view need not be null-terminated. Captions
// that hold non-ASCII text then compare equal to the QString literals in the data rows.
QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Builds the QRect from left, top, width and height, so QRect's inclusive right() is left + width
// - 1. Comparing against QRect data therefore checks each size exactly.
QRect toQRect(const LevelTable::Rect &r)
{
    return {r.left, r.top, r.width, r.height};
}

// The direct child widget of parent with that name, or null.
template <typename T>
T *child(QWidget *parent, const QString &name)
{
    // Only direct children count, so a widget of the same name nested deeper is not found. A miss
    // returns null, which each caller checks with QVERIFY before using the result.
    return parent->findChild<T *>(name, Qt::FindDirectChildrenOnly);
}

} // namespace

// Checks the level table twice: against design values written out by hand in the data functions,
// and against the stage window that the forms fixture builds from it. The windows are built once
// in initTestCase and live until cleanupTestCase, so every test slot reads the same widgets. Level
// rows are indexed by level number. Difference rows are located as five per level, in play order.
class TestLevelTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void levelsCarryTheirPanelsAllowancesAndCaptions_data();
    void levelsCarryTheirPanelsAllowancesAndCaptions();
    void everyDifferenceSitsWhereTheGameDesignPutsIt_data();
    void everyDifferenceSitsWhereTheGameDesignPutsIt();
    void everyDifferenceFitsItsPanelAndItsMarker_data();
    void everyDifferenceFitsItsPanelAndItsMarker();
    void onlyTwoRectanglesReachPastTheScenePicture();
    void markersAreCreatedLevelByLevelAndEachBelongsToOneHotspot();

private:
    // The built stage window, to check that it carries the table as written.
    std::unique_ptr<Forms> forms;
};

// The windows are built once for the whole suite, not per test, so the tests must leave the stage
// window's layout as they found it.
void TestLevelTable::initTestCase()
{
    forms = std::make_unique<Forms>();
    // Stopped so that it cannot fire between the checks.
    Form2->Timer1->setEnabled(false);
}

void TestLevelTable::cleanupTestCase()
{
    // Destroys the windows only after every test slot has run.
    forms.reset();
}

void TestLevelTable::levelsCarryTheirPanelsAllowancesAndCaptions_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("clickPanel");
    QTest::addColumn<QString>("clickPicture");
    QTest::addColumn<QString>("referencePanel");
    QTest::addColumn<QString>("referencePicture");
    QTest::addColumn<int>("allowance");
    QTest::addColumn<QString>("caption");
    // Level 1's caption has one space after the name; the others have two.
    QTest::newRow("level 1") << 1 << "Panel2" << "Image1" << "Panel3" << "Image2" << 80 << "Kivora 第一關";
    QTest::newRow("level 2") << 2 << "Panel4" << "Image11" << "Panel5" << "Image20" << 60 << "Kivora  第二關";
    QTest::newRow("level 3") << 3 << "Panel1" << "Image25" << "Panel6" << "Image36" << 40 << "Kivora  第三關";
    QTest::newRow("level 4") << 4 << "Panel7" << "Image37" << "Panel8" << "Image48" << 30 << "Kivora  第四關";
    QTest::newRow("level 5") << 5 << "Panel9" << "Image49" << "Panel10" << "Image60" << 30 << "Kivora  第五關";
}

void TestLevelTable::levelsCarryTheirPanelsAllowancesAndCaptions()
{
    QFETCH(int, level);
    QFETCH(QString, clickPanel);
    QFETCH(QString, clickPicture);
    QFETCH(QString, referencePanel);
    QFETCH(QString, referencePicture);
    QFETCH(int, allowance);
    QFETCH(QString, caption);

    // Looked up by the 1-based level number; the next line checks that the entry found carries
    // that same number.
    const LevelTable::Level &l = LevelTable::level(level);
    QCOMPARE(l.number, level);
    QCOMPARE(qs(l.clickPanel), clickPanel);
    QCOMPARE(qs(l.clickPicture), clickPicture);
    QCOMPARE(qs(l.referencePanel), referencePanel);
    QCOMPARE(qs(l.referencePicture), referencePicture);
    QCOMPARE(l.allowance, allowance);
    QCOMPARE(qs(l.caption), caption);

    // The stage window plays this level on these two panels and pictures.
    BevelPanel *click = Form3->clickPanel(level);
    BevelPanel *reference = Form3->referencePanel(level);
    QCOMPARE(click->objectName(), clickPanel);
    QCOMPARE(reference->objectName(), referencePanel);
    // Both panels are 360 square at the same height, with the reference panel 32 pixels to the
    // right of the click panel's right edge (376 to 408).
    QCOMPARE(click->geometry(), QRect(16, 48, 360, 360));
    QCOMPARE(reference->geometry(), QRect(408, 48, 360, 360));
    auto *clickScene = child<Picture>(click, clickPicture);
    auto *referenceScene = child<Picture>(reference, referencePicture);
    QVERIFY(clickScene && referenceScene);
    // The scene sits 4 pixels in from the panel's top-left and spans 350, so it runs from 4 to 354
    // inside the panel.
    QCOMPARE(clickScene->geometry(), QRect(4, 4, 350, 350));
    QCOMPARE(referenceScene->geometry(), QRect(4, 4, 350, 350));
}

void TestLevelTable::everyDifferenceSitsWhereTheGameDesignPutsIt_data()
{
    // Written out from the game's design, not read from the table: a moved
    // marker or a widened hotspot must fail here. markerCreated is the
    // marker's place among its level's five markers in creation order.
    // Rows in play order.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("place");      // the hotspot's place in its level, which is its creation order
    QTest::addColumn<QString>("hotspot");
    QTest::addColumn<QRect>("hotspotRect");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QPoint>("markerAt");
    QTest::addColumn<int>("markerCreated");
    QTest::newRow("Image3") << 1 << 1 << "Image3" << QRect(168, 92, 41, 37) << "Image7" << QPoint(168, 88) << 3;
    QTest::newRow("Image4") << 1 << 2 << "Image4" << QRect(68, 75, 12, 15) << "Image8" << QPoint(56, 64) << 5;
    QTest::newRow("Image5") << 1 << 3 << "Image5" << QRect(262, 192, 35, 21) << "Image9" << QPoint(259, 181) << 4;
    QTest::newRow("Image6") << 1 << 4 << "Image6" << QRect(304, 219, 33, 54) << "Image10" << QPoint(304, 224) << 2;
    QTest::newRow("Image23") << 1 << 5 << "Image23" << QRect(72, 243, 17, 30) << "Image24" << QPoint(59, 237) << 1;
    QTest::newRow("Image16") << 2 << 1 << "Image16" << QRect(107, 91, 17, 16) << "Image12" << QPoint(96, 80) << 2;
    QTest::newRow("Image17") << 2 << 2 << "Image17" << QRect(114, 325, 39, 31) << "Image14" << QPoint(110, 314) << 4;
    QTest::newRow("Image18") << 2 << 3 << "Image18" << QRect(245, 176, 44, 28) << "Image13" << QPoint(248, 168) << 3;
    QTest::newRow("Image19") << 2 << 4 << "Image19" << QRect(74, 148, 19, 17) << "Image15" << QPoint(64, 136) << 5;
    QTest::newRow("Image21") << 2 << 5 << "Image21" << QRect(221, 306, 28, 31) << "Image22" << QPoint(216, 300) << 1;
    QTest::newRow("Image31") << 3 << 1 << "Image31" << QRect(154, 139, 23, 30) << "Image28" << QPoint(144, 136) << 3;
    QTest::newRow("Image32") << 3 << 2 << "Image32" << QRect(13, 194, 28, 55) << "Image30" << QPoint(8, 200) << 5;
    QTest::newRow("Image33") << 3 << 3 << "Image33" << QRect(134, 294, 19, 43) << "Image29" << QPoint(128, 296) << 4;
    QTest::newRow("Image34") << 3 << 4 << "Image34" << QRect(248, 11, 33, 38) << "Image27" << QPoint(244, 9) << 2;
    QTest::newRow("Image35") << 3 << 5 << "Image35" << QRect(323, 133, 19, 20) << "Image26" << QPoint(312, 120) << 1;
    QTest::newRow("Image43") << 4 << 1 << "Image43" << QRect(264, 140, 41, 45) << "Image40" << QPoint(264, 144) << 3;
    QTest::newRow("Image44") << 4 << 2 << "Image44" << QRect(13, 125, 19, 148) << "Image42" << QPoint(8, 152) << 5;
    QTest::newRow("Image45") << 4 << 3 << "Image45" << QRect(190, 191, 15, 15) << "Image41" << QPoint(176, 176) << 4;
    QTest::newRow("Image46") << 4 << 4 << "Image46" << QRect(72, 302, 17, 39) << "Image39" << QPoint(64, 300) << 2;
    QTest::newRow("Image47") << 4 << 5 << "Image47" << QRect(312, 267, 25, 70) << "Image38" << QPoint(304, 280) << 1;
    QTest::newRow("Image55") << 5 << 1 << "Image55" << QRect(64, 4, 25, 21) << "Image52" << QPoint(56, 3) << 3;
    QTest::newRow("Image56") << 5 << 2 << "Image56" << QRect(74, 142, 19, 25) << "Image54" << QPoint(64, 136) << 5;
    QTest::newRow("Image57") << 5 << 3 << "Image57" << QRect(178, 213, 15, 26) << "Image53" << QPoint(168, 208) << 4;
    QTest::newRow("Image58") << 5 << 4 << "Image58" << QRect(24, 270, 49, 39) << "Image51" << QPoint(24, 268) << 2;
    QTest::newRow("Image59") << 5 << 5 << "Image59" << QRect(136, 336, 25, 17) << "Image50" << QPoint(128, 313) << 1;
}

void TestLevelTable::everyDifferenceSitsWhereTheGameDesignPutsIt()
{
    QFETCH(int, level);
    QFETCH(int, place);
    QFETCH(QString, hotspot);
    QFETCH(QRect, hotspotRect);
    QFETCH(QString, marker);
    QFETCH(QPoint, markerAt);
    QFETCH(int, markerCreated);
    // Every marker is 40 x 40 at its design point; for example, Image7 at (168, 88) becomes
    // QRect(168, 88, 40, 40).
    const QRect markerRect(markerAt, QSize(40, 40));
    // Each level holds five rows, so level 3 starts at index 10, and place 2 then selects index 11
    // (Image32).
    const int firstOfLevel = (level - 1) * 5;

    // The table as the program carries it.
    const LevelTable::Difference &d = LevelTable::differences[firstOfLevel + place - 1];
    QCOMPARE(d.level, level);
    QCOMPARE(qs(d.hotspot), hotspot);
    QCOMPARE(toQRect(d.hotspotRect), hotspotRect);
    QCOMPARE(qs(d.marker), marker);
    QCOMPARE(toQRect(d.markerRect), markerRect);
    // markerCreated is 1-based within the level's block of five. For Image7, level 1 with
    // markerCreated 3, this reads markerCreationOrder[2].
    QCOMPARE(qs(LevelTable::markerCreationOrder[firstOfLevel + markerCreated - 1]), marker);

    // The stage window as built: both components in their level's click-set
    // panel, in place, the scene at the bottom, markers above it, hotspots on top.
    BevelPanel *panel = Form3->clickPanel(level);
    auto *spot = child<Picture>(panel, hotspot);
    auto *ring = child<Picture>(panel, marker);
    QVERIFY(spot && ring);
    QCOMPARE(spot->geometry(), hotspotRect);
    QCOMPARE(ring->geometry(), markerRect);
    // The direct children in the panel's child order: the scene is at index 0, markers at 1 to 5
    // and hotspots at 6 to 10.
    const QList<QWidget *> stack = panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Because the scene takes index 0, the 1-based creation place is also the stack index.
    QCOMPARE(stack.indexOf(ring), markerCreated);
    // Hotspots follow the five markers; Image4, at place 2, must be at index 7.
    QCOMPARE(stack.indexOf(spot), 5 + place);
}

void TestLevelTable::everyDifferenceFitsItsPanelAndItsMarker_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("insideMarker");
    // These fourteen hotspots lie wholly inside their marker's ring. Every other hotspot only
    // overlaps its ring partly, and the test checks both cases.
    const QSet<QString> insideTheirMarker{
        "Image4", "Image5", "Image23", "Image16", "Image19", "Image21", "Image31",
        "Image34", "Image35", "Image45", "Image55", "Image56", "Image57", "Image59"};
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        const QString hotspot = qs(LevelTable::differences[i].hotspot);
        // Each row is named after its hotspot, so a failure names the difference directly rather
        // than a bare index.
        QTest::newRow(qPrintable(hotspot)) << i << insideTheirMarker.contains(hotspot);
    }
}

void TestLevelTable::everyDifferenceFitsItsPanelAndItsMarker()
{
    QFETCH(int, index);
    QFETCH(bool, insideMarker);
    const LevelTable::Difference &d = LevelTable::differences[index];

    QCOMPARE(d.markerRect.width, 40);
    QCOMPARE(d.markerRect.height, 40);
    // Both rectangles must stay inside the panel's interior, though not necessarily inside the
    // scene picture; the next test lists the two that reach past it.
    QVERIFY(LevelTable::panelInterior.contains(d.hotspotRect));
    QVERIFY(LevelTable::panelInterior.contains(d.markerRect));
    // Every ring must at least touch its hotspot, even where it does not contain it.
    QVERIFY(d.hotspotRect.intersects(d.markerRect));
    QCOMPARE(d.markerRect.contains(d.hotspotRect), insideMarker);

    // Within a level, a click can only ever find the difference it lands on.
    for (const LevelTable::Difference &other : LevelTable::differences) {
        if (&other == &d || other.level != d.level)
            continue;
        QVERIFY2(!d.hotspotRect.intersects(other.hotspotRect), other.hotspot.data());
        // A hotspot overlapping another difference's ring would also fail, not just one
        // overlapping another hotspot.
        QVERIFY2(!d.hotspotRect.intersects(other.markerRect), other.marker.data());
        QVERIFY2(!d.markerRect.intersects(other.markerRect), other.marker.data());
    }
}

void TestLevelTable::onlyTwoRectanglesReachPastTheScenePicture()
{
    // Names are collected in table order, hotspot before marker within each row, so the expected
    // list's order is part of the check.
    QStringList outside;
    for (const LevelTable::Difference &d : LevelTable::differences) {
        if (!LevelTable::sceneRect.contains(d.hotspotRect))
            outside << qs(d.hotspot);
        if (!LevelTable::sceneRect.contains(d.markerRect))
            outside << qs(d.marker);
    }
    QCOMPARE(outside, QStringList({"Image17", "Image52"}));
    // Image17 is row 6 (level 2, place 2). Its top of 325 plus height 31 gives 356 for this Rect's
    // bottom, beyond the scene's edge at 354.
    QCOMPARE(LevelTable::differences[6].hotspotRect.bottom(), 356);
    // Image52 is the marker of row 20 (level 5, place 1), and its top of 3 lies above the scene's
    // top at 4.
    QCOMPARE(LevelTable::differences[20].markerRect.top, 3);
}

void TestLevelTable::markersAreCreatedLevelByLevelAndEachBelongsToOneHotspot()
{
    QSet<QString> names;
    for (const LevelTable::Difference &d : LevelTable::differences) {
        names << qs(d.hotspot) << qs(d.marker);
    }
    // Twenty-five rows give fifty names, so any duplicate, among hotspots, among markers or
    // between the two, would shrink the set and fail here.
    QCOMPARE(names.size(), 50);

    // The creation order lists each level's five markers together, levels in play order.
    for (int i = 0; i < int(LevelTable::markerCreationOrder.size()); ++i) {
        const std::string_view marker = LevelTable::markerCreationOrder[i];
        int owners = 0;
        for (const LevelTable::Difference &d : LevelTable::differences) {
            if (d.marker == marker) {
                ++owners;
                // With five entries per level, index i belongs to level i / 5 + 1; for example,
                // index 7 belongs to level 2.
                QCOMPARE(d.level, i / 5 + 1);
            }
        }
        // Exactly one owner: zero means the order lists a marker that no row uses, and two means
        // two rows share one marker.
        QCOMPARE(owners, 1);
    }
}

KIVORA_TEST_MAIN(TestLevelTable)
#include "tst_leveltable.moc"
