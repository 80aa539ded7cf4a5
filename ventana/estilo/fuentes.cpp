// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "fuentes.h"

#include <QStringList>

// TQX's places and sizes are those of a window drawn for "MS Sans Serif" at
// 8 points: 13 pixels high at 96 dpi, and narrow, so that "Bits de parada"
// fits a list of 1335 twips (89 pixels, some 60 for the text beside the
// arrow) with room to spare. Of the fonts Debian has, measured with
// QFontMetrics at 8.25 points, the sans fonts of Arial's width (Liberation
// Sans, Arimo, Nimbus Sans, FreeSans) take 70 to 71 pixels for it, DejaVu
// Sans 80 and DejaVu Sans Condensed 72; only the narrow ones fit, Liberation
// Sans Narrow (fonts-liberation) with 58 and Nimbus Sans Narrow with 58, as
// MS Sans Serif did. Liberation Sans Narrow is 12 pixels high, Nimbus Sans
// Narrow 16, which is too tall for the 315-twip lists: so Liberation Sans
// Narrow, and the package depends on it. Where it is missing anyway, a
// narrow face is asked for before any other.
QFont FuenteSans(qreal puntos, bool negrita)
{
    QFont fuente;
    fuente.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans Narrow"),
                        QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial Narrow"),
                        QStringLiteral("DejaVu Sans Condensed")});
    fuente.setStyleHint(QFont::SansSerif);
    fuente.setStretch(QFont::Condensed);
    fuente.setPointSizeF(puntos);
    fuente.setBold(negrita);
    return fuente;
}

QFont FuenteEstandar()
{
    return FuenteSans(8.25);
}
