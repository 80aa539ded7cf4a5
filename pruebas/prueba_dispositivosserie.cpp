// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/controladores.h"
#include "serie/configuracionlinea.h"
#include "serie/dispositivosserie.h"
#include "sysfsfalso.h"

#include <QTest>

// Checks how serial ports are found, numbered, described and vetted for stop bits, against a fake
// sysfs tree instead of the machine's own. A test adds ports to a SysfsFalso and lists them
// through Listar; the resulting list then feeds the lookup by port number and the texts shown to
// the user. The stop bit tests need no tree: they hand a parsed line and a driver name straight to
// RechazoDeParada. The driver name links the two halves, as it is also what the listing finds for
// each port.
class PruebaDispositivosSerie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ordenDeLosPuertos();
    void queEsCadaPuerto_data();
    void queEsCadaPuerto();
    void bitsDeParada_data();
    void bitsDeParada();
    void listaDePuertosEnUnMensaje();

private:
    // Device paths under a folder of no devices: nothing here is ever opened.
    static QList<DispositivoSerie> Listar(const SysfsFalso &sys)
    {
        // The second argument is only the prefix of the paths: ttyS0 is listed as /nodo/ttyS0.
        return ListarDispositivosSerie(sys.ClaseTty(), QStringLiteral("/nodo"));
    }
};

// Ports are added out of order here, so the order expected below has to come from the listing
// itself.
void PruebaDispositivosSerie::ordenDeLosPuertos()
{
    SysfsFalso sys;
    sys.Acm(QStringLiteral("ttyACM0"), QStringLiteral("2341"), QStringLiteral("0043"));
    sys.Usb(QStringLiteral("ttyUSB1"), QStringLiteral("ftdi_sio"), QStringLiteral("0403"),
            QStringLiteral("6001"));
    // Numbers within a family are compared as numbers: as text, ttyS10 would come before ttyS2.
    sys.Uart(QStringLiteral("ttyS10"), 4);
    sys.Usb(QStringLiteral("ttyUSB0"), QStringLiteral("pl2303"), QStringLiteral("067b"),
            QStringLiteral("2303"));
    // The one UART of type 0; it must be missing from the list, and so must not use up a port
    // number.
    sys.Uart(QStringLiteral("ttyS1"), 0);
    sys.Incorporado(QStringLiteral("ttyAMA0"), QStringLiteral("uart-pl011"));
    sys.Uart(QStringLiteral("ttyS2"), 4);
    sys.Uart(QStringLiteral("ttyS0"), 4);
    // Terminals with no serial hardware behind them, which the list must leave out too.
    sys.Virtual(QStringLiteral("tty0"));
    sys.Virtual(QStringLiteral("console"));
    sys.Virtual(QStringLiteral("ptmx"));

    const QList<DispositivoSerie> lista = Listar(sys);
    QStringList rutas;
    for (const DispositivoSerie &dispositivo : lista)
        rutas << dispositivo.ruta;
    // Families come as ttyS, ttyAMA, ttyUSB, ttyACM, which is not alphabetical, and by number
    // within each. A change in this order changes the port number of existing devices.
    QCOMPARE(rutas,
             (QStringList{"/nodo/ttyS0", "/nodo/ttyS2", "/nodo/ttyS10", "/nodo/ttyAMA0", "/nodo/ttyUSB0",
                          "/nodo/ttyUSB1", "/nodo/ttyACM0"}));
    // Port numbers count from 1 over the sorted list: ttyS0, ttyS2, ttyS10 and ttyAMA0 take 1 to
    // 4, so 5 is ttyUSB0.
    QCOMPARE(DispositivoDePuerto(5, lista)->ruta, QStringLiteral("/nodo/ttyUSB0"));
    // The list has seven ports, so 8 is just past its end and 0 just before its start; both give
    // no device.
    QVERIFY(!DispositivoDePuerto(8, lista));
    QVERIFY(!DispositivoDePuerto(0, lista));
}

