// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX built for arm64 on the Raspberry Pi's mini UART, on Linux's
// 8250_bcm2835aux driver, in a Debian arm64 guest on QEMU's Raspberry Pi 3
// B with Debian's own device tree for it. The driver drops what the chip
// lacks (parity, a second stop bit, 5 and 6 data bits) without a word: TQX
// must refuse those before it opens the port, from its driver's row, and
// take 8N1 and 7N1.
//
// QEMU does not model the mini UART's line (hw/char/bcm2835_aux.c): it has
// no divisor latch, so what the driver writes there goes out as a data
// byte while the line is set. Those bytes come before TQX writes anything,
// and are left out; what TQX sends after them must arrive exactly.

#include "invitadoarm.h"
#include "../controladores/pedidos.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

class PruebaRaspi3b : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void losPuertosEnLaLista();
    void lineaUartMini_data();
    void lineaUartMini();

private:
    InvitadoArm m_invitado;
};

void PruebaRaspi3b::initTestCase()
{
    ArrancarOSaltar(m_invitado, InvitadoArm::Placa::Raspi3b);
}

void PruebaRaspi3b::init()
{
    // Closing set the line back: the model's divisor bytes again.
    QVERIFY(VolverALasListas(m_invitado.Tecnico).value(u"configuracion"_s).toBool());
    QVERIFY(Suelto(m_invitado.Tecnico));
    m_invitado.Serie.LeerDisponible();
}

// On a real kernel the mini UART is a ttyS of the 8250 core: TQX tells it
// by the driver of its platform device, and says which UART each is.
void PruebaRaspi3b::losPuertosEnLaLista()
{
    const QJsonArray descripciones
        = m_invitado.Tecnico.Pedir(Orden(u"puertos"_s)).value(u"descripciones"_s).toArray();
    QCOMPARE(descripciones.size(), 9);
    // The guest's own UARTs: the mini UART wired to the pty Serie, the
    // PL011 to the fixture's pty of the channel.
    QCOMPARE(descripciones.at(0).toString(),
             u"/dev/ttyS1 (puerto incorporado, UART mini del Raspberry Pi)"_s);
    QCOMPARE(descripciones.at(1).toString(),
             u"/dev/ttyAMA0 (puerto incorporado, UART PL011, el principal del Raspberry Pi)"_s);
    // The 8250 core's slots with no UART are no port.
    QVERIFY2(!descripciones.at(2).toString().startsWith(u"/dev/"_s),
             qPrintable(descripciones.at(2).toString()));
}

// Port 1, the guest's /dev/ttyS1 (wired to the pty Serie).
void PruebaRaspi3b::lineaUartMini_data()
{
    QTest::addColumn<QStringList>("linea"); // speed, data bits, parity, stop bits, as the lists say
    QTest::addColumn<QString>("mensaje");   // how it is refused before opening, or empty
    QTest::newRow("9600 8N1") << QStringList{"9600", "8", "Ninguno", "1"} << QString();
    QTest::newRow("115200 8N1") << QStringList{"115200", "8", "Ninguno", "1"} << QString();
    QTest::newRow("9600 7N1") << QStringList{"9600", "7", "Ninguno", "1"} << QString();
    QTest::newRow("8E1: sin paridad") << QStringList{"9600", "8", "Par", "1"}
                                      << u"no puede enviar paridad: el UART mini del Raspberry Pi"_s;
    QTest::newRow("7O1: sin paridad")
        << QStringList{"9600", "7", "Impar", "1"} << u"no puede enviar paridad"_s;
    QTest::newRow("8N2: un bit de parada")
        << QStringList{"9600", "8", "Ninguno", "2"} << u"solo envía 1 bit de parada"_s;
    QTest::newRow("7N2: un bit de parada")
        << QStringList{"9600", "7", "Ninguno", "2"} << u"solo envía 1 bit de parada"_s;
    QTest::newRow("6N1: 7 u 8 bits") << QStringList{"9600", "6", "Ninguno", "1"}
                                     << u"no puede enviar 6 bits de datos: el UART mini del Raspberry Pi "
                                        u"solo envía 7 u 8"_s;
    QTest::newRow("5N1: 7 u 8 bits") << QStringList{"9600", "5", "Ninguno", "1"}
                                     << u"no puede enviar 5 bits de datos"_s;
}

void PruebaRaspi3b::lineaUartMini()
{
    QFETCH(QStringList, linea);
    QFETCH(QString, mensaje);
    Canal &tecnico = m_invitado.Tecnico;
    TerminalPrueba &cable = m_invitado.Serie;
    const QJsonObject eleccion = tecnico.Pedir(Elegir(QStringList{u"1"_s} + linea));
    if (!mensaje.isEmpty()) {
        const QString falta = FaltaEnElRechazo(eleccion, mensaje);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        // Never opened, the line was never set: no divisor byte went out.
        QVERIFY(cable.LeerDisponible().isEmpty());
        return;
    }
    QVERIFY2(Mensajes(eleccion).isEmpty(), qPrintable(Mensajes(eleccion).join(u'\n')));
    QVERIFY(eleccion.value(u"abierto"_s).toBool());
    // The model's divisor bytes, written while the port opened.
    const QByteArray divisor = cable.LeerDisponible();
    qInfo("bytes del divisor: %s", divisor.toHex(' ').constData());
    QVERIFY(Mensajes(tecnico.Pedir(Enviar(kComando))).isEmpty());
    QCOMPARE(cable.Leer(kBytes.size(), 10000).toHex(' '), kBytes.toHex(' '));
    const QJsonObject vuelta = VolverALasListas(tecnico);
    QVERIFY2(vuelta.value(u"todos"_s).toArray().isEmpty(),
             qPrintable(vuelta.value(u"todos"_s).toVariant().toStringList().join(u'\n')));
    QVERIFY(vuelta.value(u"configuracion"_s).toBool());
}

QTEST_GUILESS_MAIN(PruebaRaspi3b)
#include "prueba_raspi3b.moc"
