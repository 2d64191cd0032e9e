// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Kivora developers
#include "Fonts.h"

#include "Memory.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {
// Registers an embedded face and returns its family name; empty when the
// file cannot be read.
QString addEmbedded(const QString &file)
{
    // The font database keeps a copy of the file's contents.
    const int id = QFontDatabase::addApplicationFont(file);
    Memory::letGoOfResourcePages(file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.value(0);
}

void standIn(const QString &wanted, const QString &embedded)
{
    if (!embedded.isEmpty() && !QFontDatabase::hasFamily(wanted))
        QFont::insertSubstitution(wanted, embedded);
}
} // namespace

void Fonts::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QString kaiFace = addEmbedded(QStringLiteral(":/fonts/UKaiTW-Kivora.ttf"));
    const QString displayFace = addEmbedded(QStringLiteral(":/fonts/ComicNeue-Bold-Kivora.otf"));
    standIn(kai, kaiFace);
    standIn(display, displayFace);
    // Menus and message boxes keep the desktop's face and take the Chinese
    // characters it lacks from the embedded Kai face, before any face the
    // system would fall back to. The desktop's face is named as it resolves
    // ("Sans Serif" is only an alias): a list of families skips aliases.
    if (!kaiFace.isEmpty()) {
        QFont font = QApplication::font();
        font.setFamilies({QFontInfo(font).family(), kaiFace});
        QApplication::setFont(font);
    }
}
