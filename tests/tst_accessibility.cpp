// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "AccessibleFind.h"
#include "FormsFixture.h"
#include "LevelTable.h"
#include "TestMain.h"
#include "widgets/Accessibility.h"
#include "widgets/BevelPanel.h"
#include "widgets/CrossHair.h"
#include "widgets/Picture.h"
#include "widgets/TextLabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEvent>
#include <QSet>

namespace {

// The Go label's hover colour after Label3MouseMove, which the key tests expect to survive a key
// press.
const QColor maroon(128, 0, 0);

// One reachable interface with the rectangle it reported during the walk, so hotspots can be
// matched by geometry as well as by object.
struct Seen {
    QAccessibleInterface *iface;
    QRect rect;
};

// Everything an assistive tool can reach from iface by walking children.
void walk(QAccessibleInterface *iface, QList<Seen> &seen)
{
    // Only the root can end the walk silently; a child that a container lists but that is missing
    // or invalid fails the test before recursion.
    if (!iface || !iface->isValid())
        return;
    seen << Seen{iface, iface->rect()};
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        // QVERIFY and QCOMPARE inside this helper return from this call only; the test is already
        // marked failed, but the caller's later checks still run.
        QVERIFY2(child && child->isValid(), "a container lists a child that is not there");
        // The parent must give back the same index for each child it lists, or navigation between
        // siblings would disagree with the child list.
        QCOMPARE(iface->indexOfChild(child), i);
        walk(child, seen);
    }
}

// Screen coordinates, the same space that QAccessibleInterface::rect reports, so widget rectangles
// can be compared with the walked ones.
QRect screenRect(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// May be null, or an interface that reports itself invalid; callers check both.
QAccessibleInterface *accessibleOf(QObject *o)
{
    return QAccessible::queryAccessibleInterface(o);
}

} // namespace

// Every slot runs between init and cleanup, so each test starts with newly built title, splash and
// stage windows and the Form1 to Form3 globals pointing at them.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void noToolFindsAHotspotOrACoveredLevel_data();
    void noToolFindsAHotspotOrACoveredLevel();
    void noNotificationLeavesAboutWhatIsKept();
    void aLevelChangeIsTheWindowsNameChange();
    void stageWindowDescribesWhatThePlayerSees();
    void menuEntriesHaveNamesAndAccessKeys_data();
    void menuEntriesHaveNamesAndAccessKeys();
    void goIsAButtonWhosePressStartsAGame();
    void countdownIsAnnouncedEveryTenSecondsAndInTheLastFive_data();
    void countdownIsAnnouncedEveryTenSecondsAndInTheLastFive();
    void keysOnTheTitleWindowStartAGameAsGoDoes_data();
    void keysOnTheTitleWindowStartAGameAsGoDoes();
    void noComponentOfTheStageWindowTakesKeyboardFocus();

private:
    // Shows the stage window with `level` on top and `found` of its rings shown.
    void playTo(int level, int found);
    // Destroying it in cleanup also resets the Form1 to Form3 globals to null.
    std::unique_ptr<Forms> forms;
};

void TestAccessibility::init()
{
    forms = std::make_unique<Forms>();
}

void TestAccessibility::cleanup()
{
    forms.reset();
}

// Goes through the table in order, clicking every hotspot of a lower level and the first `found`
// of `level`; for example, playTo(3, 1) clicks all level 1 and 2 hotspots plus the first level 3
// entry listed.
void TestAccessibility::playTo(int level, int found)
{
    Form3->showForm();
    // Clicks land only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    int shown = 0;
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i) {
        const int l = LevelTable::differences[i].level;
        if (l < level || (l == level && shown < found)) {
            QTest::mouseClick(Form3->hotspot(int(i)), Qt::LeftButton);
            // Only clicks on the target level count towards `found`; lower levels are clicked
            // without limit.
            shown += l == level;
        }
    }
    // Confirms that the clicks left `level` on top rather than finishing it or missing one.
    QCOMPARE(Form3->currentLevel(), level);
}

