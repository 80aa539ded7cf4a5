// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "codificarcomando.h"

#include "comun/paginacodigos.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <variant>

namespace {

using Conversion = std::variant<char, Falla>;

QString Citado(const QString &token)
{
    return QStringLiteral("\u00AB%1\u00BB").arg(token);
}

// One wording for each kind of failure, whichever format raised it.
Falla Desbordamiento(const QString &token)
{
    return {TipoFalla::Desbordamiento,
            QStringLiteral("Desbordamiento: %1 es demasiado grande para un byte.").arg(Citado(token))};
}

Falla ArgumentoInvalido(const QString &token, const QString &rango)
{
    return {TipoFalla::ArgumentoInvalido,
            QStringLiteral("Argumento no válido: %1 no es un byte (%2).").arg(Citado(token), rango)};
}

// Qt gives its C locale a comma to group thousands, which the system's C
// locale does not have: there "0,255" is no number, not 255.
QLocale Lectura(const QLocale &locale)
{
    if (locale.language() != QLocale::C)
        return locale;
    QLocale sinMiles = locale;
    sinMiles.setNumberOptions(sinMiles.numberOptions() | QLocale::RejectGroupSeparator);
    return sinMiles;
}

Conversion ConvertirDecimal(const QString &token, const QLocale &locale)
{
    bool correcto = false;
    const double valor = locale.toDouble(token, &correcto);
    // QLocale reports a too large number as an infinity that failed.
    if (!correcto && std::isinf(valor))
        return Desbordamiento(token);
    if (!correcto || !std::isfinite(valor)) {
        if (token.isEmpty())
            return Falla{TipoFalla::NoEsNumero,
                         QStringLiteral("No coinciden los tipos: hay un valor vacío "
                                        "(un espacio al comienzo o dos espacios seguidos).")};
        return Falla{TipoFalla::NoEsNumero,
                     QStringLiteral("No coinciden los tipos: %1 no es un número.").arg(Citado(token))};
    }
    // Halves go to the even neighbour, as the default rounding mode does.
    const double entero = std::nearbyint(valor);
    if (entero < -32768.0 || entero > 32767.0)
        return Desbordamiento(token);
    if (entero < 0.0 || entero > 255.0)
        return ArgumentoInvalido(token, QStringLiteral("0 a 255"));
    return static_cast<char>(static_cast<unsigned char>(entero));
}

std::optional<unsigned> ValorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return std::nullopt;
}

Conversion ConvertirHexadecimal(const QString &token)
{
    // Digits are read up to the first character that is none; tabs and line
    // feeds are skipped. No digit at all is the value 0. The value decides,
    // whatever the count of digits: it only has to be known past FFFF.
    std::uint32_t valor = 0;
    for (const QChar c : token) {
        if (c == u'\t' || c == u'\n')
            continue;
        const std::optional<unsigned> digito = ValorHex(c);
        if (!digito)
            break;
        valor = valor > 0xFFFFu ? valor : valor * 16 + *digito;
    }
    if (valor > 0xFFFFu)
        return Desbordamiento(token);
    if (valor > 0xFFu)
        return ArgumentoInvalido(token, QStringLiteral("00 a FF"));
    return static_cast<char>(static_cast<unsigned char>(valor));
}

ResultadoComando CodificarTexto(const QString &tecleado)
{
    // Some programs paste "á" as "a" and a combining accent; the user sees
    // one character, and the code page has one byte for it.
    const QString texto = tecleado.normalized(QString::NormalizationForm_C);
    // Sending another byte than the one typed would corrupt the command, so a
    // character without a byte stops it instead of becoming "?".
    std::variant<QByteArray, QString> conversion = PaginaCodigos::CodificarExacto(texto);
    if (auto *caracter = std::get_if<QString>(&conversion))
        return Falla{TipoFalla::CaracterInvalido,
                     QStringLiteral("El carácter %1 no se puede enviar: no tiene código en la "
                                    "página de códigos Windows-1252.")
                         .arg(Citado(*caracter))};
    return std::get<QByteArray>(std::move(conversion));
}

template <typename Convertir>
ResultadoComando CodificarTokens(const QString &texto, Convertir convertir)
{
    QByteArray bytes;
    QString token;
    const auto agregar = [&]() -> std::optional<Falla> {
        Conversion conversion = convertir(token);
        token.clear();
        if (auto *fallo = std::get_if<Falla>(&conversion))
            return std::move(*fallo);
        bytes.append(std::get<char>(conversion));
        return std::nullopt;
    };

    // Every space ends a token, empty or not; only a last token that is not
    // empty counts, so one trailing space adds nothing.
    for (const QChar c : texto) {
        if (c != u' ') {
            token.append(c);
            continue;
        }
        if (std::optional<Falla> fallo = agregar())
            return std::move(*fallo);
    }
    if (!token.isEmpty()) {
        if (std::optional<Falla> fallo = agregar())
            return std::move(*fallo);
    }
    return bytes;
}

} // namespace

ResultadoComando CodificarComando(const QString &texto, ModoComando modo, const QLocale &locale)
{
    if (texto.isEmpty())
        return Vacio{};
    switch (modo) {
    case ModoComando::Decimal:
        return CodificarTokens(texto, [lectura = Lectura(locale)](const QString &token) {
            return ConvertirDecimal(token, lectura);
        });
    case ModoComando::Texto:
        return CodificarTexto(texto);
    case ModoComando::Hexadecimal:
        break;
    }
    return CodificarTokens(texto, ConvertirHexadecimal);
}
