// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Unit3.h"

#include "Unit1.h"
#include "Unit2.h"
#include "widgets/Accessibility.h"
#include "widgets/Application.h"
#include "widgets/BevelPanel.h"
#include "widgets/CrossHair.h"
#include "widgets/Fonts.h"
#include "widgets/MenuBar.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"
#include "widgets/Timer.h"
#include "widgets/TopStrip.h"

#include <QFont>
#include <QKeyEvent>

// Main sets this right after Form1. HotspotClick and Timer1Timer call through it as well as
// through this.
TForm3 *Form3 = nullptr;

namespace {

// A string_view from the table carries no terminating zero, so the length is passed explicitly.
// Table names and captions are UTF-8.
QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const QColor white(255, 255, 255);
const QColor maroon(128, 0, 0);
const QColor lightRed(255, 128, 128);
const QColor violet(64, 0, 128);
const QColor stripBlue(0, 64, 128);

struct LabelRow {
    const char *name;
    const char *text;
    int left;
    int top;
    int pixelSize;
    bool bold;
    QColor color;
};

// The fixed texts, in creation order: the countdown and its words, then the
// two headings over the picture sets (created after the top strip).
const LabelRow labelsBeforeStrip[] = {
    {"Label1", "剩餘時間：", 24, 432, 31, false, maroon},
    {"Label2", "80", 224, 456, 96, false, violet},
    {"Label3", "秒", 376, 464, 64, false, lightRed},
    {"Label4", "總共有五個錯", 472, 440, 24, false, lightRed},
    {"Label5", "加油，使出你最大的眼力", 512, 496, 24, false, lightRed},
};
const LabelRow labelsAfterStrip[] = {
    {"Label7", "點選組(用滑鼠點錯的地方)", 16, 9, 24, true, maroon},
    {"Label6", "對照組(只能用看的)", 408, 9, 24, true, maroon},
};

// Every label gets the Kai face and a white box. The row sets only its position, size, weight and
// colour.
TextLabel *makeLabel(QWidget *parent, const LabelRow &row)
{
    auto *label = new TextLabel(parent);
    label->setObjectName(QString::fromLatin1(row.name));
    QFont font(Fonts::kai);
    font.setPixelSize(row.pixelSize);
    font.setBold(row.bold);
    label->setFont(font);
    label->setBoxColor(white);
    label->setFontColor(row.color);
    label->setText(QString::fromUtf8(row.text));
    label->move(row.left, row.top);
    return label;
}

// The countdown as assistive tools read it, with its words.
QString countdownText(const QString &digits)
{
    return QStringLiteral("剩餘時間：%1 秒").arg(digits);
}

// The countdown is announced when it reaches a multiple of ten seconds
// (every level starts on one) and at each of its last five seconds, not
// every second: a screen reader that follows it speaks at a bearable pace.
bool announcesCountdown(int seconds)
{
    // For example, 80, 60 and 30 are announced, 79 and 11 are not, and 5, 4, 3, 2, 1 and 0 all
    // are.
    return seconds % 10 == 0 || seconds <= 5;
}

// For example, (3, true) gives ":/scenes/level3-click.jpg" and (3, false) gives
// ":/scenes/level3-reference.jpg". Construction and release both name the pictures through this
// function.
QString scenePicture(int level, bool clickSet)
{
    return QStringLiteral(":/scenes/level%1-%2.jpg")
        .arg(level)
        .arg(clickSet ? QStringLiteral("click") : QStringLiteral("reference"));
}

// The two scene pictures of a level, once it is finished or the game is over,
// are not drawn again in this game: their decoded copies are let go, and a
// later game decodes them afresh.
void releaseScenePictures(int level)
{
    Picture::release(scenePicture(level, true));
    Picture::release(scenePicture(level, false));
}

void releaseAllScenePictures()
{
    for (const LevelTable::Level &level : LevelTable::levels)
        releaseScenePictures(level.number);
}

// The scene sits 4 pixels in from the panel's corner. A 350-pixel scene therefore covers columns
// and rows 4 to 353 of the 360-pixel panel.
Picture *makeScene(BevelPanel *panel, std::string_view name, const QString &resource, bool clickSet)
{
    auto *scene = new Picture(panel);
    scene->setObjectName(qs(name));
    scene->setAccessibleName(clickSet ? QStringLiteral("點選組圖片") : QStringLiteral("對照組圖片"));
    scene->setAccessibleDescription(clickSet ? QStringLiteral("用滑鼠點錯的地方") : QStringLiteral("只能用看的"));
    scene->setAutoSize(true);
    scene->setPicture(resource);
    scene->move(LevelTable::sceneOffset, LevelTable::sceneOffset);
    return scene;
}

BevelPanel *makePanel(QWidget *parent, std::string_view name, const LevelTable::Rect &rect, bool clickSet)
{
    auto *panel = new BevelPanel(lightRed, 3, parent);
    panel->setObjectName(qs(name));
    panel->setAccessibleName(clickSet ? QStringLiteral("點選組") : QStringLiteral("對照組"));
    panel->setGeometry(rect.left, rect.top, rect.width, rect.height);
    return panel;
}

} // namespace