// Each row names one port of the tree that queEsCadaPuerto builds, so a new row needs its port
// added there as well.
void PruebaDispositivosSerie::queEsCadaPuerto_data()
{
    QTest::addColumn<QString>("nodo");
    QTest::addColumn<QString>("controlador");
    QTest::addColumn<QString>("descripcion");

    QTest::newRow("ttyS0") << "/nodo/ttyS0"
                           << "8250"
                           << "/nodo/ttyS0 (puerto incorporado, UART 16550A)";
    // A UART type without a known name is shown by its number, where type 4 on ttyS0 reads 16550A.
    QTest::newRow("ttyS1") << "/nodo/ttyS1"
                           << "8250"
                           << "/nodo/ttyS1 (puerto incorporado, UART tipo 23)";
    // The Raspberry Pi's two UARTs, on either kernel's layout.
    QTest::newRow("ttyAMA0")
        << "/nodo/ttyAMA0"
        << "uart-pl011"
        << "/nodo/ttyAMA0 (puerto incorporado, UART PL011, el principal del Raspberry Pi)";
    QTest::newRow("ttyAMA1 en Linux 6.5") << "/nodo/ttyAMA1"
                                          << "uart-pl011"
                                          << "/nodo/ttyAMA1 (puerto incorporado, UART PL011, el principal "
                                             "del Raspberry Pi)";
    // This driver keeps its own name instead of becoming 8250, unlike the one on ttyS5.
    QTest::newRow("ttyS2 mini UART") << "/nodo/ttyS2"
                                     << "bcm2835-aux-uart"
                                     << "/nodo/ttyS2 (puerto incorporado, UART mini del Raspberry Pi)";
    QTest::newRow("ttyS3 mini UART en Linux 6.1") << "/nodo/ttyS3"
                                                  << "bcm2835-aux-uart"
                                                  << "/nodo/ttyS3 (puerto incorporado, UART mini del "
                                                     "Raspberry Pi)";
    // The tree says serial8250 for this port, and the listing must give it as 8250.
    QTest::newRow("ttyS4 en Linux 6.1") << "/nodo/ttyS4"
                                        << "8250"
                                        << "/nodo/ttyS4 (puerto incorporado, UART 16550A)";
    // Another driver of the 8250 family drives its UART as the 8250 does.
    QTest::newRow("ttyS5 de otra placa") << "/nodo/ttyS5"
                                         << "8250"
                                         << "/nodo/ttyS5 (puerto incorporado, UART 16550A)";
    // U+2068 and U+2069 isolate the direction of each text taken from the device, so it cannot
    // reorder the words around it.
    QTest::newRow("ttyUSB0") << "/nodo/ttyUSB0"
                             << "pl2303"
                             << "/nodo/ttyUSB0 (\u2068Prolific Technology Inc. USB-Serial Controller\u2069, "
                                "n.º de serie \u2068A1B2\u2069, USB 067b:2303)";
    // Without a serial number that part is dropped, along with its comma.
    QTest::newRow("ttyUSB1") << "/nodo/ttyUSB1"
                             << "ftdi_sio"
                             << "/nodo/ttyUSB1 (\u2068FTDI FT232R USB UART\u2069, USB 0403:6001)";
    // With neither maker nor product, the USB identifiers alone describe the port.
    QTest::newRow("ttyUSB2") << "/nodo/ttyUSB2"
                             << "cp210x"
                             << "/nodo/ttyUSB2 (USB 10c4:ea60)";
    QTest::newRow("ttyUSB3") << "/nodo/ttyUSB3"
                             << "ch341-uart"
                             << "/nodo/ttyUSB3 (USB 1a86:7523)";
    QTest::newRow("ttyACM0") << "/nodo/ttyACM0"
                             << "cdc_acm"
                             << "/nodo/ttyACM0 (USB 2341:0043)";
    // A right-to-left override ends where the device's own text ends.
    QTest::newRow("ttyUSB4")
        << "/nodo/ttyUSB4"
        << "pl2303"
        << "/nodo/ttyUSB4 (\u2068Prolific USB\u202e\u2069, n.º de serie \u2068B760\u2069, "
           "USB 067b:2303)";
}