void TestAccessibility::noToolFindsAHotspotOrACoveredLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("found");
    // The keyboard's cross-hair shown over the first unfound hotspot.
    QTest::addColumn<bool>("crossHair");
    // `found` is kept short of finishing the level, so the level stays on top for the checks.
    QTest::newRow("level 1, nothing found") << 1 << 0 << false;
    QTest::newRow("level 1, three rings shown") << 1 << 3 << false;
    QTest::newRow("level 2") << 2 << 0 << false;
    QTest::newRow("level 3, one ring shown") << 3 << 1 << false;
    QTest::newRow("level 4") << 4 << 0 << false;
    QTest::newRow("level 5, four rings shown") << 5 << 4 << false;
    QTest::newRow("level 1, cross-hair on a hotspot") << 1 << 0 << true;
    QTest::newRow("level 3, one ring, cross-hair on a hotspot") << 3 << 1 << true;
}

void TestAccessibility::noToolFindsAHotspotOrACoveredLevel()
{
    QFETCH(int, level);
    QFETCH(int, found);
    QFETCH(bool, crossHair);
    playTo(level, found);
    CrossHair *hair = Form3->crossHair();
    int underHair = -1;
    if (crossHair) {
        // Picks the first hotspot of this level whose ring is still hidden, that is, one not yet
        // found; with level 3 and one ring shown, that is the second level 3 entry listed.
        for (std::size_t i = 0; i < LevelTable::differences.size() && underHair < 0; ++i) {
            if (LevelTable::differences[i].level == level && Form3->marker(int(i))->isHidden())
                underHair = int(i);
        }
        // An arrow key brings up the keyboard cross-hair; setPosition then places it, with
        // sceneOffset subtracted on both axes to turn panel coordinates into scene coordinates.
        QTest::keyClick(Form3, Qt::Key_Right);
        const QPoint spot = Form3->hotspot(underHair)->geometry().center();
        hair->setPosition(spot - QPoint(LevelTable::sceneOffset, LevelTable::sceneOffset));
        QVERIFY(hair->isVisible());
    }

    QList<Seen> seen;
    walk(accessibleOf(Form3), seen);
    // A floor against an empty or cut-short tree, which would let every absence check below pass
    // without testing anything.
    QVERIFY(seen.size() > 10);

    QSet<QObject *> objects;
    // Rectangles are kept too, so an interface with another object but exactly a hotspot's
    // rectangle is still caught.
    QSet<QRect> rects;
    for (const Seen &s : seen) {
        objects << s.iface->object();
        rects << s.rect;
    }

    // No hotspot of any level, neither as an object nor by its rectangle.
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i) {
        Picture *spot = Form3->hotspot(int(i));
        QVERIFY2(!objects.contains(spot), qPrintable(spot->objectName()));
        QVERIFY2(!rects.contains(screenRect(spot)), qPrintable(spot->objectName()));
        QAccessibleInterface *direct = accessibleOf(spot);
        // Asking for the hotspot directly must not yield a usable interface either.
        QVERIFY(!direct || !direct->isValid());
        // Nor does the pointer give it away: no tip, the ordinary arrow.
        QVERIFY(spot->toolTip().isEmpty() && spot->statusTip().isEmpty() && spot->whatsThis().isEmpty());
        // WA_SetCursor is set only when a cursor was given explicitly; together with the shape
        // check this rules out a pointer change over a hotspot.
        QVERIFY(!spot->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(spot->cursor().shape(), Qt::ArrowCursor);
    }

    // The click panel on top holds its picture and the rings shown, no more;
    // no other level's panels or pictures are exposed.
    BevelPanel *panel = Form3->clickPanel(level);
    QAccessibleInterface *panelIface = accessibleOf(panel);
    QVERIFY(objects.contains(panel));
    // The click picture is found by the object name that the level table gives, then joined by
    // each ring of this level that is visible.
    QSet<QObject *> expected{panel->findChild<Picture *>(QString::fromUtf8(LevelTable::level(level).clickPicture.data()))};
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i) {
        if (LevelTable::differences[i].level == level && Form3->marker(int(i))->isVisible())
            expected << Form3->marker(int(i));
    }
    // One picture plus `found` rings, e.g. 4 for "level 5, four rings shown".
    QCOMPARE(expected.size(), found + 1);
    QSet<QObject *> children;
    for (int i = 0; i < panelIface->childCount(); ++i)
        children << panelIface->child(i)->object();
    // Set equality: neither an extra child, such as a hotspot or a hidden ring, nor a missing one.
    QCOMPARE(children, expected);

    // Both panels of every other level, and everything inside them, must be absent from the walk,
    // whether they lie hidden or covered.
    for (int other = 1; other <= LevelTable::levelCount; ++other) {
        if (other == level)
            continue;
        for (QWidget *w : {static_cast<QWidget *>(Form3->clickPanel(other)),
                           static_cast<QWidget *>(Form3->referencePanel(other))}) {
            QVERIFY2(!objects.contains(w), qPrintable(w->objectName()));
            for (QObject *inside : w->findChildren<QObject *>())
                QVERIFY2(!objects.contains(inside), qPrintable(inside->objectName()));
        }
    }

    // Nor of the cross-hair, which gives nothing away about what it is over.
    QVERIFY(!objects.contains(hair));
    QAccessibleInterface *hairIface = accessibleOf(hair);
    QVERIFY(!hairIface || !hairIface->isValid());
    if (crossHair) {
        const QPoint at = screenRect(Form3->hotspot(underHair)).center();
        // Descends with childAt from the window to the deepest interface under the hotspot centre,
        // stopping when childAt returns null; no step may be the cross-hair or the hotspot, and at
        // the panel the answer must be its picture or a shown ring.
        for (QAccessibleInterface *iface = accessibleOf(Form3); iface; iface = iface->childAt(at.x(), at.y())) {
            QVERIFY(iface->object() != hair && iface->object() != Form3->hotspot(underHair));
            if (iface->object() == panel)
                QVERIFY(expected.contains(iface->childAt(at.x(), at.y())->object()));
        }
    }

    // Asking what lies under a hotspot's centre answers what the eye sees
    // there: the picture, or the ring once found.
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i) {
        if (LevelTable::differences[i].level != level)
            continue;
        const QPoint centre = screenRect(Form3->hotspot(int(i))).center();
        // Unfound hotspots answer with the picture beneath, found ones with their ring, never with
        // the hotspot itself.
        QAccessibleInterface *at = panelIface->childAt(centre.x(), centre.y());
        QVERIFY(at);
        QVERIFY(at->object() != Form3->hotspot(int(i)));
        QVERIFY(expected.contains(at->object()));
    }
}