TForm3::TForm3(QWidget *parent)
    : Form({792, 554}, {800, 600}, parent)
    , Timer1(new Timer(this, 1000))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Kivora－Velune  第一關"));
    setWindowIcon(Application::programIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, white);
    setPalette(background);
    clientArea()->setAutoFillBackground(true);

    for (const LabelRow &row : labelsBeforeStrip) {
        TextLabel *label = makeLabel(clientArea(), row);
        // Label2 is found by name because it is the only label the form keeps. It holds the
        // countdown digits that countdown() reads and setCountdown() writes.
        if (label->objectName() == QLatin1String("Label2"))
            Label2 = label;
        // The countdown's words are read with its digits.
        if (label->objectName() == QLatin1String("Label1") || label->objectName() == QLatin1String("Label3"))
            Accessibility::setSaidElsewhere(label);
    }
    Label2->setAccessibleName(countdownText(Label2->text()));
    // The predicate reads the label's text each time it is asked. It therefore follows every
    // setCountdown without being set again.
    Accessibility::setAnnounced(Label2, [](const QWidget *w) {
        return announcesCountdown(static_cast<const TextLabel *>(w)->text().toInt());
    });
    // The headings are made after the strip, so as later siblings they lie above it wherever the
    // two overlap.
    Splitter1 = new TopStrip(stripBlue, 5, true, clientArea());
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    alignTop(Splitter1);
    for (const LabelRow &row : labelsAfterStrip)
        makeLabel(clientArea(), row);

    // Later levels lie beneath earlier ones, so each stack is built from the
    // last level up.
    for (auto level = LevelTable::levels.rbegin(); level != LevelTable::levels.rend(); ++level)
        buildClickPanel(*level);
    // The panels are made in reverse order, so level 1's panels are created last and lie on top.
    // Hiding a finished level's pair uncovers the next level's pair beneath it.
    for (auto level = LevelTable::levels.rbegin(); level != LevelTable::levels.rend(); ++level)
        buildReferencePanel(*level);

    MainMenu1 = buildMenuBar(this, {
        {"N9", QStringLiteral("Dorvane(&Y)"), [this] { N9Click(); }},
        {"N10", QStringLiteral("Pellisar(&Z)"), [this] { N10Click(); }},
        {"R1", QStringLiteral("解答(&R)"), [this] { R1Click(); }},
        {"About1", QStringLiteral("&About"), [this] { About1Click(); }},
        {"E3", QStringLiteral("Close(&E)"), [this] { E3Click(); }},
    });

    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &Timer::timeout, this, handler(this, &TForm3::Timer1Timer));

    m_crossHair = new CrossHair(this);
}

