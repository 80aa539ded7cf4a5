// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX on Linux's real serial drivers, in a Debian guest under QEMU: the
// 8250 driver on 16550A UARTs, ftdi_sio on an FTDI adapter, cdc_acm on the
// kernel's serial gadget. The window in the guest is driven from here; what
// the line carries is read where a pseudo-terminal cannot show it: QEMU's
// trace of the emulated UART (speed, data bits, parity, stop bits), or the
// gadget's USB traffic, and the bytes at the far end of each cable.
//
// What the emulated devices cannot show, and so is not asked of them:
//   - QEMU's 16550A counts any stop-bit mark as 2; a real 16550 sends 1.5
//     with 5 data bits (hw/char/serial.c, serial_update_parameters);
//   - QEMU's FTDI model has no 5-bit mode and no mark or space parity
//     (hw/usb/dev-serial.c, FTDI_SET_DATA);
//   - neither model paces bytes at the line's speed, so nothing here
//     depends on the line's real timing;
//   - when the far end stops reading, QEMU's FTDI model stalls the whole
//     machine, so a device that stops reading is tested on the 16550A.

#include "invitado.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QStringList Mensajes(const QJsonObject &respuesta)
{
    QStringList mensajes;
    for (const QJsonValue &mensaje : respuesta.value(u"mensajes"_s).toArray())
        mensajes << mensaje.toArray().at(1).toString();
    return mensajes;
}

QJsonObject Elegir(const QStringList &linea)
{
    return {{u"orden"_s, u"elegir"_s}, {u"linea"_s, QJsonArray::fromStringList(linea)}};
}

QJsonObject Enviar(const QString &comando, int veces = 1)
{
    return {{u"orden"_s, u"enviar"_s}, {u"formato"_s, u"hex"_s}, {u"comando"_s, comando}, {u"veces"_s, veces}};
}

QJsonObject Orden(const QString &orden)
{
    return {{u"orden"_s, orden}};
}

// What the technician sends on every line that opens: ESC @, a letter with
// the high bit set, NUL and a newline, which no byte of the way may change.
const QString kComando = u"1B 40 F1 00 0A"_s;
const QByteArray kBytes("\x1b\x40\xf1\x00\x0a", 5);

} // namespace

class PruebaControladores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void linea16550_data();
    void linea16550();
    void lineaFtdi_data();
    void lineaFtdi();

private:
    void Columnas();
    // A row of a family's table: the line picked on `puerto` either opens,
    // and the emulated UART gets `uart` while `kBytes` arrive exactly at
    // `llegada` (the UART's speed within `tolerancia`); or is refused with `mensaje`, before the device is touched
    // when `antesDeAbrir`.
    void ProbarLinea(const QString &puerto, const std::function<std::optional<LineaEmulada>()> &leerUart,
                     const std::function<QByteArray()> &llegada, double tolerancia);

    Invitado m_invitado;
};

void PruebaControladores::initTestCase()
{
    QString porque;
    switch (m_invitado.Arrancar(QStringLiteral(TQX_CONSTRUIR_INVITADO), QStringLiteral(TQX_CARPETA_INVITADO),
                                QStringLiteral(TQX_AGENTE), &porque)) {
    case Invitado::Resultado::Arrancado:
        break;
    case Invitado::Resultado::SinQemu:
        QSKIP(qPrintable(u"QEMU no arranca en esta máquina: "_s + porque));
    case Invitado::Resultado::Fallo:
        QFAIL(qPrintable(porque));
    }
}

void PruebaControladores::Columnas()
{
    QTest::addColumn<QStringList>("linea"); // speed, data bits, parity, stop bits, as the lists say
    QTest::addColumn<QString>("uart");      // the emulated UART's line: "9600 8N1"
    QTest::addColumn<QString>("mensaje");   // or how it is refused
    QTest::addColumn<bool>("antesDeAbrir");
}

