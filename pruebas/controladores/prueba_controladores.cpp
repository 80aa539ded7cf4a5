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
#include "pedidos.h"
#include "comando/paginaprueba.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A row of a family's table whose line opens and reaches the UART as `uart`,
// which names it.
void Llega(const QStringList &linea, const QString &uart)
{
    QTest::newRow(qPrintable(uart)) << linea << uart << QString() << false;
}

// A row whose line is refused with `mensaje`.
void Rechaza(const char *fila, const QStringList &linea, const QString &mensaje, bool antesDeAbrir)
{
    QTest::newRow(fila) << linea << QString() << mensaje << antesDeAbrir;
}

} // namespace

// How a family's table reads its port.
struct Familia {
    QString puerto; // the number picked
    std::function<void()> marcar;
    std::function<bool()> tocado; // since marcar()
    std::function<std::optional<LineaEmulada>()> linea;
    std::function<QByteArray(qsizetype cantidad)> llegada;
    double tolerancia; // of the speed, as a fraction
};

class PruebaControladores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void linea16550_data();
    void linea16550();
    void lineaFtdi_data();
    void lineaFtdi();
    void lineaAcm_data();
    void lineaAcm();
    void lineaCh341_data();
    void lineaCh341();
    void lineaCp2102_data();
    void lineaCp2102();
    void lineaCp2101_data();
    void lineaCp2101();
    void lineaCp2102n_data();
    void lineaCp2102n();
    void lineaPl2303ta_data();
    void lineaPl2303ta();
    void lineaPl2303h_data();
    void lineaPl2303h();
    void lineaPl2303hx_data();
    void lineaPl2303hx();

    void descripcionesDeLosPuertos();
    void equipoQueHabla_data();
    void equipoQueHabla();
    void desenchufarElAdaptador_data();
    void desenchufarElAdaptador();
    void chipQueNoToma_data();
    void chipQueNoToma();
    void equipoQueDejaDeLeer();
    void probarYCerrarEnseguida_data();
    void probarYCerrarEnseguida();
    void usuarioFueraDeDialout();
    void puertoDeOtroPrograma();
    void elProgramaConSusTeclas();

private:
    void Columnas();
    // A row of a family's table: the line picked either opens, and the
    // emulated UART gets `uart` while kBytes arrive exactly; or is refused
    // with `mensaje`, before the device is touched when `antesDeAbrir`.
    void ProbarLinea(const Familia &familia);
    // Polls the technician's window for up to `ms` until a box came.
    QJsonObject EsperarMensaje(int ms);
    // The number of the technician's port whose description has `parte`
    // ("/dev/ttyACM0 ", "USB 1a86:7523"), or "0".
    QString PuertoDe(const QString &parte);
    // The fake `chip` made `modelo` ("cp2101"), and the number of its port
    // once the window lists it again.
    QString Chip(AdaptadorFalso &chip, const QString &modelo);
    // How a family's table reads the fake chip made `modelo`: the requests
    // its driver sent it, decoded by `linea`.
    Familia FamiliaFalsa(const QString &modelo,
                         std::optional<LineaEmulada> (*linea)(const QList<PedidoUsb> &), double tolerancia);
    // The fake that is or can be `modelo`, and the number of its port as
    // that chip.
    AdaptadorFalso &Falso(const QString &modelo);
    QString PuertoFalso(const QString &modelo);
    QByteArray Usbmon();
    bool Reenchufar();

    Invitado m_invitado;
    bool m_ftdiFuera = false; // unplugged by a case
    QByteArray m_usbmon;
    qsizetype m_marcaUsbmon = 0;
};

void PruebaControladores::initTestCase()
{
    QString porque;
    switch (m_invitado.Arrancar(QStringLiteral(TQX_CONSTRUIR_INVITADO), QStringLiteral(TQX_CARPETA_INVITADO),
                                QStringLiteral(TQX_AGENTE), QStringLiteral(TQX_PROGRAMA),
                                QStringLiteral(TQX_CHIPFALSO), &porque)) {
    case Invitado::Resultado::Arrancado:
        break;
    case Invitado::Resultado::SinQemu:
        QSKIP(qPrintable(u"QEMU no arranca en esta máquina: "_s + porque));
    case Invitado::Resultado::Fallo:
        QFAIL(qPrintable(porque));
    }
}

// Each case starts at the lists, with the adapter plugged in, whatever the
// one before left: a case that fails does not take the next ones with it.
void PruebaControladores::init()
{
    for (Canal *canal : {&m_invitado.Tecnico, &m_invitado.Otro}) {
        QJsonObject estado = canal->Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 0}});
        if (!estado.value(u"configuracion"_s).toBool())
            estado = canal->Pedir(Orden(u"configuracion"_s));
        if (estado.value(u"vaciando"_s).toBool())
            estado = canal->Pedir(Orden(u"descartar"_s));
        QVERIFY(estado.value(u"configuracion"_s).toBool());
        // The port of the case before let go of: pl2303's close sleeps 2 s
        // at 1200 baud.
        QVERIFY(Suelto(*canal));
    }
    if (m_ftdiFuera)
        QVERIFY(Reenchufar());
    // What a case that failed left unread on the host's side of a line.
    for (TerminalPrueba *linea : {&m_invitado.Serie0, &m_invitado.Serie1, &m_invitado.Ftdi})
        linea->LeerDisponible();
}

// The FTDI adapter plugged back in, until the window lists it as port 3.
bool PruebaControladores::Reenchufar()
{
    if (!m_invitado.Qmp.Ejecutar(u"device_add"_s, m_invitado.AdaptadorFtdi()).contains(u"return"_s))
        return false;
    m_ftdiFuera = false;
    return QTest::qWaitFor(
        [this] {
            return m_invitado.Tecnico.Pedir(Orden(u"puertos"_s))
                .value(u"descripciones"_s)
                .toArray()
                .at(2)
                .toString()
                .startsWith(u"/dev/ttyUSB0 "_s);
        },
        30000);
}

