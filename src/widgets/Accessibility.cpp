// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Accessibility.h"

#include "BevelPanel.h"
#include "LevelTable.h"
#include "Picture.h"
#include "TextLabel.h"
#include "TopStrip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>

namespace {

enum class Kind {
    Plain,     // Qt's own description
    Hidden,    // said by another component already
    Button,    // a text label that acts when clicked
    Countdown, // the countdown digits, read with their words
    Graphic,   // a picture with a name
    Group,     // a level panel with a name
};

struct Description {
    Kind kind = Kind::Plain;
    QString name;
    QString description;
};

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The descriptions, by the window's and the component's objectName.
Description describe(const QWidget *w)
{
    const QString window = w->window()->objectName();
    const QString name = w->objectName();
    if (window == QLatin1String("Form1")) {
        if (name == QLatin1String("Label3"))
            return {Kind::Button, QStringLiteral("Go"), QStringLiteral("開始遊戲")};
        if (name == QLatin1String("Image1"))
            return {Kind::Graphic, QStringLiteral("Kivora－Velune"), {}};
    } else if (window == QLatin1String("Form2")) {
        if (name == QLatin1String("Image1"))
            return {Kind::Graphic, QStringLiteral("Kivora"), {}};
    } else if (window == QLatin1String("Form3")) {
        if (name == QLatin1String("Label2"))
            return {Kind::Countdown, {}, {}};
        if (name == QLatin1String("Label1") || name == QLatin1String("Label3"))
            return {Kind::Hidden, {}, {}};
        for (const LevelTable::Level &level : LevelTable::levels) {
            if (name == qs(level.clickPanel))
                return {Kind::Group, QStringLiteral("點選組"), {}};
            if (name == qs(level.referencePanel))
                return {Kind::Group, QStringLiteral("對照組"), {}};
            if (name == qs(level.clickPicture))
                return {Kind::Graphic, QStringLiteral("點選組圖片"), QStringLiteral("用滑鼠點錯的地方")};
            if (name == qs(level.referencePicture))
                return {Kind::Graphic, QStringLiteral("對照組圖片"), QStringLiteral("只能用看的")};
        }
        for (const LevelTable::Difference &difference : LevelTable::differences) {
            if (name == qs(difference.marker))
                return {Kind::Graphic, QStringLiteral("找到的錯"), {}};
        }
    }
    return {};
}

// A level panel lies under a later-created one of the same place: the panels
// are opaque, so nothing of it can be seen.
bool isCovered(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent || !qobject_cast<const BevelPanel *>(w))
        return false;
    const QObjectList &siblings = parent->children();
    for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(w)) + 1; i < siblings.size(); ++i) {
        const auto *panel = qobject_cast<const BevelPanel *>(siblings[i]);
        // isHidden, not isVisible: while a window is being shown its panels
        // become visible one by one, and a panel still counts as covered then.
        if (panel && !panel->isHidden() && panel->geometry().contains(w->geometry()))
            return true;
    }
    return false;
}

bool isComponentExposed(const QWidget *w)
{
    if (const auto *picture = qobject_cast<const Picture *>(w)) {
        // A picture component without a picture draws nothing (a hotspot),
        // and a hidden one shows nothing (a ring not yet found).
        if (picture->picture().isEmpty() || picture->isHidden())
            return false;
    }
    if (qobject_cast<const TopStrip *>(w))
        return false;
    if (describe(w).kind == Kind::Hidden)
        return false;
    return !isCovered(w);
}

// The game's components as assistive tools see them. Everything is worked
// out when asked, since an interface can be made before its component has
// its name or picture. A component that is not exposed answers like one that
// is gone. A container lists only its exposed, unhidden children, in
// stacking order.
class GameAccessible : public QAccessibleWidget
{
public:
    explicit GameAccessible(QWidget *w)
        : QAccessibleWidget(w)
    {
    }

    bool isValid() const override
    {
        return QAccessibleWidget::isValid() && Accessibility::isExposed(widget());
    }

