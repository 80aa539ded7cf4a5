// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// Opening the port: the bytes it sends, the line it sets and reads back,
// and what it refuses before the device is touched and after.

#include "puertoprueba.h"
#include "serie/registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The C library's termios, as another program on the same line reads it.
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class PruebaApertura : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesExactos_data();
    void bytesExactos();
    void velocidadAplicada_data();
    void velocidadAplicada();
    void configuracionQueElPuertoNoToma_data();
    void configuracionQueElPuertoNoToma();
    void rechazadaAntesDeAbrir_data();
    void rechazadaAntesDeAbrir();
    void lineaQueElControladorNoDeja_data();
    void lineaQueElControladorNoDeja();
    void puertoInexistente();
    void sinPermiso();
    void escribirSinAbrir();
    void registroParaUnInforme();
};

void PruebaApertura::bytesExactos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ESC @") << QByteArray::fromHex("1b40");
    QTest::newRow("con ceros") << QByteArray::fromHex("00410000ff00");
    QTest::newRow("LF y CR sin traducir") << QByteArray::fromHex("0a0d0a");
    QTest::newRow("todos los bytes") << [] {
        QByteArray todos;
        for (int i = 0; i < 256; ++i)
            todos.append(char(i));
        return todos;
    }();
    QTest::newRow("vacio no envia nada") << QByteArray();
}

void PruebaApertura::bytesExactos()
{
    // Each byte as it is, and nothing more: what comes before the second
    // write's mark is what the first one sent.
    QFETCH(QByteArray, bytes);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    puerto->Escribir(bytes);
    puerto->Escribir("<fin>");
    QCOMPARE(terminal.LeerHasta("<fin>").toHex(' '), (bytes + "<fin>").toHex(' '));
}

void PruebaApertura::velocidadAplicada_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<quint32>("velocidad");
    QTest::addColumn<bool>("dosBitsParada");
    // What a program that reads the line with the C library's termios sees:
    // the speed's own name, where termios has one.
    QTest::addColumn<speed_t>("nombre");
    QTest::newRow("9600") << "9600, n, 8, 1" << 9600u << false << speed_t(B9600);
    QTest::newRow("115200, 2 de parada") << "115200, n, 8, 2" << 115200u << true << speed_t(B115200);
    QTest::newRow("1200") << "1200, n, 8, 1" << 1200u << false << speed_t(B1200);
    QTest::newRow("57600") << "57600, n, 8, 1" << 57600u << false << speed_t(B57600);
    // No name: the speed in baud. A C library before 2.42 reads the
    // kernel's BOTHER, the bit that it calls CBAUDEX; 2.42 and later read
    // the speed itself.
    QTest::newRow("7200 sin nombre") << "7200, n, 8, 1" << 7200u << false << speed_t(CBAUDEX);
    QTest::newRow("14400 sin nombre") << "14400, n, 8, 1" << 14400u << false << speed_t(CBAUDEX);
    QTest::newRow("128000 sin nombre") << "128000, n, 8, 2" << 128000u << true << speed_t(CBAUDEX);
}

void PruebaApertura::velocidadAplicada()
{
    QFETCH(QString, settings);
    QFETCH(quint32, velocidad);
    QFETCH(bool, dosBitsParada);
    QFETCH(speed_t, nombre);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, settings);
    QCOMPARE(terminal.Velocidad(), velocidad);
    QCOMPARE(terminal.DosBitsParada(), dosBitsParada);
    termios linea{};
    QCOMPARE(::tcgetattr(terminal.DescriptorAjeno(), &linea), 0);
    for (const speed_t leida : {::cfgetospeed(&linea), ::cfgetispeed(&linea)}) {
        QVERIFY2(leida == nombre || (nombre == speed_t(CBAUDEX) && leida == velocidad),
                 qPrintable(QStringLiteral("termios lee %1").arg(leida)));
    }
}

