// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include "LevelTable.h"
#include "widgets/Form.h"

#include <array>

class BevelPanel;
class CrossHair;
class Picture;
class TextLabel;
class Timer;
class TopStrip;
class QMenuBar;

// The stage window: five levels of five differences played against a
// countdown. The game's state lives in its components: the countdown is
// Label2's text, a found difference is a visible marker, the current level is
// the topmost pair of panels still visible, and the countdown runs while
// Timer1 is enabled.
class TForm3 : public Form
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);

    // Handlers.
    void Timer1Timer();
    void Image1MouseDown();
    // The click handler of every hotspot, bound to its row of the level table.
    void HotspotClick(const LevelTable::Difference &difference);
    void N9Click();
    void N10Click();
    void R1Click();
    void About1Click();
    void E3Click();

    // The countdown, read from and written to Label2's text.
    int countdown() const;
    void setCountdown(int seconds);
    // The topmost level whose two panels are visible; 0 when none is.
    int currentLevel() const;

    // Components by their place in the level table (indices as there).
    Picture *marker(int differenceIndex) const { return m_markers[differenceIndex]; }
    Picture *hotspot(int differenceIndex) const { return m_hotspots[differenceIndex]; }
    BevelPanel *clickPanel(int level) const { return m_clickPanels[level - 1]; }
    BevelPanel *referencePanel(int level) const { return m_referencePanels[level - 1]; }
    Picture *clickScene(int level) const { return m_clickScenes[level - 1]; }
    // The keyboard's cross-hair over the current level's click-set picture.
    CrossHair *crossHair() const { return m_crossHair; }

    TextLabel *Label2;
    TopStrip *Splitter1;
    Timer *Timer1;
    QMenuBar *MainMenu1;

protected:
    void FormShow() override;
    void FormClose() override;
    // The arrow keys move the cross-hair (Shift or Ctrl: five times as far);
    // Space, Return and Enter click where it is, or show it where hidden.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildClickPanel(const LevelTable::Level &level);
    void buildReferencePanel(const LevelTable::Level &level);
    bool levelComplete(int level) const;

    static constexpr int differenceCount = LevelTable::levelCount * LevelTable::differencesPerLevel;
    std::array<Picture *, differenceCount> m_markers{};
    std::array<Picture *, differenceCount> m_hotspots{};
    std::array<BevelPanel *, LevelTable::levelCount> m_clickPanels{};
    std::array<BevelPanel *, LevelTable::levelCount> m_referencePanels{};
    std::array<Picture *, LevelTable::levelCount> m_clickScenes{};
    CrossHair *m_crossHair = nullptr;
};

extern TForm3 *Form3;
