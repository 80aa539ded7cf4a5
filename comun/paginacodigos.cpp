// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "paginacodigos.h"

#include <QStringDecoder>
#include <QList>
#include <QStringEncoder>

namespace {

constexpr const char *NombrePagina = "windows-1252";

QStringEncoder NuevoCodificador()
{
    return QStringEncoder(NombrePagina, QStringConverter::Flag::Stateless);
}

} // namespace

namespace PaginaCodigos {

std::variant<QByteArray, QString> CodificarExacto(QStringView texto)
{
    QStringEncoder codificador = NuevoCodificador();
    QByteArray bytes = codificador.encode(texto);
    if (!codificador.hasError() && bytes.size() == texto.size())
        return bytes;
    // Only a text that failed is looked at character by character, to name
    // the first one without a byte.
    for (const char32_t punto : texto.toUcs4()) {
        const QString caracter = QString::fromUcs4(&punto, 1);
        QStringEncoder uno = NuevoCodificador();
        const QByteArray byte = uno.encode(caracter);
        if (byte.size() != 1 || uno.hasError())
            return caracter;
    }
    return bytes;
}

QByteArray Codificar(QStringView texto)
{
    QStringEncoder codificador = NuevoCodificador();
    return codificador.encode(texto);
}

QString Decodificar(const QByteArray &bytes)
{
    QStringDecoder decodificador(NombrePagina, QStringConverter::Flag::Stateless);
    return decodificador.decode(bytes);
}

} // namespace PaginaCodigos