// The columns of a family's table, and the rows that every port refuses
// alike, before it is opened.
void PruebaControladores::Columnas()
{
    QTest::addColumn<QStringList>("linea"); // speed, data bits, parity, stop bits, as the lists say
    QTest::addColumn<QString>("uart");      // the emulated UART's line: "9600 8N1"
    QTest::addColumn<QString>("mensaje");   // or how it is refused
    QTest::addColumn<bool>("antesDeAbrir");
    Rechaza("4 bits de datos: Linux no los maneja", {"9600", "4", "Ninguno", "1"},
            u"no admite 4 bits de datos"_s, true);
    Rechaza("8N1.5: solo con 5 bits de datos", {"9600", "8", "Ninguno", "1.5"},
            u"no admite 1.5 bits de parada"_s, true);
}

void PruebaControladores::ProbarLinea(const Familia &familia)
{
    QFETCH(QStringList, linea);
    QFETCH(QString, uart);
    QFETCH(QString, mensaje);
    QFETCH(bool, antesDeAbrir);

    Canal &tecnico = m_invitado.Tecnico;
    familia.marcar();
    const QJsonObject eleccion = tecnico.Pedir(Elegir(QStringList{familia.puerto} + linea));
    if (!mensaje.isEmpty()) {
        const QString falta = FaltaEnElRechazo(eleccion, mensaje);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        if (antesDeAbrir)
            QVERIFY(!familia.tocado());
        return;
    }
    QVERIFY2(Mensajes(eleccion).isEmpty(), qPrintable(Mensajes(eleccion).join(u'\n')));
    QVERIFY(eleccion.value(u"abierto"_s).toBool());

    QVERIFY(Mensajes(tecnico.Pedir(Enviar(kComando))).isEmpty());
    QCOMPARE(familia.llegada(kBytes.size()).toHex(' '), kBytes.toHex(' '));
    // What the device was told may come on its own channel a moment after
    // the bytes: it is looked at until it is the line asked for.
    const QStringList esperada = uart.split(u' ');
    const int velocidad = esperada[0].toInt();
    std::optional<LineaEmulada> emulada;
    [[maybe_unused]] const bool llego = QTest::qWaitFor(
        [&] {
            emulada = familia.linea();
            return emulada && std::abs(emulada->velocidad - velocidad) <= velocidad * familia.tolerancia
                && emulada->Trama() == esperada[1];
        },
        10000);
    QVERIFY(emulada);
    if (emulada->velocidad != velocidad)
        qInfo("el chip recibió %d baudios", emulada->velocidad);
    QVERIFY2(std::abs(emulada->velocidad - velocidad) <= velocidad * familia.tolerancia,
             qPrintable(u"%1 baudios"_s.arg(emulada->velocidad)));
    QCOMPARE(emulada->Trama(), esperada[1]);

    const QJsonObject vuelta = VolverALasListas(tecnico);
    QVERIFY2(vuelta.value(u"todos"_s).toArray().isEmpty(),
             qPrintable(vuelta.value(u"todos"_s).toVariant().toStringList().join(u'\n')));
    QVERIFY2(vuelta.value(u"configuracion"_s).toBool(),
             qPrintable(u"abierto %1, vaciando %2, soltando %3"_s.arg(vuelta.value(u"abierto"_s).toBool())
                            .arg(vuelta.value(u"vaciando"_s).toBool())
                            .arg(vuelta.value(u"soltando"_s).toBool())));
}

QString PruebaControladores::PuertoDe(const QString &parte)
{
    const QJsonArray descripciones
        = m_invitado.Tecnico.Pedir(Orden(u"puertos"_s)).value(u"descripciones"_s).toArray();
    for (qsizetype i = 0; i < descripciones.size(); ++i) {
        if (descripciones.at(i).toString().contains(parte))
            return QString::number(i + 1);
    }
    return u"0"_s;
}

QString PruebaControladores::Chip(AdaptadorFalso &chip, const QString &modelo)
{
    const QString serie = u"\u2068TQX%1\u2069"_s.arg(chip.Nombre());
    if (!chip.Ordenar(u"ser "_s + modelo))
        return u"0"_s;
    QString puerto = u"0"_s;
    [[maybe_unused]] const bool listado
        = QTest::qWaitFor([&] { return (puerto = PuertoDe(serie)) != u"0"; }, 30000);
    return puerto;
}

Familia PruebaControladores::FamiliaFalsa(const QString &modelo,
                                          std::optional<LineaEmulada> (*linea)(const QList<PedidoUsb> &),
                                          double tolerancia)
{
    AdaptadorFalso &chip = Falso(modelo);
    return {PuertoFalso(modelo),
            [&chip] { chip.Marcar(); },
            [&chip] { return chip.Tocado(); },
            [&chip, linea] { return linea(chip.Pedidos()); },
            [&chip](qsizetype cantidad) { return chip.Llegada(cantidad, 10000); },
            tolerancia};
}

AdaptadorFalso &PruebaControladores::Falso(const QString &modelo)
{
    if (modelo == u"pl2303hx")
        return m_invitado.Pl2303hx;
    if (modelo.startsWith(u"pl2303"))
        return m_invitado.Pl2303;
    if (modelo.startsWith(u"cp210"))
        return m_invitado.Cp210x;
    return m_invitado.Ch341;
}

QString PruebaControladores::PuertoFalso(const QString &modelo)
{
    // Over USB/IP the chip stays what it is.
    if (modelo == u"pl2303hx")
        return PuertoDe(u"\u2068TQXpl2303hx\u2069"_s);
    return Chip(Falso(modelo), modelo);
}

QByteArray PruebaControladores::Usbmon()
{
    m_usbmon += m_invitado.Usbmon.Bytes(0, 200);
    return m_usbmon;
}

