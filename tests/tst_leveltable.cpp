// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "LevelTable.h"
#include "TestMain.h"

#include <QSet>

using LevelTable::Rect;

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

class TestLevelTable : public QObject
{
    Q_OBJECT

private slots:
    void levelsCarryTheirPanelsAllowancesAndCaptions_data();
    void levelsCarryTheirPanelsAllowancesAndCaptions();
    void everyDifferenceFitsItsPanelAndItsMarker_data();
    void everyDifferenceFitsItsPanelAndItsMarker();
    void onlyTwoRectanglesReachPastTheScenePicture();
    void markersAreCreatedLevelByLevelAndEachBelongsToOneHotspot();
};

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

    const LevelTable::Level &l = LevelTable::level(level);
    QCOMPARE(l.number, level);
    QCOMPARE(qs(l.clickPanel), clickPanel);
    QCOMPARE(qs(l.clickPicture), clickPicture);
    QCOMPARE(qs(l.referencePanel), referencePanel);
    QCOMPARE(qs(l.referencePicture), referencePicture);
    QCOMPARE(l.allowance, allowance);
    QCOMPARE(qs(l.caption), caption);
}

void TestLevelTable::everyDifferenceFitsItsPanelAndItsMarker_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("insideMarker");
    const QSet<QString> insideTheirMarker{
        "Image4", "Image5", "Image23", "Image16", "Image19", "Image21", "Image31",
        "Image34", "Image35", "Image45", "Image55", "Image56", "Image57", "Image59"};
    for (int i = 0; i < int(LevelTable::differences.size()); ++i) {
        const QString hotspot = qs(LevelTable::differences[i].hotspot);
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
    QVERIFY(LevelTable::panelInterior.contains(d.hotspotRect));
    QVERIFY(LevelTable::panelInterior.contains(d.markerRect));
    QVERIFY(d.hotspotRect.intersects(d.markerRect));
    QCOMPARE(d.markerRect.contains(d.hotspotRect), insideMarker);

    // Within a level, a click can only ever find the difference it lands on.
    for (const LevelTable::Difference &other : LevelTable::differences) {
        if (&other == &d || other.level != d.level)
            continue;
        QVERIFY2(!d.hotspotRect.intersects(other.hotspotRect), other.hotspot.data());
        QVERIFY2(!d.hotspotRect.intersects(other.markerRect), other.marker.data());
        QVERIFY2(!d.markerRect.intersects(other.markerRect), other.marker.data());
    }
}

void TestLevelTable::onlyTwoRectanglesReachPastTheScenePicture()
{
    QStringList outside;
    for (const LevelTable::Difference &d : LevelTable::differences) {
        if (!LevelTable::sceneRect.contains(d.hotspotRect))
            outside << qs(d.hotspot);
        if (!LevelTable::sceneRect.contains(d.markerRect))
            outside << qs(d.marker);
    }
    QCOMPARE(outside, QStringList({"Image17", "Image52"}));
    QCOMPARE(LevelTable::differences[6].hotspotRect.bottom(), 356);
    QCOMPARE(LevelTable::differences[20].markerRect.top, 3);
}

void TestLevelTable::markersAreCreatedLevelByLevelAndEachBelongsToOneHotspot()
{
    QSet<QString> names;
    for (const LevelTable::Difference &d : LevelTable::differences) {
        names << qs(d.hotspot) << qs(d.marker);
    }
    QCOMPARE(names.size(), 50);

    // The creation order lists each level's five markers together, levels in play order.
    for (int i = 0; i < int(LevelTable::markerCreationOrder.size()); ++i) {
        const std::string_view marker = LevelTable::markerCreationOrder[i];
        int owners = 0;
        for (const LevelTable::Difference &d : LevelTable::differences) {
            if (d.marker == marker) {
                ++owners;
                QCOMPARE(d.level, i / 5 + 1);
            }
        }
        QCOMPARE(owners, 1);
    }
}

KIVORA_TEST_MAIN(TestLevelTable)
#include "tst_leveltable.moc"
