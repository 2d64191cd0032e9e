// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {
void standIn(const QString &wanted, const QString &embeddedFile)
{
    const int id = QFontDatabase::addApplicationFont(embeddedFile);
    if (id < 0)
        return;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty() && !QFontDatabase::hasFamily(wanted))
        QFont::insertSubstitutions(wanted, families);
}
} // namespace

void Fonts::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    standIn(kai, QStringLiteral(":/fonts/UKaiTW-Kivora.ttf"));
    standIn(display, QStringLiteral(":/fonts/ComicNeue-Bold-Kivora.otf"));
}
