// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "caracteresenteros.h"

#include <QTextBoundaryFinder>

CaracteresEnteros::CaracteresEnteros(int maximo, QObject *parent)
    : QValidator(parent)
    , m_maximo(maximo)
{}

QValidator::State CaracteresEnteros::validate(QString &texto, int &posicion) const
{
    // What was typed or pasted ends at the cursor.
    QString antes = texto.left(posicion).normalized(QString::NormalizationForm_C);
    const QString despues = texto.mid(posicion).normalized(QString::NormalizationForm_C);
    while (antes.size() + despues.size() > m_maximo) {
        QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, antes);
        caracteres.toEnd();
        const qsizetype anterior = caracteres.toPreviousBoundary();
        if (anterior < 0)
            return Invalid;
        antes.truncate(anterior);
    }
    texto = antes + despues;
    posicion = int(antes.size());
    return Acceptable;
}