void TestAccessibility::noNotificationLeavesAboutWhatIsKept()
{
    // Level 1 is finished, with its rings left shown in its hidden panel, and level 2 is on top
    // with one ring shown.
    playTo(2, 1);
    // Tells whether Accessibility would let an ObjectShow notification for o go out.
    const auto forwards = [](QObject *o) {
        QAccessibleEvent event(o, QAccessible::ObjectShow);
        return Accessibility::forwards(&event);
    };
    for (std::size_t i = 0; i < LevelTable::differences.size(); ++i) {
        // No hotspot's notification goes out, whatever its level or state.
        QVERIFY(!forwards(Form3->hotspot(int(i))));
        // Rings found on level 1 stay shown in its hidden panel.
        QCOMPARE(forwards(Form3->marker(int(i))), !Form3->marker(int(i))->isHidden());
    }
    for (int level = 1; level <= LevelTable::levelCount; ++level) {
        // Level 1's pair is hidden, which gives nothing away; levels 3 to 5
        // lie under level 2's.
        QCOMPARE(forwards(Form3->clickPanel(level)), level <= 2);
        QCOMPARE(forwards(Form3->referencePanel(level)->findChild<Picture *>()), level <= 2);
    }
    // The countdown label is visible on top, so its notifications go out.
    QVERIFY(forwards(Form3->Label2));
    QTest::keyClick(Form3, Qt::Key_Left);
    QVERIFY(Form3->crossHair()->isVisible());
    // The cross-hair stays silent even while shown.
    QVERIFY(!forwards(Form3->crossHair()));
}

