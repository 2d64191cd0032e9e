// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
// What a player waits for: building the three windows, the first paint of each
// (which decodes its pictures), and a level change. Peak memory is printed at
// the end.
#include "FormsFixture.h"
#include "TestMain.h"
#include "widgets/BevelPanel.h"
#include "widgets/Picture.h"

#include <QFile>

class BenchStartup : public QObject
{
    Q_OBJECT

private slots:
    void buildTheThreeWindows();
    void firstPaintOfEveryWindow();
    void repaintTheStageWindow();
    void completeALevel();
    void cleanupTestCase();
};

void BenchStartup::buildTheThreeWindows()
{
    QBENCHMARK {
        Forms forms;
    }
}

void BenchStartup::firstPaintOfEveryWindow()
{
    // Pictures are decoded once per process, so only the first round pays for
    // decoding; -iterations 1 on a fresh process measures exactly that.
    QBENCHMARK_ONCE {
        Forms forms;
        Form2->grab();
        Form1->grab();
        Form3->showForm();
        Form3->grab();
    }
    qInfo("pictures decoded: %d", Picture::decodeCount());
}

void BenchStartup::repaintTheStageWindow()
{
    Forms forms;
    Form3->showForm();
    Form3->grab();
    QBENCHMARK {
        Form3->grab();
    }
}

void BenchStartup::completeALevel()
{
    Forms forms;
    Form3->showForm();
    QBENCHMARK {
        for (int i = 0; i < 5; ++i)
            Form3->HotspotClick(LevelTable::differences[i]);
        Form3->clickPanel(1)->show();
        Form3->referencePanel(1)->show();
        for (int i = 0; i < 5; ++i)
            Form3->marker(i)->hide();
    }
}

void BenchStartup::cleanupTestCase()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM") || line.startsWith("VmRSS"))
            qInfo("%s", line.simplified().constData());
    }
}

KIVORA_TEST_MAIN(BenchStartup)
#include "bench_startup.moc"
