// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Accessibility.h"

#include "BevelPanel.h"
#include "CrossHair.h"
#include "Form.h"
#include "Picture.h"
#include "TextLabel.h"
#include "TopStrip.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QMetaObject>

namespace {

const char roleProperty[] = "kivoraAccessibleRole";
const char saidElsewhereProperty[] = "kivoraSaidElsewhere";

QHash<const QObject *, std::function<bool(const QWidget *)>> &announcementRules()
{
    static QHash<const QObject *, std::function<bool(const QWidget *)>> rules;
    return rules;
}

// A panel lies under a later-created one of the same place: the panels are
// opaque, so nothing of it can be seen.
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
    if (qobject_cast<const TopStrip *>(w) || qobject_cast<const CrossHair *>(w))
        return false;
    if (w->property(saidElsewhereProperty).toBool())
        return false;
    return !isCovered(w);
}

// The game's windows and components as assistive tools see them. Everything
// is worked out when asked, since an interface can be made before its
// component has its name or picture. A component that is not exposed
// answers like one that is gone. A container lists only its exposed, unhidden
// children, in stacking order.
class GameAccessible : public QAccessibleWidget
{
public:
    explicit GameAccessible(QWidget *w)
        : QAccessibleWidget(w, w->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }

    bool isValid() const override
    {
        return QAccessibleWidget::isValid() && Accessibility::isExposed(widget());
    }

    QAccessible::Role role() const override
    {
        const QWidget *w = widget();
        if (const QVariant declared = w->property(roleProperty); declared.isValid())
            return QAccessible::Role(declared.toInt());
        if (w->isWindow())
            return QAccessible::Window;
        if (qobject_cast<const Picture *>(w))
            return QAccessible::Graphic;
        if (qobject_cast<const BevelPanel *>(w))
            return QAccessible::Grouping;
        if (qobject_cast<const TextLabel *>(w))
            return QAccessible::StaticText;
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
        if (t == QAccessible::Name && w->accessibleName().isEmpty()) {
            if (const auto *label = qobject_cast<const TextLabel *>(w))
                return label->text();
        }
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
        if (isValid() && role() == QAccessible::Button)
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
    return w->parentWidget() && w->parentWidget()->isWindow()
           && qobject_cast<const Form *>(w->parentWidget()) && static_cast<const Form *>(w->parentWidget())->clientArea() == w;
}

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *w = static_cast<QWidget *>(object);
    if (className == QLatin1String("Form") || className == QLatin1String("Picture")
        || className == QLatin1String("BevelPanel") || className == QLatin1String("TextLabel")
        || className == QLatin1String("TopStrip") || className == QLatin1String("CrossHair")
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

} // namespace

namespace Accessibility {

void install()
{
    QAccessible::installFactory(&factory);
    QAccessible::installUpdateHandler(&filteredUpdate);
}

void setRole(QWidget *w, QAccessible::Role role)
{
    w->setProperty(roleProperty, int(role));
}

void setSaidElsewhere(QWidget *w)
{
    w->setProperty(saidElsewhereProperty, true);
}

void setAnnounced(QWidget *w, std::function<bool(const QWidget *)> when)
{
    auto &rules = announcementRules();
    if (!rules.contains(w))
        QObject::connect(w, &QObject::destroyed, [](QObject *gone) { announcementRules().remove(gone); });
    rules.insert(w, std::move(when));
}

bool isExposed(const QWidget *w)
{
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (!isComponentExposed(w))
            return false;
    }
    return true;
}

bool forwards(QAccessibleEvent *event)
{
    QObject *o = event->object();
    if (!o || !o->isWidgetType())
        return true;
    const auto *w = static_cast<QWidget *>(o);
    if (!isExposed(w))
        return false;
    switch (event->type()) {
    case QAccessible::NameChanged:
    case QAccessible::TextUpdated:
    case QAccessible::ValueChanged:
        if (const auto rule = announcementRules().constFind(o); rule != announcementRules().cend())
            return (*rule)(w);
        break;
    default:
        break;
    }
    return true;
}

} // namespace Accessibility
