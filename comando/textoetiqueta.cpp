// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "textoetiqueta.h"

#include "comun/paginacodigos.h"

// Decodes the bytes with the code page, then rewrites one by one the characters that would not
// draw.
QString TextoEtiqueta(const QByteArray &bytes)
{
    const QString texto = PaginaCodigos::Decodificar(bytes);
    QString visible;
    visible.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Flipping bit 0x40 gives the caret's partner: 0x1B becomes 0x5B, "[", and 0x7F becomes
        // 0x3F, "?".
        if (u < 0x20 || u == 0x7F)
            visible.append(u'^').append(QChar(char16_t(u ^ 0x40)));
        else if (u >= 0x80 && u <= 0x9F)
            visible.append(QChar(QChar::ReplacementCharacter));
        else
            visible.append(c);
    }
    return visible;
}
