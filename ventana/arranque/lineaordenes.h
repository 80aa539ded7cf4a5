// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>
#include <QStringList>

// What the command line asks of TQX. It has two options of its own, as every
// program in Debian does, and takes Qt's (-platform, -style…) as they are,
// for Qt to read.
struct Orden {
    enum class Tipo {
        Abrir,   // the window
        Ayuda,   // --help: the text, on standard output, and end
        Version, // --version: likewise
        Error,   // an option or argument TQX does not take: the text, on standard error
    };
    Tipo tipo = Tipo::Abrir;
    QString texto;
};

// `argumentos` as main receives them, the program's name first.
Orden LeerLineaDeOrdenes(const QStringList &argumentos);