void PruebaControladores::ProbarLinea(const QString &puerto,
                                      const std::function<std::optional<LineaEmulada>()> &leerUart,
                                      const std::function<QByteArray()> &llegada, double tolerancia)
{
    QFETCH(QStringList, linea);
    QFETCH(QString, uart);
    QFETCH(QString, mensaje);
    QFETCH(bool, antesDeAbrir);

    Canal &tecnico = m_invitado.Tecnico;
    m_invitado.Eventos->Marcar();
    const QJsonObject eleccion = tecnico.Pedir(Elegir(QStringList{puerto} + linea));
    if (!mensaje.isEmpty()) {
        const QStringList mensajes = Mensajes(eleccion);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(mensaje), qPrintable(mensajes[0]));
        QVERIFY(eleccion.value(u"configuracion"_s).toBool());
        QVERIFY(!eleccion.value(u"abierto"_s).toBool());
        if (antesDeAbrir)
            QVERIFY2(m_invitado.Eventos->Eventos().isEmpty(), qPrintable(m_invitado.Eventos->Eventos().join(u'\n')));
        return;
    }
    QVERIFY2(Mensajes(eleccion).isEmpty(), qPrintable(Mensajes(eleccion).join(u'\n')));
    QVERIFY(eleccion.value(u"abierto"_s).toBool());

    QVERIFY(Mensajes(tecnico.Pedir(Enviar(kComando))).isEmpty());
    QCOMPARE(llegada().toHex(' '), kBytes.toHex(' '));
    const std::optional<LineaEmulada> emulada = leerUart();
    QVERIFY(emulada);
    const QStringList esperada = uart.split(u' ');
    const int velocidad = esperada[0].toInt();
    QVERIFY2(std::abs(emulada->velocidad - velocidad) <= velocidad * tolerancia,
             qPrintable(u"%1 baudios"_s.arg(emulada->velocidad)));
    QCOMPARE(emulada->Trama(), esperada[1]);

    const QJsonObject vuelta = tecnico.Pedir(Orden(u"configuracion"_s));
    QVERIFY(Mensajes(vuelta).isEmpty());
    QVERIFY(vuelta.value(u"configuracion"_s).toBool());
}

// Port 1, /dev/ttyS0, on the 8250 driver. Every speed of the list, every
// data-bit count, parity and stop-bit count at least once, and 5 data bits
// with each stop-bit count.
void PruebaControladores::linea16550_data()
{
    Columnas();
    const QString mensaje;
    QTest::newRow("1200 8N1") << QStringList{"1200", "8", "Ninguno", "1"} << u"1200 8N1"_s << mensaje << false;
    QTest::newRow("2400 7E1") << QStringList{"2400", "7", "Par", "1"} << u"2400 7E1"_s << mensaje << false;
    QTest::newRow("4800 7O2") << QStringList{"4800", "7", "Impar", "2"} << u"4800 7O2"_s << mensaje << false;
    QTest::newRow("7200 6E1") << QStringList{"7200", "6", "Par", "1"} << u"7200 6E1"_s << mensaje << false;
    QTest::newRow("9600 6N2") << QStringList{"9600", "6", "Ninguno", "2"} << u"9600 6N2"_s << mensaje << false;
    QTest::newRow("14400 5N1") << QStringList{"14400", "5", "Ninguno", "1"} << u"14400 5N1"_s << mensaje << false;
    // The model counts the mark as 2 stop bits; the UART sends 1.5.
    QTest::newRow("19200 5O1.5, que el modelo cuenta 2")
        << QStringList{"19200", "5", "Impar", "1.5"} << u"19200 5O2"_s << mensaje << false;
    QTest::newRow("38400 5E2: el 8250 enviaría 1.5")
        << QStringList{"38400", "5", "Par", "2"} << QString()
        << u"no puede enviar 2 bits de parada con 5 bits de datos"_s << true;
    QTest::newRow("57600 8E2") << QStringList{"57600", "8", "Par", "2"} << u"57600 8E2"_s << mensaje << false;
    QTest::newRow("115200 8O1") << QStringList{"115200", "8", "Impar", "1"} << u"115200 8O1"_s << mensaje
                                << false;
    QTest::newRow("128000: más que el UART") << QStringList{"128000", "8", "Ninguno", "1"} << QString()
                                            << u"no aceptó la configuración"_s << false;
    QTest::newRow("4 bits de datos: Linux no los maneja")
        << QStringList{"9600", "4", "Ninguno", "1"} << QString() << u"no admite 4 bits de datos"_s << true;
    QTest::newRow("8N1.5: solo con 5 bits de datos")
        << QStringList{"9600", "8", "Ninguno", "1.5"} << QString() << u"no admite 1.5 bits de parada"_s << true;
}

