// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// CodificarComando on any text, in the three formats and in the C and Spanish
// locales. The first byte of the input chooses format and locale; the rest is
// the text, as UTF-8.

#include "comando/codificarcomando.h"

#include <QLocale>
#include <QString>

#include <variant>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Exigir(bool condicion)
{
    if (!condicion)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t tamano)
{
    if (tamano == 0)
        return 0;
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::Spanish, QLocale::Spain)};
    const ModoComando modos[] = {ModoComando::Decimal, ModoComando::Hexadecimal, ModoComando::Texto};
    const ModoComando modo = modos[datos[0] % 3];
    const QLocale &locale = locales[(datos[0] / 3) % 2];
    const QString texto
        = QString::fromUtf8(reinterpret_cast<const char *>(datos + 1), static_cast<qsizetype>(tamano - 1));

    ResultadoComando resultado;
    try {
        resultado = CodificarComando(texto, modo, locale);
    } catch (...) {
        std::abort();
    }

    Exigir(std::holds_alternative<Vacio>(resultado) == texto.isEmpty());
    if (const auto *fallo = std::get_if<Falla>(&resultado))
        Exigir(!fallo->descripcion.isEmpty());
    if (const auto *bytes = std::get_if<QByteArray>(&resultado)) {
        if (modo == ModoComando::Texto) {
            // One byte per character the user sees: composed first.
            Exigir(bytes->size() == texto.normalized(QString::NormalizationForm_C).size());
        } else {
            const qsizetype espacios = texto.count(u' ');
            Exigir(bytes->size() == espacios + 1 - (texto.endsWith(u' ') ? 1 : 0));
        }
    }
    return 0;
}