QJsonObject PruebaControladores::EsperarMensaje(int ms)
{
    QJsonObject respuesta;
    QDeadlineTimer plazo(ms);
    while (!plazo.hasExpired()) {
        respuesta = m_invitado.Tecnico.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 200}});
        if (!Mensajes(respuesta).isEmpty())
            break;
    }
    return respuesta;
}

// Port 1, the guest's /dev/ttyS0 (wired to the pty Serie0), on the 8250
// driver. Every speed of the list, every data-bit count, parity and
// stop-bit count at least once, and 5 data bits with each stop-bit count.
void PruebaControladores::linea16550_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"2400", "7", "Par", "1"}, u"2400 7E1"_s);
    Llega({"4800", "7", "Impar", "2"}, u"4800 7O2"_s);
    Llega({"7200", "6", "Par", "1"}, u"7200 6E1"_s);
    Llega({"9600", "6", "Ninguno", "2"}, u"9600 6N2"_s);
    Llega({"14400", "5", "Ninguno", "1"}, u"14400 5N1"_s);
    // The model counts the mark as 2 stop bits; the UART sends 1.5.
    QTest::newRow("19200 5O1.5, que el modelo cuenta 2")
        << QStringList{"19200", "5", "Impar", "1.5"} << u"19200 5O2"_s << QString() << false;
    Rechaza("38400 5E2: el 8250 enviaría 1.5", {"38400", "5", "Par", "2"},
            u"no puede enviar 2 bits de parada con 5 bits de datos"_s, true);
    Llega({"57600", "8", "Par", "2"}, u"57600 8E2"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Rechaza("128000: más que el UART", {"128000", "8", "Ninguno", "1"}, u"no aceptó la configuración"_s,
            false);
}

void PruebaControladores::linea16550()
{
    Traza &traza = *m_invitado.Eventos;
    ProbarLinea({u"1"_s, [&traza] { traza.Marcar(); }, [&traza] { return !traza.Eventos().isEmpty(); },
                 [&traza] { return traza.Linea16550(); },
                 [this](qsizetype cantidad) { return m_invitado.Serie0.Leer(cantidad, 10000); }, 0});
}

// Port 3, the guest's /dev/ttyUSB0 (wired to the pty Ftdi), on ftdi_sio. The chip divides 3 MHz by a whole
// number and eighths: its speed is the nearest it can make, a little off
// the asked one at 128000, well inside the 1 % taken here.
void PruebaControladores::lineaFtdi_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"2400", "7", "Par", "1"}, u"2400 7E1"_s);
    Llega({"4800", "7", "Impar", "2"}, u"4800 7O2"_s);
    Llega({"7200", "8", "Par", "2"}, u"7200 8E2"_s);
    Llega({"9600", "8", "Impar", "1"}, u"9600 8O1"_s);
    Llega({"14400", "7", "Ninguno", "2"}, u"14400 7N2"_s);
    Llega({"19200", "8", "Par", "1"}, u"19200 8E1"_s);
    Llega({"38400", "7", "Impar", "1"}, u"38400 7O1"_s);
    Llega({"57600", "8", "Ninguno", "2"}, u"57600 8N2"_s);
    Llega({"115200", "8", "Par", "1"}, u"115200 8E1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
    // ftdi_sio keeps CS5 in termios, but the chip sends 8 data bits.
    for (const QString &parada : {u"1"_s, u"1.5"_s, u"2"_s})
        QTest::addRow("5 bits y %s de parada: el chip enviaría 8", qPrintable(parada))
            << QStringList{"9600", "5", "Ninguno", parada} << QString()
            << u"no puede enviar 5 bits de datos"_s << true;
    Rechaza("6 bits: el chip no los envía", {"9600", "6", "Ninguno", "1"},
            u"no puede enviar 6 bits de datos"_s, true);
}

void PruebaControladores::lineaFtdi()
{
    Traza &traza = *m_invitado.Eventos;
    ProbarLinea({PuertoDe(u"USB 0403:6001"_s), [&traza] { traza.Marcar(); },
                 [&traza] { return !traza.Eventos().isEmpty(); }, [&traza] { return traza.LineaFtdi(); },
                 [this](qsizetype cantidad) { return m_invitado.Ftdi.Leer(cantidad, 10000); }, 0.01});
}

// Port 4, the guest's /dev/ttyACM0 (its gadget end forwarded to Acm), on
// cdc_acm, whose line coding goes as a USB request: what the host sent is
// exactly what the device is told.
void PruebaControladores::lineaAcm_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"2400", "7", "Par", "1"}, u"2400 7E1"_s);
    Llega({"4800", "7", "Impar", "2"}, u"4800 7O2"_s);
    Llega({"7200", "6", "Par", "1"}, u"7200 6E1"_s);
    Llega({"9600", "6", "Ninguno", "2"}, u"9600 6N2"_s);
    Llega({"14400", "5", "Ninguno", "1"}, u"14400 5N1"_s);
    Llega({"19200", "5", "Impar", "2"}, u"19200 5O2"_s);
    Rechaza("38400 5E1.5: cdc_acm enviaría 2", {"38400", "5", "Par", "1.5"},
            u"no admite 1.5 bits de parada"_s, true);
    Llega({"57600", "8", "Par", "2"}, u"57600 8E2"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
}

void PruebaControladores::lineaAcm()
{
    ProbarLinea({PuertoDe(u"/dev/ttyACM0 "_s), [this] { m_marcaUsbmon = Usbmon().size(); },
                 [this] { return AcmTocado(Usbmon().mid(m_marcaUsbmon)); },
                 [this] { return LineaAcm(Usbmon()); },
                 [this](qsizetype cantidad) { return m_invitado.Acm.Bytes(cantidad, 10000); }, 0});
}

