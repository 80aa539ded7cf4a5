#include "serie/configuracionlinea.h"
#include "serie/errorpuerto.h"
#include "serie/puertoserie.h"
#include "terminalprueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

class PruebaPuertoSerie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesExactos_data();
    void bytesExactos();
    void veinticincoEscriturasYCerrar();
    void destruirEntregaLoPendiente();
    void velocidadAplicada_data();
    void velocidadAplicada();
    void configuracionQueElPuertoNoToma_data();
    void configuracionQueElPuertoNoToma();
    void settingsMalFormados_data();
    void settingsMalFormados();
    void settingsCorrectos();
    void ordenDeLosPuertos();
    void puertoInexistente();
    void puertoOcupado();
    void ocupadoSinArchivoDeBloqueo();
    void sinPermiso();
    void dispositivoDesaparece();
    void errorPasajeroNoCierra();
    void cerrarConLineaLlena();
    void escribirSinAbrir();

private:
    // A port whose only device is `terminal`, configured as port 1; and the
    // same, open.
    std::unique_ptr<PuertoSerie> Preparado(const TerminalPrueba &terminal,
                                           const QString &settings = QStringLiteral("9600, n, 8, 1"));
    std::unique_ptr<PuertoSerie> Abierto(const TerminalPrueba &terminal,
                                         const QString &settings = QStringLiteral("9600, n, 8, 1"));
};

namespace {

FuenteDispositivos Fuente(QList<DispositivoSerie> dispositivos)
{
    return [dispositivos] { return dispositivos; };
}

QString DescripcionDe(const std::function<void()> &operacion)
{
    try {
        operacion();
    } catch (const ErrorPuerto &error) {
        return error.Descripcion();
    }
    return {};
}

} // namespace

std::unique_ptr<PuertoSerie> PruebaPuertoSerie::Preparado(const TerminalPrueba &terminal,
                                                          const QString &settings)
{
    auto puerto = std::make_unique<PuertoSerie>();
    puerto->FijarFuenteDispositivos(Fuente({terminal.Dispositivo()}));
    puerto->FijarConfiguracion(settings);
    puerto->FijarPuerto(1);
    return puerto;
}

std::unique_ptr<PuertoSerie> PruebaPuertoSerie::Abierto(const TerminalPrueba &terminal,
                                                        const QString &settings)
{
    auto puerto = Preparado(terminal, settings);
    puerto->Abrir();
    return puerto;
}

void PruebaPuertoSerie::bytesExactos_data()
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

void PruebaPuertoSerie::bytesExactos()
{
    QFETCH(QByteArray, bytes);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    puerto->Escribir(bytes);
    QCOMPARE(terminal.Leer(bytes.size()).toHex(' '), bytes.toHex(' '));
}

void PruebaPuertoSerie::veinticincoEscriturasYCerrar()
{
    // Closing right after writing must not drop what is still queued.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("1200, n, 8, 1"));
    QByteArray esperado;
    for (int i = 0; i < 25; ++i) {
        const QByteArray parte = QByteArray::number(i) + '\n';
        puerto->Escribir(parte);
        esperado += parte;
    }
    puerto->Cerrar();
    QVERIFY(!puerto->Abierto());
    QCOMPARE(terminal.Leer(esperado.size()), esperado);
}

void PruebaPuertoSerie::destruirEntregaLoPendiente()
{
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    puerto->Escribir(QByteArray::fromHex("1b4000"));
    puerto.reset();
    QCOMPARE(terminal.Leer(3).toHex(), QByteArray("1b4000"));
}

void PruebaPuertoSerie::velocidadAplicada_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<quint32>("velocidad");
    QTest::addColumn<bool>("dosBitsParada");
    QTest::newRow("9600 estandar") << "9600, n, 8, 1" << 9600u << false;
    QTest::newRow("115200 estandar") << "115200, n, 8, 2" << 115200u << true;
    QTest::newRow("7200 no estandar") << "7200, n, 8, 1" << 7200u << false;
    QTest::newRow("14400 no estandar") << "14400, n, 8, 1" << 14400u << false;
    QTest::newRow("128000 no estandar") << "128000, n, 8, 2" << 128000u << true;
}