void TForm3::buildClickPanel(const LevelTable::Level &level)
{
    BevelPanel *panel = makePanel(clientArea(), level.clickPanel, LevelTable::clickPanelRect, true);
    m_clickPanels[level.number - 1] = panel;

    // A press on the scene itself, anywhere off a hotspot, goes to Image1MouseDown and costs time.
    Picture *scene = makeScene(panel, level.clickPicture, scenePicture(level.number, true), true);
    connect(scene, &Picture::pressed, this, handler(this, &TForm3::Image1MouseDown));
    m_clickScenes[level.number - 1] = scene;

    const auto &rows = LevelTable::differences;
    // Markers are created in markerCreationOrder so that their stacking follows that list. Each
    // marker is stored at its row's index in differences, the index that levelComplete and
    // HotspotClick use.
    for (std::string_view name : LevelTable::markerCreationOrder) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].level != level.number || rows[i].marker != name)
                continue;
            auto *marker = new Picture(panel);
            marker->setObjectName(qs(name));
            marker->setAutoSize(true);
            marker->setStretch(name == LevelTable::stretchedMarker);
            marker->setPicture(QStringLiteral(":/marker.gif"));
            marker->setAccessibleName(QStringLiteral("找到的錯"));
            const LevelTable::Rect &r = rows[i].markerRect;
            marker->setGeometry(r.left, r.top, r.width, r.height);
            marker->hide();
            // A press on a shown ring outside its hotspot costs time just as the scene does.
            connect(marker, &Picture::pressed, this, handler(this, &TForm3::Image1MouseDown));
            m_markers[i] = marker;
        }
    }
    // Hotspots are created after the markers, so they lie above them and still take clicks once
    // their ring is showing.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].level != level.number)
            continue;
        auto *spot = new Picture(panel);
        spot->setObjectName(qs(rows[i].hotspot));
        const LevelTable::Rect &r = rows[i].hotspotRect;
        spot->setGeometry(r.left, r.top, r.width, r.height);
        // The lambda captures a reference into the static table, not a copy, because HotspotClick
        // works out the row's index from its address.
        connect(spot, &Picture::clicked, this,
                [this, &row = rows[i]] { runHandler([&] { HotspotClick(row); }); });
        m_hotspots[i] = spot;
    }
}

void TForm3::buildReferencePanel(const LevelTable::Level &level)
{
    BevelPanel *panel = makePanel(clientArea(), level.referencePanel, LevelTable::referencePanelRect, false);
    m_referencePanels[level.number - 1] = panel;
    makeScene(panel, level.referencePicture, scenePicture(level.number, false), false);
}

int TForm3::countdown() const
{
    // toInt gives 0 for text that is not a number.
    return Label2->text().toInt();
}

void TForm3::setCountdown(int seconds)
{
    Label2->setText(QString::number(seconds));
    Label2->setAccessibleName(countdownText(Label2->text()));
}

int TForm3::currentLevel() const
{
    for (const LevelTable::Level &level : LevelTable::levels) {
        // isHidden reflects only an explicit hide, so this works while the stage window itself is
        // hidden. Finished levels have hidden panels, so the result is the lowest unfinished
        // level, or 0 if every pair is hidden.
        if (!clickPanel(level.number)->isHidden() && !referencePanel(level.number)->isHidden())
            return level.number;
    }
    return 0;
}

bool TForm3::levelComplete(int level) const
{
    // A level's result is true only once every one of its markers is showing. A level number with
    // no rows also gives true.
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i) {
        if (LevelTable::differences[i].level == level && m_markers[i]->isHidden())
            return false;
    }
    return true;
}

void TForm3::FormShow()
{
    const LevelTable::Level &first = LevelTable::level(1);
    setCountdown(first.allowance);
    setWindowTitle(qs(first.caption));
    // A previous game left its finished levels' panels hidden. Showing them all restores the stack
    // with level 1 on top.
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        clickPanel(level)->show();
        referencePanel(level)->show();
    }
    for (Picture *marker : m_markers)
        marker->hide();
    m_crossHair->hide();
    m_crossHair->setTarget(clickScene(1));
    m_crossHair->centre();
    // Last, so that a timer the system refuses leaves a clean level 1 under
    // its error box rather than the rings of the game before.
    Timer1->setEnabled(true);
}