// The fake CH340 (its gadget forwarded to Ch341), on ch341: what the
// driver writes to the chip's registers, read as the chip reads them. Its
// clock is divided by a whole number: the speed is the nearest it makes,
// within 0.3 % for the speeds of the list.
void PruebaControladores::lineaCh341_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"2400", "7", "Par", "1"}, u"2400 7E1"_s);
    Llega({"4800", "7", "Impar", "2"}, u"4800 7O2"_s);
    Llega({"7200", "6", "Par", "1"}, u"7200 6E1"_s);
    Llega({"9600", "6", "Ninguno", "2"}, u"9600 6N2"_s);
    Llega({"14400", "5", "Ninguno", "1"}, u"14400 5N1"_s);
    Llega({"19200", "5", "Impar", "1"}, u"19200 5O1"_s);
    // WCH does not say whether its chip sends 1.5 or 2 with 5 data bits.
    for (const QString &parada : {u"1.5"_s, u"2"_s})
        QTest::addRow("38400 5E%s: no se sabe qué envía", qPrintable(parada))
            << QStringList{"38400", "5", "Par", parada} << QString()
            << u"no se sabe si su controlador (ch341-uart) envía 1.5 o 2"_s << true;
    Llega({"57600", "8", "Par", "2"}, u"57600 8E2"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
}

void PruebaControladores::lineaCh341()
{
    ProbarLinea(FamiliaFalsa(u"ch341"_s, LineaCh341, 0.003));
}

// The fake CP2102 on cp210x: SET_LINE_CTL and SET_BAUDRATE as the chip
// reads them. The speeds of the list are in the chip's own table.
void PruebaControladores::lineaCp2102_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"2400", "7", "Par", "1"}, u"2400 7E1"_s);
    Llega({"4800", "7", "Impar", "2"}, u"4800 7O2"_s);
    Llega({"7200", "6", "Par", "1"}, u"7200 6E1"_s);
    Llega({"9600", "6", "Ninguno", "2"}, u"9600 6N2"_s);
    Llega({"14400", "5", "Ninguno", "1"}, u"14400 5N1"_s);
    Llega({"19200", "5", "Impar", "2"}, u"19200 5O2"_s);
    Rechaza("38400 5E1.5: cp210x enviaría 2", {"38400", "5", "Par", "1.5"},
            u"no admite 1.5 bits de parada: su controlador (cp210x) envía 2"_s, true);
    Llega({"57600", "8", "Par", "2"}, u"57600 8E2"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
}

void PruebaControladores::lineaCp2102()
{
    ProbarLinea(FamiliaFalsa(u"cp2102"_s, LineaCp210x, 0));
}

// The fake CP2101, which has only 8 data bits and 1 stop bit: its driver
// puts that back in termios, TQX reads it and closes the port.
void PruebaControladores::lineaCp2101_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"9600", "8", "Par", "1"}, u"9600 8E1"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
    for (const char *bits : {"5", "6", "7"})
        QTest::addRow("%s bits: el CP2101 solo tiene 8", bits)
            << QStringList{"9600", bits, "Ninguno", "1"} << QString()
            << u"8 bits de datos en lugar de %1"_s.arg(QLatin1StringView(bits)) << false;
    Rechaza("8N2: el CP2101 solo tiene 1 bit de parada", {"9600", "8", "Ninguno", "2"},
            u"otros bits de parada"_s, false);
}

void PruebaControladores::lineaCp2101()
{
    ProbarLinea(FamiliaFalsa(u"cp2101"_s, LineaCp210x, 0));
}

// The fake CP2102N, whose driver sends and puts back in termios the speed
// its divisor makes (115384 for 115200): within 1 % of the one asked for,
// TQX takes it.
void PruebaControladores::lineaCp2102n_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"14400", "7", "Par", "1"}, u"14400 7E1"_s);
    Llega({"57600", "8", "Par", "2"}, u"57600 8E2"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
}

void PruebaControladores::lineaCp2102n()
{
    ProbarLinea(FamiliaFalsa(u"cp2102n"_s, LineaCp210x, 0.003));
}

// The fake PL2303TA on pl2303: SET_LINE as the chip reads it. A speed of
// the driver's table goes as it is, 128000 as the TA's divisor, which
// makes it exactly; 5 data bits with CSTOPB go as 1.5 stop bits.
void PruebaControladores::lineaPl2303ta_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"2400", "7", "Par", "1"}, u"2400 7E1"_s);
    Llega({"4800", "7", "Impar", "2"}, u"4800 7O2"_s);
    Llega({"7200", "6", "Par", "1"}, u"7200 6E1"_s);
    Llega({"9600", "6", "Ninguno", "2"}, u"9600 6N2"_s);
    Llega({"14400", "5", "Ninguno", "1"}, u"14400 5N1"_s);
    Llega({"19200", "5", "Impar", "1.5"}, u"19200 5O1.5"_s);
    Rechaza("38400 5E2: pl2303 enviaría 1.5", {"38400", "5", "Par", "2"},
            u"no puede enviar 2 bits de parada con 5 bits de datos: su controlador (pl2303) envía 1.5"_s,
            true);
    Llega({"57600", "8", "Par", "2"}, u"57600 8E2"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
}

void PruebaControladores::lineaPl2303ta()
{
    ProbarLinea(FamiliaFalsa(u"pl2303ta"_s, LineaPl2303Ta, 0));
}

// The fake PL2303H, of the older divisor: 128000 goes as the nearest it
// makes, 128342, which the driver puts back in termios and TQX takes.
void PruebaControladores::lineaPl2303h_data()
{
    Columnas();
    Llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    Llega({"9600", "7", "Par", "2"}, u"9600 7E2"_s);
    Llega({"19200", "5", "Impar", "1.5"}, u"19200 5O1.5"_s);
    Llega({"115200", "8", "Impar", "1"}, u"115200 8O1"_s);
    Llega({"128000", "8", "Ninguno", "1"}, u"128000 8N1"_s);
}

void PruebaControladores::lineaPl2303h()
{
    ProbarLinea(FamiliaFalsa(u"pl2303h"_s, LineaPl2303, 0.003));
}