void PruebaPuertoSerie::velocidadAplicada()
{
    QFETCH(QString, settings);
    QFETCH(quint32, velocidad);
    QFETCH(bool, dosBitsParada);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, settings);
    QCOMPARE(terminal.Velocidad(), velocidad);
    QCOMPARE(terminal.DosBitsParada(), dosBitsParada);
}

void PruebaPuertoSerie::configuracionQueElPuertoNoToma_data()
{
    // A pseudo-terminal always keeps 8 data bits and no parity, as a driver
    // that cannot do the framing asked for would.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("paridad par") << "9600, e, 8, 1" << "sin paridad en lugar de paridad par";
    QTest::newRow("paridad impar") << "9600, o, 8, 1" << "sin paridad en lugar de paridad impar";
    QTest::newRow("7 bits") << "9600, n, 7, 1" << "8 bits de datos en lugar de 7";
    QTest::newRow("5 bits") << "9600, n, 5, 2" << "8 bits de datos en lugar de 5";
    QTest::newRow("4 bits") << "9600, n, 4, 1" << "no admite 4 bits de datos";
    QTest::newRow("1.5 fuera de un UART") << "9600, n, 5, 1.5" << "no admite 1.5 bits de parada";
    QTest::newRow("1.5 con 8 bits") << "9600, n, 8, 1.5" << "no admite 1.5 bits de parada";
}

void PruebaPuertoSerie::configuracionQueElPuertoNoToma()
{
    QFETCH(QString, settings);
    QFETCH(QString, motivo);
    TerminalPrueba terminal;
    auto puerto = Preparado(terminal, settings);
    const QString descripcion = DescripcionDe([&] { puerto->Abrir(); });
    QVERIFY2(descripcion.contains(motivo), qPrintable(descripcion));
    QVERIFY(!puerto->Abierto());
    QVERIFY(terminal.LeerDurante(20).isEmpty());
    QVERIFY_THROWS_EXCEPTION(ErrorPuerto, puerto->Escribir("x"));

    // The same object opens again once the settings are ones it can take.
    puerto->FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto->Abrir();
    puerto->Escribir("ok");
    QCOMPARE(terminal.Leer(2), QByteArray("ok"));
}

void PruebaPuertoSerie::settingsMalFormados_data()
{
    QTest::addColumn<QString>("settings");
    QTest::newRow("vacio") << "";
    QTest::newRow("campos vacios") << ", , , ";
    QTest::newRow("sin velocidad") << ", n, 8, 1";
    QTest::newRow("sin espacios") << "9600,n,8,1";
    QTest::newRow("tres campos") << "9600, n, 8";
    QTest::newRow("cinco campos") << "9600, n, 8, 1, 1";
    QTest::newRow("velocidad fuera de lista") << "9601, n, 8, 1";
    QTest::newRow("paridad mayuscula") << "9600, N, 8, 1";
    QTest::newRow("paridad desconocida") << "9600, m, 8, 1";
    QTest::newRow("9 bits") << "9600, n, 9, 1";
    QTest::newRow("3 bits") << "9600, n, 3, 1";
    QTest::newRow("parada 3") << "9600, n, 8, 3";
    QTest::newRow("parada con coma") << "9600, n, 8, 1,5";
    QTest::newRow("espacio al final") << "9600, n, 8, 1 ";
}

void PruebaPuertoSerie::settingsMalFormados()
{
    QFETCH(QString, settings);
    PuertoSerie puerto;
    const QString descripcion = DescripcionDe([&] { puerto.FijarConfiguracion(settings); });
    QVERIFY(descripcion.startsWith(QStringLiteral("La configuración de la línea")));
}

void PruebaPuertoSerie::settingsCorrectos()
{
    const ConfiguracionLinea linea = LeerSettings(QStringLiteral("1200, o, 5, 1.5"));
    QCOMPARE(linea.velocidad, 1200);
    QCOMPARE(linea.paridad, 'o');
    QCOMPARE(linea.bitsDatos, 5);
    QCOMPARE(linea.bitsParada, BitsParada::UnoYMedio);
    QCOMPARE(LeerSettings(QStringLiteral("128000, e, 4, 2")).bitsParada, BitsParada::Dos);
}

