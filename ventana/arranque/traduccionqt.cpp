// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "traduccionqt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Looks for the Spanish qtbase catalogue in Qt's own translations directory and installs it if it
// loads.
void CargarTextosDeQt(QCoreApplication &aplicacion)
{
    // installTranslator takes no ownership, so the application, as parent, keeps it alive.
    auto *traductor = new QTranslator(&aplicacion);
    if (traductor->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traductor);
    else
        delete traductor;
}