// The fake PL2303HX, over USB/IP: the HX's divisor is the H's.
void PruebaControladores::lineaPl2303hx_data()
{
    lineaPl2303h_data();
}

void PruebaControladores::lineaPl2303hx()
{
    ProbarLinea(FamiliaFalsa(u"pl2303hx"_s, LineaPl2303, 0.003));
}

// The descriptions in the open port list and the list of "No existe el puerto
// N" say what the guest's sysfs says of each port.
void PruebaControladores::descripcionesDeLosPuertos()
{
    // The guest's own ports, each wired to a pty of this test.
    const QStringList esperadas{
        u"/dev/ttyS0 (puerto incorporado, UART 16550A)"_s,
        u"/dev/ttyS1 (puerto incorporado, UART 16550A)"_s,
        // QEMU's FTDI model (hw/usb/dev-serial.c) and its serial number.
        u"/dev/ttyUSB0 (\u2068QEMU QEMU USB SERIAL\u2069, n.º de serie \u2068%1\u2069, USB 0403:6001)"_s.arg(
            QLatin1StringView(Invitado::kSerieFtdi)),
        // The fake chips' gadgets, as the guest's start-up names them.
        u"/dev/ttyUSB1 (\u2068TQX chip falso ch341\u2069, n.º de serie \u2068TQXch341\u2069, USB 1a86:7523)"_s,
        u"/dev/ttyUSB2 (\u2068TQX chip falso cp210x\u2069, n.º de serie \u2068TQXcp210x\u2069, USB 10c4:ea60)"_s,
        u"/dev/ttyUSB3 (\u2068TQX chip falso pl2303\u2069, n.º de serie \u2068TQXpl2303\u2069, USB 067b:2303)"_s,
        u"/dev/ttyUSB4 (\u2068TQX chip falso pl2303hx\u2069, n.º de serie \u2068TQXpl2303hx\u2069, USB 067b:2303)"_s,
        // The kernel's serial gadget (drivers/usb/gadget/legacy/serial.c).
        u"/dev/ttyACM0 (\u2068Linux %1 with dummy_udc Gadget Serial v2.4\u2069, n.º de serie "
        u"\u2068TQXACM0\u2069, "
        "USB 0525:a4a7)"_s.arg(m_invitado.Nucleo()),
    };
    const QJsonArray descripciones
        = m_invitado.Tecnico.Pedir(Orden(u"puertos"_s)).value(u"descripciones"_s).toArray();
    for (qsizetype i = 0; i < esperadas.size(); ++i)
        QCOMPARE(descripciones.at(i).toString(), esperadas[i]);

    const QStringList mensajes
        = Mensajes(m_invitado.Tecnico.Pedir(Elegir({u"9"_s, u"9600"_s, u"8"_s, u"Ninguno"_s, u"1"_s})));
    QCOMPARE(mensajes.size(), 1);
    QString lista;
    for (qsizetype i = 0; i < esperadas.size(); ++i)
        lista += u"%1%2 = %3"_s.arg(i ? u"; "_s : QString()).arg(i + 1).arg(esperadas[i]);
    QVERIFY2(mensajes[0].startsWith(u"No existe el puerto 9."_s) && mensajes[0].contains(lista),
             qPrintable(mensajes[0]));
}

// A device that talks back, on each driver: a scale's weight frames, 4 KiB
// of them, wait at the device's end of the cable while TQX sends, and more
// come after. The port stays open, every byte TQX sent arrives, and the
// window is idle afterwards.
void PruebaControladores::equipoQueHabla_data()
{
    QTest::addColumn<QString>("dispositivo"); // in its description
    QTest::addColumn<QString>("falso");       // or the fake chip it is
    QTest::newRow("8250 en ttyS0") << u"/dev/ttyS0 "_s << QString();
    QTest::newRow("ftdi_sio en ttyUSB0") << u"/dev/ttyUSB0 "_s << QString();
    QTest::newRow("cdc_acm en ttyACM0") << u"/dev/ttyACM0 "_s << QString();
    QTest::newRow("ch341 en un CH340 falso") << QString() << u"ch341"_s;
    QTest::newRow("cp210x en un CP2102 falso") << QString() << u"cp2102"_s;
    QTest::newRow("pl2303 en un PL2303TA falso") << QString() << u"pl2303ta"_s;
    QTest::newRow("pl2303 en un PL2303HX falso, por USB/IP") << QString() << u"pl2303hx"_s;
}

void PruebaControladores::equipoQueHabla()
{
    QFETCH(QString, dispositivo);
    QFETCH(QString, falso);
    const QString puerto = falso.isEmpty() ? PuertoDe(dispositivo) : PuertoFalso(falso);
    Cable cable;
    if (dispositivo == u"/dev/ttyACM0 ") {
        cable.hablar = [this](const QByteArray &bytes) { m_invitado.Acm.EnviarBytes(bytes); };
        cable.llegada = [this](qsizetype cantidad) { return m_invitado.Acm.Bytes(cantidad, 60000); };
    } else if (!falso.isEmpty()) {
        AdaptadorFalso &chip = Falso(falso);
        cable.hablar = [&chip](const QByteArray &bytes) {
            QVERIFY(chip.Ordenar(u"hablar "_s + QString::fromLatin1(bytes.toHex())));
        };
        cable.llegada = [&chip](qsizetype cantidad) { return chip.Llegada(cantidad, 60000); };
    } else {
        TerminalPrueba &linea = dispositivo == u"/dev/ttyS0 " ? m_invitado.Serie0 : m_invitado.Ftdi;
        cable.hablar = [&linea](const QByteArray &bytes) { linea.Enviar(bytes); };
        cable.llegada = [&linea](qsizetype cantidad) { return linea.Leer(cantidad, 60000); };
        cable.pendiente = [&linea] { return linea.SinLeer(); };
    }
    ProbarEquipoQueHabla(m_invitado.Tecnico, puerto, cable);
}

