// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "pedidos.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Whether the device's end of the cable takes in all that the device sent:
// waited on for as long as it keeps taking some, since a loaded host slows
// the emulated adapter but a stalled one takes nothing for half a minute.
bool Callado(const std::function<qsizetype()> &pendiente)
{
    for (qsizetype antes = pendiente(); antes > 0; antes = pendiente()) {
        if (!QTest::qWaitFor([&] { return pendiente() < antes; }, 30000))
            return false;
    }
    return true;
}

} // namespace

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

QJsonObject ProgramaConSusTeclas(const QString &ruta)
{
    const QStringList pasos{
        u"Down"_s,                         // Puerto: 1
        u"Tab Down Down Down Down Down"_s, // Velocidad: 9600
        u"Tab Down Down Down Down"_s,      // Bits de datos: 7
        u"Tab Down"_s,                     // Paridad: Par
        u"Tab Down Down Down"_s,           // Bits de parada: 2
        u"Tab space"_s,                    // Aceptar
        u"escribir 27 64 10"_s,
        u"Tab space"_s,         // Aceptar
        u"Tab Tab Tab space"_s, // past Cancelar and Decimal: Enviar
    };
    return {{u"orden"_s, u"programa"_s}, {u"ruta"_s, ruta}, {u"pasos"_s, QJsonArray::fromStringList(pasos)}};
}

void ProbarEquipoQueHabla(Canal &tecnico, const QString &puerto, const Cable &cable)
{
    const QJsonObject eleccion = tecnico.Pedir(Elegir({puerto, u"9600"_s, u"8"_s, u"Ninguno"_s, u"1"_s}));
    QVERIFY2(eleccion.value(u"abierto"_s).toBool(), qPrintable(Mensajes(eleccion).join(u'\n')));
    const QByteArray pesos = QByteArray("ST,GS,+  1.250kg\r\n").repeated(230);
    cable.hablar(pesos);
    const QJsonObject envio = tecnico.Pedir(Enviar(kComando, 20));
    QVERIFY2(Mensajes(envio).isEmpty(), qPrintable(Mensajes(envio).join(u'\n')));
    cable.hablar(pesos);
    QCOMPARE(cable.llegada(kBytes.size() * 20).toHex(' '), kBytes.repeated(20).toHex(' '));
    // Once the emulated UART or adapter has taken the last frame, the window
    // has nothing to do.
    QVERIFY2(Callado(cable.pendiente), qPrintable(u"quedan %1 bytes en el cable"_s.arg(cable.pendiente())));
    const QJsonObject quieto = tecnico.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 2000}});
    QStringList mensajes = Mensajes(quieto);
    const int procesador = ProcesadorEnReposo(tecnico, quieto, mensajes);
    QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join(u'\n')));
    QVERIFY(quieto.value(u"abierto"_s).toBool());
    qInfo("procesador en 2 s con el equipo quieto: %d ms", procesador);
    QVERIFY2(procesador < 200, qPrintable(u"%1 ms de procesador"_s.arg(procesador)));
    QVERIFY(VolverALasListas(tecnico).value(u"configuracion"_s).toBool());
}

QString FaltaEnElRechazo(const QJsonObject &eleccion, const QString &mensaje)
{
    const QStringList mensajes = Mensajes(eleccion);
    if (mensajes.size() != 1 || !mensajes[0].contains(mensaje))
        return u"se esperaba un mensaje con «%1», y llegaron: %2"_s.arg(mensaje, mensajes.join(u" | "_s));
    if (eleccion.value(u"abierto"_s).toBool() || !eleccion.value(u"configuracion"_s).toBool())
        return u"el puerto quedó abierto, o la ventana dejó las listas"_s;
    return {};
}
