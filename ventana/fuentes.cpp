// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "fuentes.h"

#include <QStringList>

// Builds fonts from an ordered list of families: Qt takes the first one installed, and the
// sans-serif hint steers its choice when none of them is.
QFont FuenteSans(qreal puntos, bool negrita)
{
    QFont fuente;
    fuente.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                        QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setPointSizeF(puntos);
    fuente.setBold(negrita);
    return fuente;
}

QFont FuenteEstandar()
{
    return FuenteSans(8.25);
}