void TestAccessibility::aLevelChangeIsTheWindowsNameChange()
{
    // (The notification itself leaves through QAccessible::updateAccessibility,
    // which offscreen, with no assistive tool listening, goes nowhere.)
    playTo(1, 4);
    QAccessibleInterface *window = accessibleOf(Form3);
    QCOMPARE(window->role(), QAccessible::Window);
    // After playTo(1, 4), the window's name reflects level 1.
    QCOMPARE(window->text(QAccessible::Name), QString("Kivora 第一關"));
    // Clicking index 4 completes level 1, which the level check below confirms.
    QTest::mouseClick(Form3->hotspot(4), Qt::LeftButton);
    QCOMPARE(Form3->currentLevel(), 2);
    QCOMPARE(window->text(QAccessible::Name), QString("Kivora  第二關"));
    QAccessibleEvent renamed(Form3, QAccessible::NameChanged);
    // The window's rename itself is let through.
    QVERIFY(Accessibility::forwards(&renamed));
}

void TestAccessibility::stageWindowDescribesWhatThePlayerSees()
{
    playTo(1, 0);
    QAccessibleInterface *window = accessibleOf(Form3);
    QCOMPARE(window->text(QAccessible::Name), QString("Kivora 第一關"));

    QAccessibleInterface *countdown = accessibleOf(Form3->Label2);
    QCOMPARE(countdown->text(QAccessible::Name), QString("剩餘時間：80 秒"));
    Form3->setCountdown(7);
    // The accessible name follows setCountdown at once, without a repaint.
    QCOMPARE(countdown->text(QAccessible::Name), QString("剩餘時間：7 秒"));
    // The countdown's own words are not read a second time beside it.
    QVERIFY(!findByName(window, QAccessible::StaticText, QString("剩餘時間：")));
    QVERIFY(!findByName(window, QAccessible::StaticText, QString("秒")));
    QVERIFY(findByName(window, QAccessible::StaticText, QString("總共有五個錯")));

    // The two scene pictures are exposed as named graphics; the object names tie each description
    // to the right picture.
    QAccessibleInterface *clickSet = findByName(window, QAccessible::Graphic, QString("點選組圖片"));
    QAccessibleInterface *reference = findByName(window, QAccessible::Graphic, QString("對照組圖片"));
    QVERIFY(clickSet && reference);
    QCOMPARE(clickSet->object()->objectName(), QString("Image1"));
    QCOMPARE(clickSet->text(QAccessible::Description), QString("用滑鼠點錯的地方"));
    QCOMPARE(reference->object()->objectName(), QString("Image2"));
    QCOMPARE(reference->text(QAccessible::Description), QString("只能用看的"));

    // Finding hotspot 0 shows marker 0, which from then on is exposed as the found ring.
    QTest::mouseClick(Form3->hotspot(0), Qt::LeftButton);
    QAccessibleInterface *ring = findByName(window, QAccessible::Graphic, QString("找到的錯"));
    QVERIFY(ring);
    QCOMPARE(ring->object(), Form3->marker(0));
}

void TestAccessibility::menuEntriesHaveNamesAndAccessKeys_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessKey");
    // The title and stage windows share these four entries; the answer entry exists only on the
    // stage window.
    for (const char *window : {"Form1", "Form3"}) {
        QTest::addRow("%s Dorvane", window) << window << "Dorvane(Y)" << "Alt+Y";
        QTest::addRow("%s Pellisar", window) << window << "Pellisar(Z)" << "Alt+Z";
        QTest::addRow("%s About", window) << window << "About" << "Alt+A";
        QTest::addRow("%s Close", window) << window << "Close(E)" << "Alt+E";
    }
    QTest::addRow("Form3 answer") << "Form3" << "解答(R)" << "Alt+R";
}