void PruebaApertura::configuracionQueElPuertoNoToma_data()
{
    // A pseudo-terminal always keeps 8 data bits and no parity, as a driver
    // that cannot do the framing asked for would.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<TipoFalla>("tipo");
    QTest::addColumn<QString>("motivo");
    using enum TipoFalla;
    QTest::newRow("paridad par") << "9600, e, 8, 1" << LineaRechazada
                                 << "sin paridad en lugar de paridad par";
    QTest::newRow("paridad impar") << "9600, o, 8, 1" << LineaRechazada
                                   << "sin paridad en lugar de paridad impar";
    QTest::newRow("7 bits") << "9600, n, 7, 1" << LineaRechazada << "8 bits de datos en lugar de 7";
    QTest::newRow("5 bits") << "9600, n, 5, 1" << LineaRechazada << "8 bits de datos en lugar de 5";
    QTest::newRow("2 con 5 bits sin controlador") << "9600, n, 5, 2" << LineaNoAdmitida << "";
    QTest::newRow("4 bits") << "9600, n, 4, 1" << LineaNoAdmitida << "";
    QTest::newRow("1.5 fuera de un UART") << "9600, n, 5, 1.5" << LineaNoAdmitida << "";
    QTest::newRow("1.5 con 8 bits") << "9600, n, 8, 1.5" << LineaNoAdmitida << "";
}

void PruebaApertura::configuracionQueElPuertoNoToma()
{
    QFETCH(QString, settings);
    QFETCH(TipoFalla, tipo);
    QFETCH(QString, motivo);
    TerminalPrueba terminal;
    auto puerto = Preparado(terminal, settings);
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto->Abrir(); });
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), tipo);
    QVERIFY2(falla->Descripcion().contains(motivo), qPrintable(falla->Descripcion()));
    QVERIFY(!puerto->Abierto());
    QVERIFY_FALLA(puerto->Escribir("x"), TipoFalla::NoAbierto);

    // The same object opens again once the settings are ones it can take,
    // and nothing went to the line before.
    puerto->FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto->Abrir();
    puerto->Escribir("ok");
    QCOMPARE(terminal.Leer(2), QByteArray("ok"));
}

void PruebaApertura::rechazadaAntesDeAbrir_data()
{
    QTest::addColumn<QString>("controlador");
    QTest::addColumn<QString>("settings");
    QTest::newRow("2 en un UART") << "8250"
                                  << "9600, n, 5, 2";
    QTest::newRow("1.5 en un cp210x") << "cp210x"
                                      << "9600, n, 5, 1.5";
    QTest::newRow("2 sin saber") << "ch341-uart"
                                 << "9600, n, 5, 2";
    QTest::newRow("1.5 con 7 bits") << "8250"
                                    << "9600, e, 7, 1.5";
    // ftdi_sio keeps CS5 in termios while the chip sends 8 data bits: no
    // read-back could tell.
    QTest::newRow("5 bits en un FTDI") << "ftdi_sio"
                                       << "1200, n, 5, 2";
    QTest::newRow("5 bits en un FTDI con 1.5") << "ftdi_sio"
                                               << "1200, n, 5, 1.5";
    QTest::newRow("6 bits en un FTDI") << "ftdi_sio"
                                       << "9600, n, 6, 1";
    // The Raspberry Pi's mini UART: its driver drops what the chip lacks,
    // and nothing but a read-back would tell.
    QTest::newRow("6 bits en el UART mini") << "bcm2835-aux-uart"
                                            << "9600, n, 6, 1";
    QTest::newRow("paridad en el UART mini") << "bcm2835-aux-uart"
                                             << "9600, o, 8, 1";
    QTest::newRow("2 de parada en el UART mini") << "bcm2835-aux-uart"
                                                 << "9600, n, 7, 2";
    QTest::newRow("4 bits") << ""
                            << "9600, n, 4, 1";
}

void PruebaApertura::rechazadaAntesDeAbrir()
{
    // The path leads to no device: a refusal that came after trying to open
    // it would be of another kind.
    QFETCH(QString, controlador);
    QFETCH(QString, settings);
    const QTemporaryDir bloqueos;
    PuertoSerie puerto(Fuente({Dispositivo(QStringLiteral("/nodo/ttyX0"), controlador)}), {bloqueos.path()});
    puerto.FijarConfiguracion(settings);
    puerto.FijarPuerto(1);
    QVERIFY_FALLA(puerto.Abrir(), TipoFalla::LineaNoAdmitida);
    QVERIFY(!puerto.Abierto());
    QVERIFY(QDir(bloqueos.path()).isEmpty());
}