void PruebaControladores::linea16550()
{
    ProbarLinea(u"1"_s, [this] { return m_invitado.Eventos->Linea16550(); },
                [this] { return m_invitado.Serie0.Leer(kBytes.size(), 10000); }, 0);
}

// Port 3, /dev/ttyUSB0, on ftdi_sio. The chip divides 48 MHz by a whole
// number and eighths: its speed is the nearest it can make, a little off
// the asked one (128000 is 128342), well inside what a receiver takes.
void PruebaControladores::lineaFtdi_data()
{
    Columnas();
    const QString mensaje;
    QTest::newRow("1200 8N1") << QStringList{"1200", "8", "Ninguno", "1"} << u"1200 8N1"_s << mensaje << false;
    QTest::newRow("2400 7E1") << QStringList{"2400", "7", "Par", "1"} << u"2400 7E1"_s << mensaje << false;
    QTest::newRow("4800 7O2") << QStringList{"4800", "7", "Impar", "2"} << u"4800 7O2"_s << mensaje << false;
    QTest::newRow("7200 8E2") << QStringList{"7200", "8", "Par", "2"} << u"7200 8E2"_s << mensaje << false;
    QTest::newRow("9600 8O1") << QStringList{"9600", "8", "Impar", "1"} << u"9600 8O1"_s << mensaje << false;
    QTest::newRow("14400 7N2") << QStringList{"14400", "7", "Ninguno", "2"} << u"14400 7N2"_s << mensaje
                               << false;
    QTest::newRow("19200 8E1") << QStringList{"19200", "8", "Par", "1"} << u"19200 8E1"_s << mensaje << false;
    QTest::newRow("38400 7O1") << QStringList{"38400", "7", "Impar", "1"} << u"38400 7O1"_s << mensaje << false;
    QTest::newRow("57600 8N2") << QStringList{"57600", "8", "Ninguno", "2"} << u"57600 8N2"_s << mensaje
                               << false;
    QTest::newRow("115200 8E1") << QStringList{"115200", "8", "Par", "1"} << u"115200 8E1"_s << mensaje
                                << false;
    QTest::newRow("128000 8N1") << QStringList{"128000", "8", "Ninguno", "1"} << u"128000 8N1"_s << mensaje
                                << false;
    // ftdi_sio keeps CS5 in termios, but the chip sends 8 data bits.
    for (const QString &parada : {u"1"_s, u"1.5"_s, u"2"_s})
        QTest::addRow("5 bits y %s de parada: el chip enviaría 8", qPrintable(parada))
            << QStringList{"9600", "5", "Ninguno", parada} << QString()
            << u"no puede enviar 5 bits de datos"_s << true;
    QTest::newRow("6 bits: el controlador vuelve a 8")
        << QStringList{"9600", "6", "Ninguno", "1"} << QString() << u"solo admite 7 u 8 bits de datos"_s
        << false;
    QTest::newRow("4 bits de datos: Linux no los maneja")
        << QStringList{"9600", "4", "Ninguno", "1"} << QString() << u"no admite 4 bits de datos"_s << true;
    QTest::newRow("8N1.5: solo con 5 bits de datos")
        << QStringList{"9600", "8", "Ninguno", "1.5"} << QString() << u"no admite 1.5 bits de parada"_s << true;
}

void PruebaControladores::lineaFtdi()
{
    ProbarLinea(u"3"_s, [this] { return m_invitado.Eventos->LineaFtdi(); },
                [this] { return m_invitado.Ftdi.Leer(kBytes.size(), 10000); }, 0.01);
}

QTEST_GUILESS_MAIN(PruebaControladores)
#include "prueba_controladores.moc"