void TestAccessibility::menuEntriesHaveNamesAndAccessKeys()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, accessKey);
    // Both windows are shown through their common Form base.
    Form *form = window == "Form1" ? static_cast<Form *>(Form1) : static_cast<Form *>(Form3);
    form->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QAccessibleInterface *entry = findByName(accessibleOf(form), QAccessible::MenuItem, name);
    QVERIFY(entry);
    // The access key comes from the letter marked in each entry's text, reported as Alt plus that
    // letter.
    QCOMPARE(entry->text(QAccessible::Accelerator), accessKey);
}

void TestAccessibility::goIsAButtonWhosePressStartsAGame()
{
    Form1->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    QAccessibleInterface *go = findByName(accessibleOf(Form1), QAccessible::Button, QString("Go"));
    QVERIFY(go);
    // The Go text is a label, exposed with the button role.
    QCOMPARE(go->object(), Form1->Label3);
    QVERIFY(go->actionInterface());
    // Press must be its only action.
    QCOMPARE(go->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // Pressing through the accessibility interface must do what a click does: show the stage, hide
    // the title and start the countdown at 80.
    go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(Form3->isVisible());
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form3->countdown(), 80);
}

void TestAccessibility::countdownIsAnnouncedEveryTenSecondsAndInTheLastFive_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("announced");
    // Announced at the start, at each multiple of ten and from five down to zero; 79, 77 and 6 are
    // none of these, so they are held back.
    QTest::newRow("a level starts") << 80 << true;
    QTest::newRow("a second later") << 79 << false;
    QTest::newRow("after a penalty") << 77 << false;
    QTest::newRow("a ten") << 30 << true;
    QTest::newRow("six left") << 6 << false;
    QTest::newRow("five left") << 5 << true;
    QTest::newRow("the last second") << 1 << true;
    QTest::newRow("time out") << 0 << true;
}

void TestAccessibility::countdownIsAnnouncedEveryTenSecondsAndInTheLastFive()
{
    QFETCH(int, seconds);
    QFETCH(bool, announced);
    playTo(1, 0);
    // The name change of Label2 goes out only for the counts in the table above.
    Form3->setCountdown(seconds);
    QAccessibleEvent changed(Form3->Label2, QAccessible::NameChanged);
    QCOMPARE(Accessibility::forwards(&changed), announced);
}

void TestAccessibility::keysOnTheTitleWindowStartAGameAsGoDoes_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("starts");
    // Return, keypad Enter and Space start a game; a letter or Return with Ctrl does not.
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("a letter") << int(Qt::Key_G) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
}

void TestAccessibility::keysOnTheTitleWindowStartAGameAsGoDoes()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, starts);
    Form1->showForm();
    // Waiting for activation makes the key press reach Form1.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->Label3MouseMove(); // hovered: maroon
    QTest::keyClick(Form1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Form3->isVisible(), starts);
    QCOMPARE(Form1->isVisible(), !starts);
    if (starts)
        QCOMPARE(Form3->countdown(), 80);
    // The keys leave the hover colouring alone.
    QCOMPARE(Form1->Label3->fontColor(), maroon);
}

void TestAccessibility::noComponentOfTheStageWindowTakesKeyboardFocus()
{
    playTo(1, 0);
    // The failure message names each offending widget by object and class.
    for (QWidget *w : Form3->findChildren<QWidget *>())
        QVERIFY2(w->focusPolicy() == Qt::NoFocus, qPrintable(w->objectName() + " " + w->metaObject()->className()));
    // With no focusable widget, Tab must leave the window without any focus widget.
    QTest::keyClick(Form3, Qt::Key_Tab);
    QVERIFY(!Form3->focusWidget());
}

// Runs the tests under the game's own Application with its embedded fonts installed.
KIVORA_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