// The whole tree is built again for each row, so every port is described with the others present.
void PruebaDispositivosSerie::queEsCadaPuerto()
{
    QFETCH(QString, nodo);
    QFETCH(QString, controlador);
    QFETCH(QString, descripcion);
    SysfsFalso sys;
    sys.Uart(QStringLiteral("ttyS0"), 4);
    sys.Uart(QStringLiteral("ttyS1"), 23);
    sys.Incorporado(QStringLiteral("ttyAMA0"), QStringLiteral("uart-pl011"));
    sys.Incorporado(QStringLiteral("ttyAMA1"), QStringLiteral("uart-pl011"), SysfsFalso::Nucleo::Linux65);
    sys.Uart(QStringLiteral("ttyS2"), 3, QStringLiteral("bcm2835-aux-uart"));
    sys.Uart(QStringLiteral("ttyS3"), 3, QStringLiteral("bcm2835-aux-uart"), SysfsFalso::Nucleo::Linux61);
    sys.Uart(QStringLiteral("ttyS4"), 4, QStringLiteral("serial8250"), SysfsFalso::Nucleo::Linux61);
    sys.Uart(QStringLiteral("ttyS5"), 4, QStringLiteral("dw-apb-uart"));
    sys.Usb(QStringLiteral("ttyUSB0"), QStringLiteral("pl2303"), QStringLiteral("067b"),
            QStringLiteral("2303"), QStringLiteral("Prolific Technology Inc."),
            QStringLiteral("USB-Serial Controller"), QStringLiteral("A1B2"));
    sys.Usb(QStringLiteral("ttyUSB1"), QStringLiteral("ftdi_sio"), QStringLiteral("0403"),
            QStringLiteral("6001"), QStringLiteral("FTDI"), QStringLiteral("FT232R USB UART"));
    sys.Usb(QStringLiteral("ttyUSB2"), QStringLiteral("cp210x"), QStringLiteral("10c4"),
            QStringLiteral("ea60"));
    sys.Usb(QStringLiteral("ttyUSB3"), QStringLiteral("ch341-uart"), QStringLiteral("1a86"),
            QStringLiteral("7523"));
    sys.Acm(QStringLiteral("ttyACM0"), QStringLiteral("2341"), QStringLiteral("0043"));
    sys.Usb(QStringLiteral("ttyUSB4"), QStringLiteral("pl2303"), QStringLiteral("067b"),
            QStringLiteral("2303"), QStringLiteral("Prolific"), QStringLiteral("USB\u202e"),
            QStringLiteral("B760"));

    // Looks for the row's port by path and returns once it has been checked; leaving the loop
    // means the listing skipped it, which is a failure.
    for (const DispositivoSerie &dispositivo : Listar(sys)) {
        if (dispositivo.ruta != nodo)
            continue;
        QCOMPARE(dispositivo.controlador, controlador);
        QCOMPARE(DescribirDispositivo(dispositivo), descripcion);
        return;
    }
    QFAIL("el puerto no está en la lista");
}