void PruebaApertura::lineaQueElControladorNoDeja_data()
{
    // A pseudo-terminal stands in for an adapter whose driver takes the line
    // and keeps another, as a pseudo-terminal keeps 8 bits: the read-back
    // refuses it, and says what it found.
    QTest::addColumn<QString>("controlador");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("dice"); // what the description says of it
    // 1.5 passes the pl2303's rule and is asked as CSTOPB, which the
    // pseudo-terminal keeps: only the data bits differ.
    QTest::newRow("1.5 en un pl2303") << "pl2303"
                                      << "1200, n, 5, 1.5"
                                      << "»: 8 bits de datos en lugar de 5. ";
    // The UART mini's own line goes as it is asked; only its driver's row
    // refuses what it cannot send.
    QTest::newRow("7N1 en el UART mini") << "bcm2835-aux-uart"
                                         << "9600, n, 7, 1"
                                         << "»: 8 bits de datos en lugar de 7. ";
}

void PruebaApertura::lineaQueElControladorNoDeja()
{
    QFETCH(QString, controlador);
    QFETCH(QString, settings);
    QFETCH(QString, dice);
    TerminalPrueba terminal;
    auto puerto = Preparado(terminal, settings, controlador);
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto->Abrir(); });
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoFalla::LineaRechazada);
    QVERIFY2(falla->Descripcion().contains(dice), qPrintable(falla->Descripcion()));
    QVERIFY(!puerto->Abierto());
}

void PruebaApertura::puertoInexistente()
{
    // The list is read at each choice of port: an adapter may go meanwhile.
    QList<DispositivoSerie> sistema{Dispositivo(QStringLiteral("/nodo/ttyS0"))};
    const QTemporaryDir bloqueos;
    PuertoSerie puerto([&sistema] { return sistema; }, {bloqueos.path()});
    QVERIFY_FALLA(puerto.FijarPuerto(2), TipoFalla::NoExiste);
    puerto.FijarPuerto(1);
    sistema.clear();
    QVERIFY_FALLA(puerto.FijarPuerto(1), TipoFalla::NoExiste);
    // The device went between the choice and the open.
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    QVERIFY_FALLA(puerto.Abrir(), TipoFalla::NoExiste);
    QVERIFY(QDir(bloqueos.path()).isEmpty());
}

void PruebaApertura::sinPermiso()
{
    if (::geteuid() == 0)
        QSKIP("root abre cualquier dispositivo");
    TerminalPrueba terminal;
    QVERIFY(QFile::setPermissions(terminal.Esclavo(), QFileDevice::ReadOwner));
    auto puerto = Preparado(terminal);
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto->Abrir(); });
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoFalla::SinPermiso);
    // The group that the user must join, as the system names it.
    QVERIFY2(falla->Descripcion().contains(u"grupo «%1»"_s.arg(QFileInfo(terminal.Esclavo()).group())),
             qPrintable(falla->Descripcion()));
}

void PruebaApertura::escribirSinAbrir()
{
    const QTemporaryDir bloqueos;
    PuertoSerie puerto(Fuente({}), {bloqueos.path()});
    QVERIFY_FALLA(puerto.Escribir("x"), TipoFalla::NoAbierto);
    puerto.Cerrar(); // closing a closed port is no error
    QVERIFY_FALLA(puerto.Abrir(), TipoFalla::NoPreparado);
    QVERIFY_FALLA(puerto.FijarConfiguracion(QStringLiteral("9600, n, 8")), TipoFalla::ConfiguracionInvalida);
}

void PruebaApertura::registroParaUnInforme()
{
    // Silent unless a technician asks, and then each open and its reason.
    QVERIFY(!RegistroSerie().isInfoEnabled());
    QLoggingCategory::setFilterRules(QStringLiteral("tqx.serie=true"));
    TerminalPrueba terminal;
    auto puerto = Preparado(terminal, QStringLiteral("9600, n, 4, 1"));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^abrir el puerto 1 \\(.*\\) con 9600, n, 4, 1"_s));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^no se abrió: El puerto 1 .* no admite 4 bits"_s));
    FallaDe([&] { puerto->Abrir(); });
    QLoggingCategory::setFilterRules({});
}

QTEST_GUILESS_MAIN(PruebaApertura)
#include "prueba_apertura.moc"
