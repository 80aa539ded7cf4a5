// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "paginaprueba.h"

#include "comun/fabricante.h"
#include "comun/paginacodigos.h"

#include <QString>

// Builds the test page as a list of small writes, with texts and line controls in separate
// entries; the order of the list is the order of the page.
QList<QByteArray> PaginaPrueba()
{
    const QByteArray lf("\n");
    const QByteArray cr("\r");
    QList<QByteArray> escrituras;
    const auto repetir = [&](const QByteArray &byte, int veces) {
        for (int i = 0; i < veces; ++i)
            escrituras.append(byte);
    };

    repetir(lf, 5);
    escrituras.append(PaginaCodigos::Codificar(u"TEST DE COMUNICACION"));
    escrituras << cr << lf;
    escrituras.append(PaginaCodigos::Codificar(u"Cía. Zarvel"));
    escrituras << cr << lf << lf;
    escrituras.append(PaginaCodigos::Codificar(QString(DireccionWeb)));
    escrituras << cr << lf;
    // With the line feed just before, eleven in a row end the page.
    repetir(lf, 10);
    return escrituras;
}