void PruebaPuertoSerie::ordenDeLosPuertos()
{
    // A sysfs of our own: what counts is which nodes have hardware, and
    // their order.
    QTemporaryDir sys;
    QVERIFY(sys.isValid());
    const auto nodo = [&](const QString &nombre, const char *tipo = nullptr, bool conDispositivo = true) {
        QDir(sys.path()).mkpath(nombre + (conDispositivo ? QStringLiteral("/device") : QString()));
        if (tipo) {
            QFile archivo(sys.filePath(nombre + QStringLiteral("/type")));
            QVERIFY(archivo.open(QIODevice::WriteOnly));
            archivo.write(tipo);
        }
    };
    nodo("ttyACM0");
    nodo("ttyUSB1");
    nodo("ttyS10", "4\n");
    nodo("ttyUSB0");
    nodo("ttyS1", "0\n");
    nodo("ttyAMA0");
    nodo("ttyS2", "4\n");
    nodo("ttyS0", "4\n");
    nodo("tty0", nullptr, false);
    nodo("console", nullptr, false);
    nodo("ptmx", nullptr, false);

    // Device paths under a folder of no devices: nothing here is ever opened.
    const QList<DispositivoSerie> lista = ListarDispositivosSerie(sys.path(), QStringLiteral("/nodo"));
    QStringList rutas;
    for (const DispositivoSerie &dispositivo : lista)
        rutas << dispositivo.ruta;
    QCOMPARE(rutas, (QStringList{"/nodo/ttyS0", "/nodo/ttyS2", "/nodo/ttyS10", "/nodo/ttyAMA0",
                                 "/nodo/ttyUSB0", "/nodo/ttyUSB1", "/nodo/ttyACM0"}));
    QVERIFY(lista[0].admiteUnoYMedio);
    QVERIFY(!lista[4].admiteUnoYMedio);
    QCOMPARE(DispositivoDePuerto(5, lista)->ruta, QStringLiteral("/nodo/ttyUSB0"));
    QVERIFY(!DispositivoDePuerto(8, lista));
    QVERIFY(!DispositivoDePuerto(0, lista));
}

void PruebaPuertoSerie::puertoInexistente()
{
    PuertoSerie puerto;
    puerto.FijarFuenteDispositivos(
        Fuente({{QStringLiteral("/nodo/ttyS0"), true}, {QStringLiteral("/nodo/ttyUSB0"), false}}));
    QCOMPARE(DescripcionDe([&] { puerto.FijarPuerto(3); }),
             QStringLiteral("No existe el puerto 3. Puertos serie de este sistema: "
                            "1 = /nodo/ttyS0, 2 = /nodo/ttyUSB0."));
    puerto.FijarFuenteDispositivos(Fuente({}));
    QCOMPARE(DescripcionDe([&] { puerto.FijarPuerto(1); }),
             QStringLiteral("No existe el puerto 1. Este sistema no tiene puertos serie."));
}

void PruebaPuertoSerie::puertoOcupado()
{
    TerminalPrueba terminal;
    auto primero = Abierto(terminal);
    auto segundo = Preparado(terminal);
    const QString descripcion = DescripcionDe([&] { segundo->Abrir(); });
    QCOMPARE(descripcion, QStringLiteral("El puerto 1 (%1) está en uso por otro programa "
                                         "(proceso %2). Ciérrelo y vuelva a intentar.")
                              .arg(terminal.Esclavo())
                              .arg(::getpid()));
    QVERIFY(!segundo->Abierto());

    primero->Cerrar();
    segundo->Abrir();
    QVERIFY(segundo->Abierto());
}

