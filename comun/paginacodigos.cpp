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

std::optional<QString> PrimerCaracterNoRepresentable(QStringView texto)
{
    QStringEncoder codificador = NuevoCodificador();
    for (const char32_t punto : texto.toUcs4()) {
        const QString caracter = QString::fromUcs4(&punto, 1);
        codificador.resetState();
        const QByteArray bytes = codificador.encode(caracter);
        if (codificador.hasError() || bytes.size() != 1)
            return caracter;
    }
    return std::nullopt;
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