// The adapter pulled out with the port open and idle, while test pages are
// being written to it, or while the device talks: one box, the window back
// at the lists, nothing spinning; plugged back in, the same port works
// again. The FTDI adapter goes through QEMU's monitor; a fake chip's
// gadget is unbound from its controller.
void PruebaControladores::desenchufarElAdaptador_data()
{
    QTest::addColumn<QString>("falso"); // the fake chip, or the FTDI adapter when empty
    QTest::addColumn<int>("paginas");
    QTest::addColumn<bool>("habla"); // the device sends meanwhile
    for (const QString &falso : {QString(), u"ch341"_s, u"cp2102"_s, u"pl2303ta"_s}) {
        const QByteArray adaptador = falso.isEmpty() ? "FTDI" : falso.toUpper().toLatin1();
        QTest::addRow("%s con el puerto quieto", adaptador.constData()) << falso << 0 << false;
        QTest::addRow("%s mientras escribe la página de prueba", adaptador.constData())
            << falso << 200 << false;
        QTest::addRow("%s mientras el equipo transmite", adaptador.constData()) << falso << 0 << true;
    }
}

void PruebaControladores::desenchufarElAdaptador()
{
    QFETCH(QString, falso);
    QFETCH(int, paginas);
    QFETCH(bool, habla);
    Canal &tecnico = m_invitado.Tecnico;
    const bool esFalso = !falso.isEmpty();
    AdaptadorFalso &chip = Falso(falso);
    const QString puerto = esFalso ? PuertoFalso(falso) : PuertoDe(u"USB 0403:6001"_s);
    const QString dispositivo = m_invitado.Tecnico.Pedir(Orden(u"puertos"_s))
                                    .value(u"descripciones"_s)
                                    .toArray()
                                    .at(puerto.toInt() - 1)
                                    .toString()
                                    .section(u' ', 0, 0);
    const QStringList linea{puerto, u"9600"_s, u"8"_s, u"Ninguno"_s, u"1"_s};
    QVERIFY(tecnico.Pedir(Elegir(linea)).value(u"abierto"_s).toBool());
    if (habla) {
        const QByteArray pesos = QByteArray("ST,GS,+  1.250kg\r\n").repeated(230);
        if (esFalso)
            QVERIFY(chip.Ordenar(u"hablar "_s + QString::fromLatin1(pesos.toHex())));
        else
            m_invitado.Ftdi.Enviar(pesos);
        QVERIFY(tecnico.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 200}}).value(u"abierto"_s).toBool());
    }

    QStringList mensajes;
    if (paginas > 0)
        tecnico.Escribir({{u"orden"_s, u"probar"_s}, {u"veces"_s, paginas}});
    if (esFalso) {
        QVERIFY(chip.Ordenar(u"desenchufar"_s));
    } else {
        QVERIFY(m_invitado.Qmp.Ejecutar(u"device_del"_s, {{u"id"_s, u"ftdi"_s}}).contains(u"return"_s));
        QVERIFY(m_invitado.Qmp.Esperar(u"DEVICE_DELETED"_s, 30000));
        m_ftdiFuera = true;
    }
    if (paginas > 0)
        mensajes << Mensajes(tecnico.Leer(120000));
    if (mensajes.isEmpty())
        mensajes << Mensajes(EsperarMensaje(20000));
    const QJsonObject despues = tecnico.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 2000}});
    mensajes << Mensajes(despues);
    // Two seconds of the window after the loss: a loop that retries the
    // gone device would take most of them.
    const int procesador = ProcesadorEnReposo(tecnico, despues, mensajes);
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes[0].startsWith(
                 u"Se perdió la conexión con el puerto %1 (%2)"_s.arg(puerto, dispositivo)),
             qPrintable(mensajes[0]));
    QVERIFY(despues.value(u"configuracion"_s).toBool());
    QVERIFY(!despues.value(u"abierto"_s).toBool());
    qInfo("procesador en 2 s tras desenchufar: %d ms", procesador);
    QVERIFY2(procesador < 200, qPrintable(u"%1 ms de procesador"_s.arg(procesador)));

    if (esFalso) {
        QVERIFY(chip.Ordenar(u"enchufar"_s));
        QCOMPARE(PuertoFalso(falso), puerto);
        chip.Llegada(0, 0);
    } else {
        m_invitado.Ftdi.LeerDisponible();
        QVERIFY(Reenchufar());
    }
    const QJsonObject otraVez = tecnico.Pedir(Elegir(linea));
    QVERIFY2(otraVez.value(u"abierto"_s).toBool(), qPrintable(Mensajes(otraVez).join(u'\n')));
    QVERIFY(Mensajes(tecnico.Pedir(Enviar(kComando))).isEmpty());
    const QByteArray llegada
        = esFalso ? chip.Llegada(kBytes.size(), 10000) : m_invitado.Ftdi.Leer(kBytes.size(), 10000);
    QCOMPARE(llegada.toHex(' '), kBytes.toHex(' '));
    QVERIFY(VolverALasListas(tecnico).value(u"configuracion"_s).toBool());
}

// A chip that does not take a setting: the request is stalled. Where its
// driver then puts the old line back in termios, TQX reads it and closes
// the port; where the driver only logs it, the port opens on a line the
// chip does not have, which nothing TQX can read tells.
void PruebaControladores::chipQueNoToma_data()
{
    QTest::addColumn<QString>("modelo");  // the fake chip, made that
    QTest::addColumn<QString>("rechazo"); // "RR VVVV": request and value ("*": any)
    QTest::addColumn<QString>("mensaje"); // empty: the port opens all the same
    QTest::newRow("CH340: el control de línea")
        << u"ch341"_s << u"9a 2518"_s << u"no aceptó la configuración"_s;
    QTest::newRow("CH340: el divisor") << u"ch341"_s << u"9a 1312"_s << u"no aceptó la configuración"_s;
    QTest::newRow("CP2102: la velocidad") << u"cp2102"_s << u"1e *"_s << u"no aceptó la configuración"_s;
    QTest::newRow("CP2102: el control de línea, que no se sabe") << u"cp2102"_s << u"03 *"_s << QString();
    QTest::newRow("PL2303TA: la línea, que no se sabe") << u"pl2303ta"_s << u"20 *"_s << QString();
}

