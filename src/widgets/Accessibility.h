// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QAccessibleEvent;
class QWidget;

// What the game's components tell assistive tools (screen readers,
// accessibility inspectors), and what they keep from them.
//
// Each window declares its own components: their names and descriptions
// with QWidget::setAccessibleName and setAccessibleDescription, and with the
// functions below a role other than their kind's, a component whose words
// another one says already, and when a component's changes are worth
// announcing. Without a name, a text reads as its text.
//
// Kept from assistive tools, as from the eye, whatever a window declares: a
// picture component without a picture (it draws nothing), a hidden one, a
// panel covered by a later-created one of the same place with everything in
// it, the decorative top strips and the keyboard's cross-hair. Such a
// component has no valid accessible object, is no container's child, and no
// notification about it leaves the program.
namespace Accessibility {

// Installs the accessible interfaces and the notification filter. Call once,
// after the application object exists and before any window is built.
void install();

// The role assistive tools give w instead of its kind's (a picture is a
// graphic, a panel a grouping, a text static text). A button's press action
// emits its clicked() signal.
void setRole(QWidget *w, QAccessible::Role role);
// w's words are part of another component's name: it is not exposed.
void setSaidElsewhere(QWidget *w);
// Changes of w's name, text or value are announced only when `when` holds
// for w as it is then.
void setAnnounced(QWidget *w, std::function<bool(const QWidget *)> when);

// Whether assistive tools may know of w at all (see above).
bool isExposed(const QWidget *w);

// Whether a notification goes on to the platform's assistive technology
// bridge: none about a component that is not exposed, and changes of a
// component with an announcement rule only when the rule says so.
bool forwards(QAccessibleEvent *event);

} // namespace Accessibility
