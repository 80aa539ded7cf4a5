// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "caracteresenteros.h"

#include <QTextBoundaryFinder>

namespace {

// What is past the first `largo` units of `texto`, and past the end of the
// character there, cannot be kept: composing never takes more than four
// units to one (ᾢ is ω and three marks). A huge paste is cut so, before the
// work that grows with its length.
QString Principio(const QString &texto, qsizetype largo)
{
    if (texto.size() <= largo)
        return texto;
    QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, texto);
    caracteres.setPosition(largo);
    if (!caracteres.isAtBoundary())
        caracteres.toNextBoundary();
    return texto.left(caracteres.position());
}

} // namespace

CaracteresEnteros::CaracteresEnteros(int maximo, QObject *parent)
    : QValidator(parent)
    , m_maximo(maximo)
{}

QValidator::State CaracteresEnteros::validate(QString &texto, int &posicion) const
{
    // What was typed or pasted ends at the cursor.
    QString antes
        = Principio(texto.left(posicion), 4 * qsizetype(m_maximo)).normalized(QString::NormalizationForm_C);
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