void PruebaControladores::chipQueNoToma()
{
    QFETCH(QString, modelo);
    QFETCH(QString, rechazo);
    QFETCH(QString, mensaje);
    AdaptadorFalso &falso = Falso(modelo);
    const QString puerto = PuertoFalso(modelo);
    auto aceptar = qScopeGuard([&falso] { QVERIFY(falso.Ordenar(u"aceptar"_s)); });
    QVERIFY(falso.Ordenar(u"rechazar "_s + rechazo));
    falso.Marcar();
    // A line unlike any other case's, so that the driver does send it.
    const QJsonObject eleccion
        = m_invitado.Tecnico.Pedir(Elegir({puerto, u"2400"_s, u"6"_s, u"Impar"_s, u"2"_s}));
    const QStringList mensajes = Mensajes(eleccion);
    // The chip's log comes on its own channel, a moment after the window's
    // answer.
    QVERIFY2(QTest::qWaitFor(
                 [&falso] {
                     const QList<PedidoUsb> pedidos = falso.Nuevos();
                     return std::any_of(pedidos.cbegin(), pedidos.cend(),
                                        [](const PedidoUsb &pedido) { return pedido.rechazado; });
                 },
                 10000),
             "el chip no rechazó nada");
    if (mensaje.isEmpty()) {
        QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join(u'\n')));
        QVERIFY(eleccion.value(u"abierto"_s).toBool());
    } else {
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(mensaje), qPrintable(mensajes[0]));
        QVERIFY(!eleccion.value(u"abierto"_s).toBool());
    }
    QVERIFY(VolverALasListas(m_invitado.Tecnico).value(u"configuracion"_s).toBool());
}

// The device at ttyS0 stops reading (nothing reads the far end of its
// cable) with more queued than the way holds: closing shows the box,
// «Descartar» drops the rest, and the device then gets, in order, exactly
// what was not dropped.
void PruebaControladores::equipoQueDejaDeLeer()
{
    Canal &tecnico = m_invitado.Tecnico;
    QVERIFY(tecnico.Pedir(Elegir({u"1"_s, u"115200"_s, u"8"_s, u"Ninguno"_s, u"1"_s}))
                .value(u"abierto"_s)
                .toBool());
    const QString texto = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXY"_s;
    const int veces = 1200;
    QVERIFY(Mensajes(tecnico.Pedir({{u"orden"_s, u"enviar"_s},
                                    {u"formato"_s, u"texto"_s},
                                    {u"comando"_s, texto},
                                    {u"veces"_s, veces}}))
                .isEmpty());
    QVERIFY(tecnico.Pedir(Orden(u"configuracion"_s)).value(u"vaciando"_s).toBool());
    const QJsonObject descartado = tecnico.Pedir(Orden(u"descartar"_s));
    const QStringList mensajes = Mensajes(descartado);
    QCOMPARE(mensajes.size(), 1);
    const QString espera = u"la ventana esperó %1 ms (en %2); la máquina estuvo ausente %3 ms"_s
                               .arg(descartado.value(u"bloqueoMs"_s).toInt())
                               .arg(descartado.value(u"donde"_s).toString())
                               .arg(descartado.value(u"ausenteMs"_s).toInt());
    qInfo("%s", qPrintable(espera));
    const QRegularExpressionMatch descartados
        = QRegularExpression(u"^Se descartaron (\\d+) bytes que no se habían enviado al puerto 1 "_s)
              .match(mensajes[0]);
    QVERIFY2(descartados.hasMatch(), qPrintable(mensajes[0]));

    // What sat in the emulated UART when its far end stalled, its 16-byte
    // FIFO and the byte being shifted out, is not the driver's to count:
    // serial8250_do_shutdown() clears the FIFOs. On a real line nothing
    // stalls a UART without flow control, and those bytes go out while the
    // close waits for the transmitter to empty (uart_wait_until_sent()).
    const qsizetype enLaUart = 17;
    const QByteArray enviado = texto.toLatin1().repeated(veces);
    const qsizetype esperados = enviado.size() - descartados.captured(1).toLongLong();
    const QByteArray llegado = m_invitado.Serie0.Leer(esperados, 60000);
    QVERIFY2(llegado.size() <= esperados && llegado.size() >= esperados - enLaUart,
             qPrintable(u"llegaron %1 de %2 bytes"_s.arg(llegado.size()).arg(esperados)));
    QVERIFY(llegado == enviado.left(llegado.size()));
    // The UART's FIFO cannot empty, and the driver waits for it when the
    // port drains and when it closes: never on the window's thread. Looked
    // at once what came has been read, so that a failure here leaves nothing
    // on the line for the next case.
    QVERIFY2(descartado.value(u"bloqueoMs"_s).toInt() <= 20, qPrintable(espera));
}

// «Probar Conexión», then «Configuración» at once, at 1200 baud, where the
// page takes half a second on the line and the driver's close waits for
// it: the whole page reaches the device, byte for byte, with no box.
void PruebaControladores::probarYCerrarEnseguida_data()
{
    QTest::addColumn<QString>("dispositivo"); // in its description
    QTest::addColumn<QString>("falso");       // or the fake chip it is
    QTest::newRow("8250 en ttyS0") << u"/dev/ttyS0 "_s << QString();
    QTest::newRow("ftdi_sio en ttyUSB0") << u"/dev/ttyUSB0 "_s << QString();
    QTest::newRow("pl2303 en un PL2303TA falso") << QString() << u"pl2303ta"_s;
}