// Covers which stop bits each driver really sends. The line has one flag for more than one stop
// bit, so with 5 data bits it is the driver that decides between 1.5 and 2, and the other choice
// must be refused.
void PruebaDispositivosSerie::bitsDeParada_data()
{
    QTest::addColumn<QString>("controlador");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("rechazo"); // empty: the line can be set exactly

    QTest::newRow("8250 5 1.5") << "8250"
                                << "1200, n, 5, 1.5"
                                << "";
    // An 8250 UART sends 1.5 stop bits when the flag is set with 5 data bits, so 2 cannot be had.
    QTest::newRow("8250 5 2") << "8250"
                              << "1200, n, 5, 2"
                              << "envía 1.5 en su lugar. Elija 1.5";
    QTest::newRow("pl2303 5 1.5") << "pl2303"
                                  << "1200, n, 5, 1.5"
                                  << "";
    QTest::newRow("pl2303 5 2") << "pl2303"
                                << "1200, n, 5, 2"
                                << "(pl2303) envía 1.5 en su lugar";
    QTest::newRow("cp210x 5 2") << "cp210x"
                                << "1200, n, 5, 2"
                                << "";
    // The reverse of the 8250: here 2 is what goes out, and 1.5 is refused.
    QTest::newRow("cp210x 5 1.5") << "cp210x"
                                  << "1200, n, 5, 1.5"
                                  << "(cp210x) envía 2 bits de parada";
    QTest::newRow("ftdi_sio 5 2") << "ftdi_sio"
                                  << "1200, n, 5, 2"
                                  << "";
    QTest::newRow("ftdi_sio 5 1.5") << "ftdi_sio"
                                    << "1200, n, 5, 1.5"
                                    << "Elija 1 o 2 bits de parada";
    QTest::newRow("cdc_acm 5 2") << "cdc_acm"
                                 << "1200, n, 5, 2"
                                 << "";
    QTest::newRow("cdc_acm 5 1.5") << "cdc_acm"
                                   << "1200, n, 5, 1.5"
                                   << "(cdc_acm) envía 2";
    // What this driver sends is not known, so 2 is refused, and the next row refuses 1.5 as well.
    QTest::newRow("ch341 5 2") << "ch341-uart"
                               << "1200, n, 5, 2"
                               << "no se sabe si su controlador (ch341-uart)";
    QTest::newRow("ch341 5 1.5") << "ch341-uart"
                                 << "1200, n, 5, 1.5"
                                 << "no admite 1.5 bits de parada con 5";
    // An empty driver name is shown as desconocido, and the refusal gives both possible outcomes.
    QTest::newRow("sin controlador 5 2") << ""
                                         << "1200, n, 5, 2"
                                         << "(desconocido) envía 1.5 o 2";
    QTest::newRow("sin controlador 5 1") << ""
                                         << "1200, n, 5, 1"
                                         << "";
    // The doubt exists only with 5 data bits: with 7, an unknown driver is no reason to refuse 2.
    QTest::newRow("sin controlador 7 2") << ""
                                         << "1200, n, 7, 2"
                                         << "";
    QTest::newRow("8250 8 2") << "8250"
                              << "9600, n, 8, 2"
                              << "";
    // 1.5 with more than 5 data bits is refused whatever the driver, even one that can send 1.5
    // with 5.
    QTest::newRow("8250 8 1.5") << "8250"
                                << "9600, n, 8, 1.5"
                                << "solo existen con 5 bits de datos";
    QTest::newRow("cp210x 6 1.5") << "cp210x"
                                  << "9600, n, 6, 1.5"
                                  << "con 6 bits de datos";
}

// The column rechazo holds a fragment of the message, so the wording around it may change without
// touching the table.
void PruebaDispositivosSerie::bitsDeParada()
{
    QFETCH(QString, controlador);
    QFETCH(QString, settings);
    QFETCH(QString, rechazo);
    const std::optional<Falla> motivo
        = RechazoDeParada(LeerSettings(settings), controlador, QStringLiteral("2 (/nodo/ttyUSB0)"));
    // Handled apart because every text contains the empty one: the check at the end would accept
    // any refusal.
    if (rechazo.isEmpty()) {
        QVERIFY2(!motivo, qPrintable(motivo ? motivo->descripcion : QString()));
        return;
    }
    // QVERIFY leaves the function when it fails, so motivo has a value in the lines below.
    QVERIFY(motivo);
    QCOMPARE(motivo->tipo, TipoFalla::LineaNoAdmitida);
    QVERIFY2(motivo->descripcion.contains(rechazo), qPrintable(motivo->descripcion));
}

void PruebaDispositivosSerie::listaDePuertosEnUnMensaje()
{
    SysfsFalso sys;
    sys.Uart(QStringLiteral("ttyS0"), 4);
    sys.Usb(QStringLiteral("ttyUSB0"), QStringLiteral("cp210x"), QStringLiteral("10c4"),
            QStringLiteral("ea60"));
    // The numbers shown are the ones DispositivoDePuerto takes, starting at 1.
    QCOMPARE(DescribirDispositivos(Listar(sys)),
             QStringLiteral("Puertos serie de este sistema: 1 = /nodo/ttyS0 (puerto incorporado, UART "
                            "16550A); 2 = /nodo/ttyUSB0 (USB 10c4:ea60)."));
    // An empty list gets a sentence of its own, not a heading with nothing after it.
    QCOMPARE(DescribirDispositivos({}), QStringLiteral("Este sistema no tiene puertos serie."));
}

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(PruebaDispositivosSerie)
#include "prueba_dispositivosserie.moc"