void PruebaPuertoSerie::ocupadoSinArchivoDeBloqueo()
{
    // Another program may hold the port exclusively without a lock file.
    if (::geteuid() == 0)
        QSKIP("el uso exclusivo (TIOCEXCL) no detiene a root");
    TerminalPrueba terminal;
    const int otro = ::open(QFile::encodeName(terminal.Esclavo()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(otro >= 0);
    QCOMPARE(::ioctl(otro, TIOCEXCL), 0);
    auto puerto = Preparado(terminal);
    const QString descripcion = DescripcionDe([&] { puerto->Abrir(); });
    ::close(otro);
    QCOMPARE(descripcion, QStringLiteral("El puerto 1 (%1) está en uso por otro programa. "
                                         "Ciérrelo y vuelva a intentar.")
                              .arg(terminal.Esclavo()));
}

void PruebaPuertoSerie::sinPermiso()
{
    if (::geteuid() == 0)
        QSKIP("root abre cualquier dispositivo");
    TerminalPrueba terminal;
    QVERIFY(QFile::setPermissions(terminal.Esclavo(), QFileDevice::ReadOwner));
    auto puerto = Preparado(terminal);
    const QString descripcion = DescripcionDe([&] { puerto->Abrir(); });
    QVERIFY2(descripcion.startsWith(QStringLiteral("No tiene permiso para usar el puerto 1")),
             qPrintable(descripcion));
    QVERIFY(descripcion.contains(QStringLiteral("grupo «")));
}

void PruebaPuertoSerie::dispositivoDesaparece()
{
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    QSignalSpy perdido(puerto.get(), &PuertoSerie::PuertoPerdido);
    terminal.Cerrar();
    QTRY_COMPARE(perdido.size(), 1);
    QVERIFY(!puerto->Abierto());
    QTest::qWait(200);
    QCOMPARE(perdido.size(), 1);
    QVERIFY(perdido.at(0).at(0).toString().startsWith(
        QStringLiteral("Se perdió la conexión con el puerto 1")));

    TerminalPrueba otra;
    puerto->FijarFuenteDispositivos(Fuente({otra.Dispositivo()}));
    puerto->FijarPuerto(1);
    puerto->Abrir();
    puerto->Escribir("de nuevo");
    QCOMPARE(otra.Leer(8), QByteArray("de nuevo"));
}

void PruebaPuertoSerie::errorPasajeroNoCierra()
{
    // Qt reports a passing EAGAIN as a ResourceError, as it does an unplug.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    QSignalSpy perdido(puerto.get(), &PuertoSerie::PuertoPerdido);
    auto *serie = puerto->findChild<QSerialPort *>();
    QVERIFY(serie);
    Q_EMIT serie->errorOccurred(QSerialPort::ResourceError);
    QTest::qWait(50);
    QCOMPARE(perdido.size(), 0);
    QVERIFY(puerto->Abierto());
    puerto->Escribir("sigue");
    QCOMPARE(terminal.Leer(5), QByteArray("sigue"));
}

void PruebaPuertoSerie::cerrarConLineaLlena()
{
    // A device that takes nothing more: closing may not hang the window, and
    // says how much was lost.
    TerminalPrueba terminal;
    terminal.Llenar();
    auto puerto = Abierto(terminal, QStringLiteral("115200, n, 8, 1"));
    puerto->Escribir(QByteArray(100, 'a'));
    QElapsedTimer reloj;
    reloj.start();
    const QString descripcion = DescripcionDe([&] { puerto->Cerrar(); });
    QVERIFY(reloj.elapsed() < 3000);
    QVERIFY(!puerto->Abierto());
    QCOMPARE(descripcion, QStringLiteral("No se enviaron 100 bytes al puerto 1 (%1): el "
                                         "dispositivo no los recibió a tiempo. El puerto se cerró.")
                              .arg(terminal.Esclavo()));
}

void PruebaPuertoSerie::escribirSinAbrir()
{
    PuertoSerie puerto;
    QCOMPARE(DescripcionDe([&] { puerto.Escribir("x"); }),
             QStringLiteral("El puerto no está abierto."));
    puerto.Cerrar();  // closing a closed port is no error
    QCOMPARE(DescripcionDe([&] { puerto.Abrir(); }),
             QStringLiteral("No se fijó la configuración de la línea."));
}

QTEST_GUILESS_MAIN(PruebaPuertoSerie)
#include "prueba_puertoserie.moc"