void PruebaControladores::probarYCerrarEnseguida()
{
    QFETCH(QString, dispositivo);
    QFETCH(QString, falso);
    const QString puerto = falso.isEmpty() ? PuertoDe(dispositivo) : PuertoFalso(falso);
    std::function<QByteArray(qsizetype)> llegada;
    // What came beyond, without waiting.
    std::function<QByteArray()> sobra;
    if (!falso.isEmpty()) {
        AdaptadorFalso &chip = Falso(falso);
        chip.Llegada(0, 0);
        llegada = [&chip](qsizetype cantidad) { return chip.Llegada(cantidad, 60000); };
        sobra = [&chip] { return chip.Llegada(0, 0); };
    } else {
        TerminalPrueba &cable = dispositivo == u"/dev/ttyS0 " ? m_invitado.Serie0 : m_invitado.Ftdi;
        llegada = [&cable](qsizetype cantidad) { return cable.Leer(cantidad, 60000); };
        sobra = [&cable] { return cable.LeerDisponible(); };
    }
    Canal &tecnico = m_invitado.Tecnico;
    const QJsonObject eleccion = tecnico.Pedir(Elegir({puerto, u"1200"_s, u"8"_s, u"Ninguno"_s, u"1"_s}));
    QVERIFY2(eleccion.value(u"abierto"_s).toBool(), qPrintable(Mensajes(eleccion).join(u'\n')));
    QStringList mensajes = Mensajes(tecnico.Pedir({{u"orden"_s, u"probar"_s}, {u"veces"_s, 1}}));
    // Its first byte on the line says that the page was written; the rest
    // is still in the driver when «Configuración» comes.
    const QByteArray pagina = PaginaPrueba().join();
    QByteArray llegado = llegada(1);
    QVERIFY2(!llegado.isEmpty(), qPrintable(u"la página no salió: "_s + mensajes.join(u'\n')));
    mensajes << Mensajes(tecnico.Pedir(Orden(u"configuracion"_s)));
    llegado += llegada(pagina.size() - llegado.size());
    QVERIFY2(llegado == pagina,
             qPrintable(u"llegaron %1 de %2 bytes: %3; %4"_s.arg(llegado.size())
                            .arg(pagina.size())
                            .arg(QString::fromLatin1(llegado.toHex(' ')), mensajes.join(u'\n'))));
    const QJsonObject vuelta = VolverALasListas(tecnico);
    mensajes << Mensajes(vuelta);
    QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join(u'\n')));
    QVERIFY(vuelta.value(u"configuracion"_s).toBool());
    // Nothing more than the page, once the port has been let go.
    QVERIFY(QTest::qWaitFor(
        [&tecnico] {
            return !tecnico.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 100}}).value(u"soltando"_s).toBool();
        },
        30000));
    QCOMPARE(sobra().toHex(' '), QByteArray());
}

void PruebaControladores::usuarioFueraDeDialout()
{
    const QStringList mensajes
        = Mensajes(m_invitado.Ajeno.Pedir(Elegir({u"2"_s, u"9600"_s, u"8"_s, u"Ninguno"_s, u"1"_s})));
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes[0].startsWith(u"No tiene permiso para usar el puerto 2 (/dev/ttyS1)"_s)
                 && mensajes[0].contains(u"dialout"_s),
             qPrintable(mensajes[0]));
}

// A second copy of TQX, of the same user, holds ttyS1: the first is told,
// and gets the port once the other lets it go.
void PruebaControladores::puertoDeOtroPrograma()
{
    const QStringList linea{u"2"_s, u"9600"_s, u"8"_s, u"Ninguno"_s, u"1"_s};
    QVERIFY(m_invitado.Otro.Pedir(Elegir(linea)).value(u"abierto"_s).toBool());
    const QStringList mensajes = Mensajes(m_invitado.Tecnico.Pedir(Elegir(linea)));
    QCOMPARE(mensajes.size(), 1);
    QVERIFY2(mensajes[0].startsWith(u"El puerto 2 (/dev/ttyS1) está en uso por otro programa (proceso "_s),
             qPrintable(mensajes[0]));

    QVERIFY(m_invitado.Otro.Pedir(Orden(u"configuracion"_s)).value(u"configuracion"_s).toBool());
    const QJsonObject despues = m_invitado.Tecnico.Pedir(Elegir(linea));
    QVERIFY2(despues.value(u"abierto"_s).toBool(), qPrintable(Mensajes(despues).join(u'\n')));
    QVERIFY(VolverALasListas(m_invitado.Tecnico).value(u"configuracion"_s).toBool());
}

// tqx itself, as installed, under an X server in the guest, with only the
// keys a technician presses: port 1 at 9600 baud, 7 data bits, even parity,
// 2 stop bits, and "27 64 10" in decimal. The program is ended with the port
// open: closing it, TQX gives the line back the settings it had before.
void PruebaControladores::elProgramaConSusTeclas()
{
    m_invitado.Eventos->Marcar();
    // The program runs until the host has read what it sent, or the case failed.
    const auto terminar = qScopeGuard([this] { m_invitado.Tecnico.Pedir(Orden(u"terminarprograma"_s)); });
    const QJsonObject respuesta = m_invitado.Tecnico.Pedir(ProgramaConSusTeclas(), 300000);
    QVERIFY2(Mensajes(respuesta).isEmpty(), qPrintable(Mensajes(respuesta).join(u'\n')));
    QCOMPARE(m_invitado.Serie0.Leer(kBytesDeLasTeclas.size(), 60000).toHex(' '),
             kBytesDeLasTeclas.toHex(' '));
    const std::optional<LineaEmulada> linea = m_invitado.Eventos->Linea16550();
    QVERIFY(linea);
    QCOMPARE(u"%1 %2"_s.arg(linea->velocidad).arg(linea->Trama()), kLineaDeLasTeclas);
}

QTEST_GUILESS_MAIN(PruebaControladores)
#include "prueba_controladores.moc"