    QAccessible::Role role() const override
    {
        const QWidget *w = widget();
        if (qobject_cast<const Picture *>(w))
            return QAccessible::Graphic;
        if (qobject_cast<const BevelPanel *>(w))
            return QAccessible::Grouping;
        if (qobject_cast<const TextLabel *>(w))
            return describe(w).kind == Kind::Button ? QAccessible::Button : QAccessible::StaticText;
        if (qobject_cast<const TopStrip *>(w))
            return QAccessible::Separator;
        return QAccessible::Client;
    }

    QAccessible::State state() const override
    {
        if (!isValid()) {
            QAccessible::State s;
            s.invisible = true;
            return s;
        }
        return QAccessibleWidget::state();
    }

    QRect rect() const override { return isValid() ? QAccessibleWidget::rect() : QRect(); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const QWidget *w = widget();
        const Description d = describe(w);
        if (t == QAccessible::Name) {
            if (!w->accessibleName().isEmpty())
                return w->accessibleName();
            if (d.kind == Kind::Countdown)
                return Accessibility::countdownText(static_cast<const TextLabel *>(w)->text());
            if (!d.name.isEmpty())
                return d.name;
            if (const auto *label = qobject_cast<const TextLabel *>(w))
                return label->text();
        }
        if (t == QAccessible::Description && w->accessibleDescription().isEmpty() && !d.description.isEmpty())
            return d.description;
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(exposedChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = exposedChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(exposedChildren().indexOf(static_cast<QWidget *>(child->object())));
    }

    // The topmost exposed child under a point in screen coordinates: what
    // the eye sees there. A hotspot is never the answer.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<QWidget *> children = exposedChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(*it);
            if (iface && iface->rect().contains(x, y))
                return iface;
        }
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (isValid() && describe(widget()).kind == Kind::Button)
            return {pressAction()};
        return {};
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && actionNames().contains(actionName))
            QMetaObject::invokeMethod(widget(), "clicked");
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QList<QWidget *> exposedChildren() const
    {
        QList<QWidget *> result;
        if (!isValid())
            return result;
        for (QObject *o : widget()->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && !w->isHidden() && isComponentExposed(w))
                result << w;
        }
        return result;
    }
};

bool isClientArea(const QWidget *w)
{
    return w->objectName() == QLatin1String("clientArea") && w->parentWidget()
           && w->parentWidget()->isWindow();
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (className == QLatin1String("Picture") || className == QLatin1String("BevelPanel")
        || className == QLatin1String("TextLabel") || className == QLatin1String("TopStrip")
        || (className == QLatin1String("QWidget") && isClientArea(w)))
        return new GameAccessible(w);
    return nullptr;
}

void filteredUpdate(QAccessibleEvent *event)
{
    if (!Accessibility::forwards(event))
        return;
    // Hand the event on to the platform bridge: with no handler installed,
    // updateAccessibility delivers there.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&filteredUpdate);
}

bool isCountdown(const QObject *o)
{
    return o && o->isWidgetType() && qobject_cast<const TextLabel *>(o)
           && describe(static_cast<const QWidget *>(o)).kind == Kind::Countdown;
}

} // namespace

namespace Accessibility {

void install()
{
    QAccessible::installFactory(&factory);
    QAccessible::installUpdateHandler(&filteredUpdate);
}

bool isExposed(const QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (!isComponentExposed(w))
            return false;
    }
    return true;
}

bool announcesCountdown(int seconds)
{
    return seconds % 10 == 0 || seconds <= 5;
}

bool forwards(QAccessibleEvent *event)
{
    QObject *o = event->object();
    if (o && o->isWidgetType() && !isExposed(static_cast<QWidget *>(o)))
        return false;
    if (isCountdown(o)) {
        switch (event->type()) {
        case QAccessible::NameChanged:
        case QAccessible::TextUpdated:
        case QAccessible::ValueChanged:
            return announcesCountdown(static_cast<TextLabel *>(o)->text().toInt());
        default:
            break;
        }
    }
    return true;
}

QString countdownText(const QString &digits)
{
    return QStringLiteral("剩餘時間：%1 秒").arg(digits);
}

} // namespace Accessibility
