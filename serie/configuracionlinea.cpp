// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "configuracionlinea.h"

#include "errorpuerto.h"
#include "parametrosserie.h"

#include <QStringList>

namespace {

// Turns a settings text into a ConfiguracionLinea, or throws ErrorPuerto at the first field that
// fails. LeerSettings splits the text, then checks speed, parity, data bits and stop bits in that
// order. Rechazar does not return, so code after a failed check can rely on that field being
// valid.
[[noreturn]] void Rechazar(const QString &texto, const QString &motivo)
{
    throw ErrorPuerto(TipoFalla::ConfiguracionInvalida,
                      QStringLiteral("La configuración de la línea «%1» no es válida: %2.")
                          .arg(texto, motivo));
}

} // namespace

QChar LetraParidad(Paridad paridad)
{
    switch (paridad) {
    case Paridad::Par:
        return u'e';
    case Paridad::Impar:
        return u'o';
    case Paridad::Ninguna:
        break;
    }
    return u'n';
}

ConfiguracionLinea LeerSettings(const QString &texto)
{
    // The separator is comma and space: "9600,n,8,1" stays one field and is refused, and a
    // trailing ", " makes a fifth, empty one.
    const QStringList campos = texto.split(QStringLiteral(", "));
    if (campos.size() != 4)
        Rechazar(texto,
                 QStringLiteral("se esperan velocidad, paridad, bits de datos y bits de "
                                "parada separados por «, »"));

    ConfiguracionLinea linea;
    linea.texto = texto;

    if (campos[0].isEmpty() || !ItemsLista(ListaSerie::Velocidad).contains(campos[0]))
        Rechazar(texto, QStringLiteral("falta la velocidad o no es una de la lista"));
    // toInt gives 0 for text that is not a number, so the list's items must be plain integers.
    linea.velocidad = campos[0].toInt();

    if (campos[1] == u"e")
        linea.paridad = Paridad::Par;
    else if (campos[1] == u"o")
        linea.paridad = Paridad::Impar;
    else if (campos[1] == u"n")
        linea.paridad = Paridad::Ninguna;
    else
        Rechazar(texto, QStringLiteral("la paridad debe ser e, o o n"));

    if (campos[2].isEmpty() || !ItemsLista(ListaSerie::BitsDatos).contains(campos[2]))
        Rechazar(texto, QStringLiteral("los bits de datos deben ser de 4 a 8"));
    linea.bitsDatos = campos[2].toInt();

    // Fields are judged separately: "9600, n, 8, 1.5" passes here, and RechazoDeParada refuses
    // that combination.
    if (campos[3] == u"1")
        linea.bitsParada = BitsParada::Uno;
    else if (campos[3] == u"1.5")
        linea.bitsParada = BitsParada::UnoYMedio;
    else if (campos[3] == u"2")
        linea.bitsParada = BitsParada::Dos;
    else
        Rechazar(texto, QStringLiteral("los bits de parada deben ser 1, 1.5 o 2"));

    return linea;
}
