// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QString>

// Finds a described object below iface, depth first, by role and name;
// nullptr where there is none.
inline QAccessibleInterface *findByName(QAccessibleInterface *iface, QAccessible::Role role, const QString &name)
{
    if (!iface)
        return nullptr;
    if (iface->role() == role && iface->text(QAccessible::Name) == name)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i) {
        if (QAccessibleInterface *found = findByName(iface->child(i), role, name))
            return found;
    }
    return nullptr;
}
