// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "pedidos.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList Mensajes(const QJsonObject &respuesta)
{
    if (respuesta.isEmpty())
        return {u"(el invitado no respondió)"_s};
    QStringList mensajes;
    if (respuesta.contains(u"error"_s))
        mensajes << u"(en el invitado: %1)"_s.arg(respuesta.value(u"error"_s).toString());
    for (const QJsonValue &mensaje : respuesta.value(u"mensajes"_s).toArray())
        mensajes << mensaje.toArray().at(1).toString();
    return mensajes;
}

QJsonObject Elegir(const QStringList &linea)
{
    return {{u"orden"_s, u"elegir"_s}, {u"linea"_s, QJsonArray::fromStringList(linea)}};
}

QJsonObject Enviar(const QString &comando, int veces)
{
    return {{u"orden"_s, u"enviar"_s}, {u"formato"_s, u"hex"_s}, {u"comando"_s, comando}, {u"veces"_s, veces}};
}

QJsonObject Orden(const QString &orden)
{
    return {{u"orden"_s, orden}};
}

// On a busy host the emulated guest's slow tail (the last bytes the device
// sent, a timer) can take a tenth of a processor once, but a loop that spins
// takes most of every try.
int ProcesadorEnReposo(Canal &canal, const QJsonObject &primera, QStringList &mensajes)
{
    int menor = primera.value(u"procesadorMs"_s).toInt();
    for (int vez = 1; vez < 5 && menor >= 200; ++vez) {
        const QJsonObject otra = canal.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 2000}});
        mensajes << Mensajes(otra);
        menor = std::min(menor, otra.value(u"procesadorMs"_s).toInt());
    }
    return menor;
}

// A loaded host slows the emulated adapter, but a stalled one takes nothing
// for half a minute.
bool Callado(const std::function<qsizetype()> &pendiente)
{
    for (qsizetype antes = pendiente(); antes > 0; antes = pendiente()) {
        if (!QTest::qWaitFor([&] { return pendiente() < antes; }, 30000))
            return false;
    }
    return true;
}

// Back to the lists, once what was sent has arrived: on a busy host the
// driver's or the device's tail, and letting go of the device, can outlast
// the window's first moment; the lists show once they are done.
QJsonObject VolverALasListas(Canal &canal)
{
    QJsonObject estado = canal.Pedir(Orden(u"configuracion"_s));
    QStringList mensajes = Mensajes(estado);
    QDeadlineTimer plazo(120000);
    while (!estado.value(u"configuracion"_s).toBool() && !plazo.hasExpired()) {
        // Open, and neither sending the rest nor letting go: the menu did
        // not get the keys, as happens to an emulated guest's offscreen
        // window on a loaded host. The technician presses them again.
        if (estado.value(u"abierto"_s).toBool() && !estado.value(u"vaciando"_s).toBool()
            && !estado.value(u"soltando"_s).toBool()) {
            qInfo("«Configuración» otra vez: la ventana seguía con el puerto abierto");
            estado = canal.Pedir(Orden(u"configuracion"_s));
        } else {
            estado = canal.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 200}});
        }
        mensajes << Mensajes(estado);
    }
    estado.insert(u"todos"_s, QJsonArray::fromStringList(mensajes));
    return estado;
}

bool Suelto(Canal &canal, int ms)
{
    return QTest::qWaitFor(
        [&canal] {
            return !canal.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 100}}).value(u"soltando"_s).toBool();
        },
        ms);
}