void TForm3::Timer1Timer()
{
    setCountdown(countdown() - 1);
    // For example, at 3 seconds a scene press leaves 1 and the next tick reaches "0". Because
    // penalties never go below 1, the countdown cannot skip past zero.
    if (Label2->text() == QLatin1String("0")) {
        Form1->showForm();
        Form3->hideForm();
        Timer1->setEnabled(false);
        releaseAllScenePictures();
    }
}

void TForm3::Image1MouseDown()
{
    const int seconds = countdown();
    // At 2 seconds or less a press costs nothing, which keeps the countdown from reaching zero or
    // below through penalties.
    if (seconds > 2)
        setCountdown(seconds - 2);
}

void TForm3::HotspotClick(const LevelTable::Difference &difference)
{
    // The difference must be an element of LevelTable::differences. For example, the third row of
    // level 2 yields index 7.
    const auto index = std::size_t(&difference - LevelTable::differences.data());
    m_markers[index]->show();
    const int level = difference.level;
    if (!levelComplete(level))
        return;
    // For example, finishing level 1 puts 60 seconds on the countdown and sets level 2's caption.
    // It then uncovers level 2's panels, releases level 1's pictures and aims the cross-hair at
    // the level 2 scene. The timer keeps running.
    if (level < LevelTable::levelCount) {
        const LevelTable::Level &next = LevelTable::level(level + 1);
        setCountdown(next.allowance);
        setWindowTitle(qs(next.caption));
        clickPanel(level)->hide();
        referencePanel(level)->hide();
        releaseScenePictures(level);
        m_crossHair->setTarget(clickScene(level + 1));
        m_crossHair->centre();
    } else {
        Form3->hideForm();
        Form1->showForm();
        Timer1->setEnabled(false);
        releaseAllScenePictures();
    }
}

void TForm3::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Shift or Ctrl make an arrow move 25 pixels instead of 5. For example, Ctrl+Left moves the
    // cross-hair by (-25, 0).
    const bool far = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
    const bool others = modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier);
    const int step = far ? 25 : 5;
    QPoint by;
    switch (event->key()) {
    case Qt::Key_Left:
        by = {-step, 0};
        break;
    case Qt::Key_Right:
        by = {step, 0};
        break;
    case Qt::Key_Up:
        by = {0, -step};
        break;
    case Qt::Key_Down:
        by = {0, step};
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With any modifier left, such as Shift+Space, the key goes on to Form. The keypad Enter
        // is allowed because its keypad flag was masked off.
        if (modifiers)
            break;
        // The first press only reveals a hidden cross-hair. A later press clicks at its position.
        if (m_crossHair->isVisible())
            m_crossHair->click();
        else
            m_crossHair->reveal();
        return;
    default:
        break;
    }
    // Alt or Meta with an arrow sends the key on unhandled. So does any key that is not an arrow,
    // because by stays null.
    if (!by.isNull() && !others) {
        m_crossHair->moveBy(by.x(), by.y());
        m_crossHair->reveal();
        return;
    }
    Form::keyPressEvent(event);
}

void TForm3::FormClose()
{
    // Closing the stage ends the game but not the program. The countdown stops, the title returns
    // and the scene pictures are let go.
    Timer1->setEnabled(false);
    Form1->showForm();
    releaseAllScenePictures();
}

void TForm3::N9Click()
{
    openWebAddress(WebAddress::dorvane);
}

void TForm3::N10Click()
{
    openWebAddress(WebAddress::pellisar);
}

void TForm3::R1Click()
{
    Application::showMessage(QStringLiteral("唬你的，根本沒有解答^^！"));
}

void TForm3::About1Click()
{
    // The splash later hands over to the title window. Nothing here hides the stage or stops its
    // countdown.
    Form2->showForm();
}

void TForm3::E3Click()
{
    Form2->requestClose();
}
