// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/bloqueo.h"
#include "serie/errorpuerto.h"
#include "serie/puertoserie.h"
#include "serie/registro.h"
#include "latido.h"
#include "otroprograma.h"
#include "terminalprueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

// Puts something at a lock path; the second path is another serial device
// that it may point at.
using ArmarBloqueo = std::function<void(const QByteArray &archivo, const QByteArray &otroDispositivo)>;
// Lets a row of test data carry a function, so each row of loQueNoEsUnBloqueoComun can build its
// own kind of obstacle.
Q_DECLARE_METATYPE(ArmarBloqueo)

class PruebaPuertoSerie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesExactos_data();
    void bytesExactos();
    void veinticincoEscriturasYCerrar();
    void destruirEntregaLoPendiente_data();
    void destruirEntregaLoPendiente();
    void velocidadAplicada_data();
    void velocidadAplicada();
    void configuracionQueElPuertoNoToma_data();
    void configuracionQueElPuertoNoToma();
    void paradaRechazadaAntesDeAbrir_data();
    void paradaRechazadaAntesDeAbrir();
    void paradaAceptadaLlegaAlControlador();
    void seisBitsEnUnFtdi();
    void bloqueoDeOtroPrograma_data();
    void bloqueoDeOtroPrograma();
    void loQueNoEsUnBloqueoComun_data();
    void loQueNoEsUnBloqueoComun();
    void bloqueoAMedioHacerOPropio_data();
    void bloqueoAMedioHacerOPropio();
    void bloqueoIlegible();
    void bloqueoQueCambiaDeForma();
    void otroProgramaConFlock();
    void flockMientrasEstaAbierto();
    void descartarLoPendiente();
    void puertoInexistente();
    void puertoOcupado();
    void ocupadoSinArchivoDeBloqueo();
    void sinPermiso();
    void dispositivoDesaparece_data();
    void dispositivoDesaparece();
    void lineaLlenaNoEsPerdida();
    void cerrarConLineaLlena();
    void escribirSinAbrir();
    void registroParaUnInforme();

private:
    // A port whose only device is `terminal`, configured as port 1; and the
    // same, open.
    std::unique_ptr<PuertoSerie> Preparado(const TerminalPrueba &terminal,
                                           const QString &settings = QStringLiteral("9600, n, 8, 1"));
    std::unique_ptr<PuertoSerie> Abierto(const TerminalPrueba &terminal,
                                         const QString &settings = QStringLiteral("9600, n, 8, 1"));
};

namespace {

// The list is captured by value, so each call gives the same devices. Tests where devices come and
// go pass their own lambda, which refers to a list they can change.
FuenteDispositivos Fuente(QList<DispositivoSerie> dispositivos)
{
    return [dispositivos] { return dispositivos; };
}

// The driver name is just text handed to PuertoSerie. That lets a test pair a pseudo-terminal, or
// a path that leads nowhere, with the name of a real adapter's driver.
DispositivoSerie Dispositivo(const QString &ruta, const QString &controlador = {})
{
    DispositivoSerie dispositivo;
    dispositivo.ruta = ruta;
    dispositivo.controlador = controlador;
    return dispositivo;
}

// Milliseconds of processor time that this thread spent on `hacer`: time
// waiting for a processor is not counted, so a busy machine does not add.
qint64 TiempoDeProcesador(const std::function<void()> &hacer)
{
    const auto ahora = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        // Whole milliseconds, the rest cut off: 1 s and 250900000 ns give 1250.
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 antes = ahora();
    hacer();
    return ahora() - antes;
}

// Runs the operation and returns the text of the ErrorPuerto it throws, or an empty string if it
// throws none, so empty means that it worked. Other exceptions pass through and fail the test.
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

// The source lists a single device, so the number 1 is the only one it can have. Nothing is opened
// yet, which leaves room for tests that expect Abrir to refuse.
std::unique_ptr<PuertoSerie> PruebaPuertoSerie::Preparado(const TerminalPrueba &terminal,
                                                          const QString &settings)
{
    auto puerto = std::make_unique<PuertoSerie>(Fuente({terminal.Dispositivo()}), terminal.CarpetasBloqueo());
    puerto->FijarConfiguracion(settings);
    puerto->FijarPuerto(1);
    return puerto;
}

// A refusal to open is thrown from here as ErrorPuerto; tests that want to look at the refusal
// start from Preparado instead.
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
    // Zeros at the start, in the middle and at the end would cut the data short if it were ever
    // handled as a C string.
    QTest::newRow("con ceros") << QByteArray::fromHex("00410000ff00");
    // A terminal line with output processing on would turn LF into CR LF, which a printer or
    // instrument would take as different data.
    QTest::newRow("LF y CR sin traducir") << QByteArray::fromHex("0a0d0a");
    // The lambda is called on the spot and gives the 256 values 00 to ff, control characters such
    // as XON and XOFF among them.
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
    // Compared as spaced hex so that a failure shows which byte differs, including those that
    // can't be printed.
    QCOMPARE(terminal.Leer(bytes.size()).toHex(' '), bytes.toHex(' '));
}

void PruebaPuertoSerie::veinticincoEscriturasYCerrar()
{
    // Closing right after writing must not drop what is still queued.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("1200, n, 8, 1"));
    QByteArray esperado;
    // Small separate writes, to show that they keep their order: the numbers 0 to 24, each with a
    // line feed, make 10 × 2 + 15 × 3 = 65 bytes.
    for (int i = 0; i < 25; ++i) {
        const QByteArray parte = QByteArray::number(i) + '\n';
        puerto->Escribir(parte);
        esperado += parte;
    }
    // The window closes once nothing is left to go, the adapter's own
    // buffer included.
    QTRY_VERIFY(puerto->SalidaTerminada());
    // Cerrar throws when bytes were lost, and nothing catches it here, so a loss fails the test
    // even before the bytes are compared.
    puerto->Cerrar();
    QVERIFY(!puerto->Abierto());
    QCOMPARE(terminal.Leer(esperado.size()), esperado);
}

void PruebaPuertoSerie::destruirEntregaLoPendiente_data()
{
    QTest::addColumn<bool>("lleno"); // the device had stopped reading: the bytes are still TQX's
    QTest::newRow("en el controlador") << false;
    QTest::newRow("en la cola de TQX") << true;
}

void PruebaPuertoSerie::destruirEntregaLoPendiente()
{
    // Destroying never waits, and what was queued still goes out.
    QFETCH(bool, lleno);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    if (lleno)
        terminal.Llenar();
    puerto->Escribir(QByteArray::fromHex("1b4000"));
    // Pendientes counts only what TQX still holds. With room on the line the three bytes have
    // already gone to the driver and it gives 0; on a full line it gives 3.
    QCOMPARE(puerto->Pendientes(), lleno ? 3 : 0);
    // The port object is gone from here on, so whatever still sends the bytes must not depend on
    // it.
    puerto.reset();
    QByteArray leidos;
    // The condition is evaluated again at each try, and each time adds what has arrived since.
    // Reading also makes room on the line for the queued bytes to follow.
    QTRY_VERIFY((leidos += terminal.LeerDisponible()).endsWith(QByteArray::fromHex("1b4000")));
    // Llenar fills the line with 'x'. Without those, exactly the three bytes must be left: none
    // lost, none sent twice.
    QCOMPARE(leidos.replace('x', QByteArray()).toHex(), QByteArray("1b4000"));
}

void PruebaPuertoSerie::velocidadAplicada_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<quint32>("velocidad");
    QTest::addColumn<bool>("dosBitsParada");
    QTest::newRow("9600 estandar") << "9600, n, 8, 1" << 9600u << false;
    QTest::newRow("115200 estandar") << "115200, n, 8, 2" << 115200u << true;
    // 7200, 14400 and 128000 have no termios constant of their own on Linux, so they need another
    // way of setting the speed than 9600 and 115200 do.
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
    // The speed is asked of the terminal and not of PuertoSerie, so it shows what was really
    // applied.
    QCOMPARE(terminal.Velocidad(), velocidad);
    QCOMPARE(terminal.DosBitsParada(), dosBitsParada);
}

void PruebaPuertoSerie::configuracionQueElPuertoNoToma_data()
{
    // A pseudo-terminal always keeps 8 data bits and no parity, as a driver
    // that cannot do the framing asked for would.
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("paridad par") << "9600, e, 8, 1"
                                 << "sin paridad en lugar de paridad par";
    QTest::newRow("paridad impar") << "9600, o, 8, 1"
                                   << "sin paridad en lugar de paridad impar";
    QTest::newRow("7 bits") << "9600, n, 7, 1"
                            << "8 bits de datos en lugar de 7";
    QTest::newRow("5 bits") << "9600, n, 5, 1"
                            << "8 bits de datos en lugar de 5";
    // With 5 data bits, what the stop bit flag sends depends on the chip. This device comes with
    // no known driver, so the request is refused and not guessed at.
    QTest::newRow("2 con 5 bits sin controlador") << "9600, n, 5, 2"
                                                  << "no admite 2 bits de parada con 5";
    QTest::newRow("4 bits") << "9600, n, 4, 1"
                            << "no admite 4 bits de datos";
    QTest::newRow("1.5 fuera de un UART") << "9600, n, 5, 1.5"
                                          << "no admite 1.5 bits de parada";
    QTest::newRow("1.5 con 8 bits") << "9600, n, 8, 1.5"
                                    << "no admite 1.5 bits de parada";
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
    // A refused open must not have sent anything to the device.
    QVERIFY(terminal.LeerDurante(20).isEmpty());
    QVERIFY_THROWS_EXCEPTION(ErrorPuerto, puerto->Escribir("x"));

    // The same object opens again once the settings are ones it can take.
    puerto->FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    // The port is not chosen again: a failed open keeps the choice, and only the settings had to
    // change.
    puerto->Abrir();
    puerto->Escribir("ok");
    QCOMPARE(terminal.Leer(2), QByteArray("ok"));
}

void PruebaPuertoSerie::paradaRechazadaAntesDeAbrir_data()
{
    QTest::addColumn<QString>("controlador");
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("motivo");
    // The same flag stands for different lengths with 5 data bits: an 8250 sends 1.5 stop bits and
    // a cp210x sends 2. Each is refused the length it can't send, and the message says what would
    // go out instead.
    QTest::newRow("2 en un UART") << "8250"
                                  << "9600, n, 5, 2"
                                  << "envía 1.5 en su lugar";
    QTest::newRow("1.5 en un cp210x") << "cp210x"
                                      << "9600, n, 5, 1.5"
                                      << "envía 2 bits de parada";
    // This driver is named, but how it treats 5 data bits is not known, and that counts as a
    // refusal too.
    QTest::newRow("2 sin saber") << "ch341-uart"
                                 << "9600, n, 5, 2"
                                 << "no se sabe";
    // 1.5 stop bits go only with 5 data bits, so with 7 even a UART is refused.
    QTest::newRow("1.5 con 7 bits") << "8250"
                                    << "9600, e, 7, 1.5"
                                    << "con 7 bits de datos";
    // ftdi_sio keeps CS5 in termios while the chip sends 8 data bits: no
    // read-back could tell.
    QTest::newRow("5 bits en un FTDI") << "ftdi_sio"
                                       << "1200, n, 5, 2"
                                       << "el adaptador FTDI envía 8 en su lugar. Los adaptadores FTDI solo "
                                          "envían 7 u 8 bits de datos: elija 7 u 8.";
    // Both the data bits and the stop bits could be objected to here; the message must be about
    // the data bits, because no choice of stop bits would help.
    QTest::newRow("5 bits en un FTDI con 1.5") << "ftdi_sio"
                                               << "1200, n, 5, 1.5"
                                               << "no puede enviar 5 bits de datos";
}

void PruebaPuertoSerie::paradaRechazadaAntesDeAbrir()
{
    // The path leads to no device: a refusal that came after trying to open
    // it would say so instead.
    QFETCH(QString, controlador);
    QFETCH(QString, settings);
    QFETCH(QString, motivo);
    const QTemporaryDir bloqueos;
    // The driver name alone decides these refusals, so no device is needed. The lock folder is a
    // fresh one, which keeps the system's own locks out of the result.
    PuertoSerie puerto(Fuente({Dispositivo(QStringLiteral("/nodo/ttyX0"), controlador)}), {bloqueos.path()});
    puerto.FijarConfiguracion(settings);
    puerto.FijarPuerto(1);
    const QString descripcion = DescripcionDe([&] { puerto.Abrir(); });
    QVERIFY2(descripcion.startsWith(QStringLiteral("El puerto 1 (/nodo/ttyX0) no ")),
             qPrintable(descripcion));
    QVERIFY2(descripcion.contains(motivo), qPrintable(descripcion));
    QVERIFY(!puerto.Abierto());
}

void PruebaPuertoSerie::paradaAceptadaLlegaAlControlador()
{
    // A pseudo-terminal standing in for a pl2303 adapter: 1.5 passes the
    // rule and is asked as CSTOPB; the pseudo-terminal then keeps 8 bits,
    // which the read-back catches.
    TerminalPrueba terminal;
    // Without a driver name, 5 data bits with special stop bits would be refused before opening,
    // and the read-back would not be reached.
    PuertoSerie puerto(Fuente({Dispositivo(terminal.Esclavo(), QStringLiteral("pl2303"))}),
                       terminal.CarpetasBloqueo());
    puerto.FijarConfiguracion(QStringLiteral("1200, n, 5, 1.5"));
    puerto.FijarPuerto(1);
    const QString descripcion = DescripcionDe([&] { puerto.Abrir(); });
    QVERIFY2(descripcion.contains(QStringLiteral("8 bits de datos en lugar de 5")), qPrintable(descripcion));
    // The stop bits did take effect, so the refusal must name only the data bits as different.
    QVERIFY2(!descripcion.contains(QStringLiteral("otros bits de parada")), qPrintable(descripcion));
}

void PruebaPuertoSerie::seisBitsEnUnFtdi()
{
    // ftdi_sio puts back the old size for CS6, as a pseudo-terminal keeps 8:
    // the read-back refuses it, and says what the adapter takes.
    TerminalPrueba terminal;
    PuertoSerie puerto(Fuente({Dispositivo(terminal.Esclavo(), QStringLiteral("ftdi_sio"))}),
                       terminal.CarpetasBloqueo());
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 6, 1"));
    puerto.FijarPuerto(1);
    const QString descripcion = DescripcionDe([&] { puerto.Abrir(); });
    QVERIFY2(descripcion.contains(QStringLiteral("8 bits de datos en lugar de 6")), qPrintable(descripcion));
    // The advice has to close the message: the mismatch alone would not tell the user which sizes
    // to choose.
    QVERIFY2(descripcion.endsWith(
                 QStringLiteral("Su controlador (ftdi_sio) solo admite 7 u 8 bits de datos.")),
             qPrintable(descripcion));
    QVERIFY(!puerto.Abierto());
}

void PruebaPuertoSerie::bloqueoDeOtroPrograma_data()
{
    QTest::addColumn<bool>("formatoQt");     // Qt's lines, or the plain UUCP PID
    QTest::addColumn<bool>("vivo");          // the PID is a running process
    QTest::addColumn<bool>("viejo");         // written a day ago
    QTest::addColumn<bool>("exclusivo");     // the holder also set TIOCEXCL
    QTest::addColumn<bool>("deOtroUsuario"); // owned by another user (needs root)
    QTest::addColumn<bool>("huecos");        // 3 GiB of holes after the line, which take no disk
    // The UUCP form is the PID padded on the left to 10 characters and a line feed: 4321 becomes
    // six spaces, "4321" and the line feed. The Qt form has the PID, an empty line for the
    // application name, and the host name.
    QTest::newRow("uucp") << false << true << false << false << false << false;
    QTest::newRow("uucp viejo") << false << true << true << false << false << false;
    QTest::newRow("qt sin aplicacion") << true << true << false << false << false << false;
    QTest::newRow("uucp con uso exclusivo") << false << true << false << true << false << false;
    QTest::newRow("uucp de otro usuario") << false << true << false << false << true << false;
    QTest::newRow("uucp de un proceso muerto") << false << false << false << false << false << false;
    QTest::newRow("qt de un proceso muerto") << true << false << true << false << false << false;
    // A lock holds one short line, and no more of it is read.
    QTest::newRow("uucp muerto con 3 GiB de huecos") << false << false << true << false << false << true;
}

void PruebaPuertoSerie::bloqueoDeOtroPrograma()
{
    QFETCH(bool, formatoQt);
    QFETCH(bool, vivo);
    QFETCH(bool, viejo);
    QFETCH(bool, exclusivo);
    QFETCH(bool, deOtroUsuario);
    QFETCH(bool, huecos);
    if (deOtroUsuario && ::geteuid() != 0)
        QSKIP("solo root puede dejar un archivo a nombre de otro usuario");

    TerminalPrueba terminal;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const OtroPrograma otro(vivo);
    // The lock's name comes from the device path, so PuertoSerie finds this file only if it works
    // out the same name for the same device.
    const QString archivo = carpeta.filePath(NombreBloqueo(terminal.Esclavo()));
    {
        // The block closes the file before the port is opened, so the whole lock is on disk by
        // then.
        QFile bloqueo(archivo);
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.write(formatoQt ? QByteArray::number(otro.Pid()) + "\n\n"
                              + QSysInfo::machineHostName().toUtf8() + "\n"
                                : QByteArray::number(otro.Pid()).rightJustified(10, ' ') + '\n');
        // 3 << 30 is 3221225472 bytes. They read as zeros, so code that read the file to its end
        // would have 3 GiB to go through.
        if (huecos)
            QVERIFY(bloqueo.resize(qint64(3) << 30));
        if (viejo)
            QVERIFY(bloqueo.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                        QFileDevice::FileModificationTime));
    }
    // The root of a user namespace, as in a package build without root, may
    // not give a file away either.
    if (deOtroUsuario && ::chown(QFile::encodeName(archivo).constData(), 65534, 65534) != 0)
        QSKIP("este usuario no puede dar un archivo a otro usuario");
    QFile leido(archivo);
    QVERIFY(leido.open(QIODevice::ReadOnly));
    // Reading is capped at 4096 bytes here as well, or the row with holes would load 3 GiB into
    // the test itself.
    const QByteArray contenido = leido.read(4096);
    const QDateTime fecha = QFileInfo(archivo).lastModified();

    // -1 means that there is no descriptor to close later, as 0 would be a valid one.
    int conExclusivo = -1;
    if (exclusivo) {
        conExclusivo = ::open(QFile::encodeName(terminal.Esclavo()).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(conExclusivo >= 0);
        // TIOCEXCL makes later opens of the device fail, except for root. The refusal must still
        // name the process from the lock file, which the failed open alone could not tell.
        QCOMPARE(::ioctl(conExclusivo, TIOCEXCL), 0);
    }
    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    QString descripcion;
    // Processor time is measured, not time on the clock, so a slow machine doesn't fail the test
    // but reading through the holes would.
    const qint64 ms = TiempoDeProcesador([&] { descripcion = DescripcionDe([&] { puerto.Abrir(); }); });
    QVERIFY2(ms < 200, qPrintable(u"%1 ms de procesador"_s.arg(ms)));
    if (conExclusivo >= 0)
        ::close(conExclusivo);

    // A live holder must be named by its PID, and its lock must come through the attempt with the
    // same content and the same date: not deleted, not rewritten.
    if (vivo) {
        QCOMPARE(descripcion,
                 QStringLiteral("El puerto 1 (%1) está en uso por otro programa "
                                "(proceso %2). Ciérrelo y vuelva a intentar.")
                     .arg(terminal.Esclavo())
                     .arg(otro.Pid()));
        QVERIFY(!puerto.Abierto());
        QFile despues(archivo);
        QVERIFY2(despues.open(QIODevice::ReadOnly), "el archivo de bloqueo del otro programa se borró");
        QCOMPARE(despues.read(4096), contenido);
        QCOMPARE(QFileInfo(archivo).lastModified(), fecha);
    } else {
        // A stale lock holds nobody back.
        QVERIFY2(descripcion.isEmpty(), qPrintable(descripcion));
        QVERIFY(puerto.Abierto());
    }
}

void PruebaPuertoSerie::loQueNoEsUnBloqueoComun_data()
{
    // Any local user may put anything at a lock path in /run/lock.
    QTest::addColumn<ArmarBloqueo>("armar");
    // Paths and process numbers are known only once the test runs, so the rows hold the marks
    // {archivo}, {otro} and {padre}, which the test replaces.
    QTest::addColumn<QString>("queHay"); // how the refusal names it
    // Left a minute ago: a lock only an instant old may still be being made.
    const auto escribir = [](const QByteArray &contenido) {
        // The content is copied into the inner lambda because that one runs later, in the test,
        // when escribir and its argument no longer exist.
        return [contenido](const QByteArray &archivo, const QByteArray &) {
            QFile bloqueo(QFile::decodeName(archivo));
            QVERIFY(bloqueo.open(QIODevice::WriteOnly));
            bloqueo.write(contenido);
            // The bytes must reach the file before its date is set: a write that came at closing
            // would bring the date back to now.
            QVERIFY(bloqueo.flush());
            QVERIFY(bloqueo.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                        QFileDevice::FileModificationTime));
        };
    };
    // Opening a FIFO for reading blocks until someone writes to it, so a lock reader that opened
    // it in the plain way would hang the window.
    QTest::newRow("fifo") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        QCOMPARE(::mkfifo(archivo.constData(), 0666), 0);
    }) << "hay una tubería con nombre (FIFO), no un archivo";
    // Following this link would open someone else's serial device, and merely opening one can move
    // its control lines. The test watches that device for it.
    QTest::newRow("enlace a otro dispositivo")
        << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &otro) {
               QCOMPARE(::symlink(otro.constData(), archivo.constData()), 0);
           })
        << "hay un enlace simbólico a «{otro}», no un archivo";
    QTest::newRow("enlace colgante") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        QCOMPARE(::symlink("/nodo/ttyUSB9", archivo.constData()), 0);
    }) << "hay un enlace simbólico a «/nodo/ttyUSB9», no un archivo";
    // The message has to propose "rm -r", as plain rm does not remove a folder.
    QTest::newRow("carpeta")
        << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
               QCOMPARE(::mkdir(archivo.constData(), 0777), 0);
           })
        << "hay una carpeta, no un archivo. TQX no lo abre ni abre el puerto mientras esté ahí: "
           "bórrelo con «rm -r {archivo}»";
    QTest::newRow("socket") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        // bind creates the socket's entry in the folder, and it stays there after the descriptor
        // is closed.
        const int enchufe = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        // The structure starts zeroed and the last byte is never copied over, so the path stays
        // terminated even if it was cut.
        std::strncpy(direccion.sun_path, archivo.constData(), sizeof direccion.sun_path - 1);
        QCOMPARE(::bind(enchufe, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion), 0);
        ::close(enchufe);
    }) << "hay un socket, no un archivo";
    QTest::newRow("vacio") << ArmarBloqueo(escribir({}))
                           << "el archivo {archivo}, que no tiene número de proceso";
    QTest::newRow("sin numero") << ArmarBloqueo(escribir("ocupado\n"))
                                << "el archivo {archivo}, que no tiene número de proceso";
    QTest::newRow("zombi") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        // A child that ended and that this process does not reap yet.
        const pid_t hijo = ::fork();
        if (hijo == 0)
            ::_exit(0);
        QVERIFY(hijo > 0);
        // WNOWAIT looks at the ended child without reaping it, so it stays a zombie. With WNOHANG
        // the call also returns 0 while the child still runs; si_pid is then 0, which is why it is
        // compared too.
        QTRY_VERIFY([hijo] {
            siginfo_t estado{};
            return ::waitid(P_PID, hijo, &estado, WEXITED | WNOHANG | WNOWAIT) == 0 && estado.si_pid == hijo;
        }());
        QFile bloqueo(QFile::decodeName(archivo));
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        // A zombie keeps its PID, so a check that only asks whether the number exists would take
        // it for a running program.
        bloqueo.write(QByteArray::number(hijo).rightJustified(10, ' ') + '\n');
    }) << "que ya terminó pero su proceso padre ({padre}) todavía no lo recogió";
}

void PruebaPuertoSerie::loQueNoEsUnBloqueoComun()
{
    QFETCH(ArmarBloqueo, armar);
    QFETCH(QString, queHay);
    TerminalPrueba terminal;
    TerminalPrueba otra;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString archivo = carpeta.filePath(NombreBloqueo(terminal.Esclavo()));
    // A failed check inside the lambda returns only from the lambda, so the test has to ask
    // afterwards whether it failed.
    armar(QFile::encodeName(archivo), QFile::encodeName(otra.Esclavo()));
    if (QTest::currentTestFailed())
        return;
    struct stat antes = {};
    // lstat describes a link itself and not its target; one of the rows has a link that leads
    // nowhere, where stat would fail.
    QCOMPARE(::lstat(QFile::encodeName(archivo).constData(), &antes), 0);
    // Whoever opens the other device shows here.
    const int avisos = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(avisos >= 0);
    // The watch is set after the obstacle is built and before the port is opened, so an event can
    // only come from the attempt.
    QVERIFY(::inotify_add_watch(avisos, QFile::encodeName(otra.Esclavo()).constData(), IN_OPEN) >= 0);

    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    QElapsedTimer reloj;
    reloj.start();
    const QString descripcion = DescripcionDe([&] { puerto.Abrir(); });
    // Refusing must be quick for all the rows, the FIFO included, where waiting for a writer would
    // never end.
    QVERIFY(reloj.elapsed() < 1000);
    // Reaps the child that the zombie row left. It must come after Abrir, because the row is about
    // a child not reaped yet; in the other rows there is none and the loop ends at once.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {}

    // This process is the zombie's parent, and the refusal names the parent by number and by the
    // name that the system keeps for it.
    QFile propio(QStringLiteral("/proc/self/comm"));
    QVERIFY(propio.open(QIODevice::ReadOnly));
    QString esperado = queHay;
    esperado.replace(u"{archivo}"_s, archivo)
        .replace(u"{otro}"_s, otra.Esclavo())
        .replace(u"{padre}"_s,
                 u"proceso %1, %2"_s.arg(::getpid()).arg(QString::fromLocal8Bit(propio.readAll().trimmed())));
    QVERIFY2(descripcion.contains(esperado), qPrintable(descripcion + u" / "_s + esperado));
    // Two openings are valid: one speaks of the port, as when a file names a process, and the
    // other of the thing found in the lock's place.
    QVERIFY2(descripcion.startsWith(QStringLiteral("El puerto 1 (%1) ").arg(terminal.Esclavo()))
                 || descripcion.startsWith(QStringLiteral("En el lugar del archivo de bloqueo del puerto 1 "
                                                          "(%1) (%2) ")
                                               .arg(terminal.Esclavo(), archivo)),
             qPrintable(descripcion));
    QVERIFY(!puerto.Abierto());
    char evento[sizeof(inotify_event) + NAME_MAX + 1];
    // The descriptor is non-blocking, so with no event read fails at once and gives -1. Any
    // positive result means that the device was opened.
    QVERIFY2(::read(avisos, evento, sizeof evento) < 0, "se abrió el otro dispositivo");
    ::close(avisos);
    // What was there is left as it was.
    struct stat despues = {};
    QCOMPARE(::lstat(QFile::encodeName(archivo).constData(), &despues), 0);
    // The same inode and mode show that the thing was neither deleted and made again nor changed.
    QCOMPARE(despues.st_ino, antes.st_ino);
    QCOMPARE(despues.st_mode, antes.st_mode);
}

void PruebaPuertoSerie::bloqueoAMedioHacerOPropio_data()
{
    // Another program makes its lock, holds it with flock and then writes its
    // PID: in between, the file is empty. A file naming this very process is
    // a leftover of an earlier one that had its number.
    QTest::addColumn<bool>("tomado"); // held with flock meanwhile
    QTest::addColumn<qint64>("edad"); // seconds since it was written
    QTest::addColumn<bool>("propio"); // holds this process's PID
    QTest::addColumn<bool>("abre");
    // A minute old, so its age no longer protects it: only the flock shows that its maker is still
    // at work.
    QTest::newRow("a medio hacer, tomado") << true << qint64(60) << false << false;
    // Nobody holds this one, but it has just been made, and its maker may be about to take it.
    // Being empty and new is enough to refuse.
    QTest::newRow("recien hecho") << false << qint64(0) << false << false;
    // The number belongs to a running process, this one, but this process holds no such lock.
    // Taking it as valid would make TQX wait for itself.
    QTest::newRow("propio, que sobro") << false << qint64(7200) << true << true;
}

void PruebaPuertoSerie::bloqueoAMedioHacerOPropio()
{
    QFETCH(bool, tomado);
    QFETCH(qint64, edad);
    QFETCH(bool, propio);
    QFETCH(bool, abre);
    TerminalPrueba terminal;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString archivo = carpeta.filePath(NombreBloqueo(terminal.Esclavo()));
    QFile bloqueo(archivo);
    QVERIFY(bloqueo.open(QIODevice::WriteOnly));
    if (propio)
        bloqueo.write(QByteArray::number(::getpid()).rightJustified(10, ' ') + '\n');
    QVERIFY(bloqueo.flush());
    QVERIFY(
        bloqueo.setFileTime(QDateTime::currentDateTime().addSecs(-edad), QFileDevice::FileModificationTime));
    if (tomado)
        QCOMPARE(::flock(bloqueo.handle(), LOCK_EX | LOCK_NB), 0);
    struct stat antes = {};
    QCOMPARE(::lstat(QFile::encodeName(archivo).constData(), &antes), 0);

    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    const QString descripcion = DescripcionDe([&] { puerto.Abrir(); });
    if (abre) {
        QVERIFY2(descripcion.isEmpty(), qPrintable(descripcion));
        QVERIFY(puerto.Abierto());
        return;
    }
    // The file is still empty in both refused rows, so the message has no process number to give.
    QCOMPARE(descripcion,
             QStringLiteral("El puerto 1 (%1) está en uso por otro programa. Ciérrelo y "
                            "vuelva a intentar.")
                 .arg(terminal.Esclavo()));
    QVERIFY(!puerto.Abierto());
    struct stat despues = {};
    QCOMPARE(::lstat(QFile::encodeName(archivo).constData(), &despues), 0);
    QCOMPARE(despues.st_ino, antes.st_ino);
    // The size is still 0: TQX did not write its own PID into a file that someone else is making.
    QCOMPARE(despues.st_size, antes.st_size);
}

void PruebaPuertoSerie::bloqueoQueCambiaDeForma()
{
    // Another local user flips the lock path between a file, a named pipe
    // and a link to another device, as fast as it can, while TQX opens and
    // closes: every open ends at once, opened or refused, and the other
    // device is never opened.
    TerminalPrueba terminal;
    TerminalPrueba otra;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QByteArray archivo = QFile::encodeName(carpeta.filePath(NombreBloqueo(terminal.Esclavo())));
    const QByteArray otroDispositivo = QFile::encodeName(otra.Esclavo());
    const int avisos = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(avisos >= 0);
    QVERIFY(::inotify_add_watch(avisos, otroDispositivo.constData(), IN_OPEN) >= 0);

    std::atomic<bool> seguir = true;
    // The thread uses locals by reference and a thread object must be joined before it is
    // destroyed, so there is no check that could return early between here and join.
    std::thread cambiante([&] {
        // Each new thing is made beside the path and then renamed over it. The rename swaps it in
        // one step, so the path changes shape with no gap between.
        const QByteArray nueva = archivo + ".nueva";
        for (unsigned vuelta = 0; seguir; ++vuelta) {
            ::unlink(nueva.constData());
            // Each step may fail while TQX holds the path: the next one follows.
            int hecho = 0;
            switch (vuelta % 3) {
            case 0:
                hecho = ::open(nueva.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                if (hecho >= 0)
                    ::close(hecho);
                break;
            case 1:
                hecho = ::mkfifo(nueva.constData(), 0666);
                break;
            case 2:
                hecho = ::symlink(otroDispositivo.constData(), nueva.constData());
                break;
            }
            if (hecho >= 0)
                ::rename(nueva.constData(), archivo.constData());
            // Every seventh round also leaves the path empty. As 7 is not a multiple of 3, this
            // follows each shape in turn: round 0 a file, round 7 a pipe, round 14 a link.
            if (vuelta % 7 == 0)
                ::unlink(archivo.constData());
        }
    });
    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    int abiertos = 0;
    for (int i = 0; i < 300; ++i) {
        // The text is ignored, because both outcomes are right here. What matters is that each
        // attempt ends and that the other device stays unopened.
        DescripcionDe([&] { puerto.Abrir(); });
        if (puerto.Abierto()) {
            ++abiertos;
            puerto.Cerrar();
        }
    }
    seguir = false;
    cambiante.join();
    char evento[sizeof(inotify_event) + NAME_MAX + 1];
    QVERIFY2(::read(avisos, evento, sizeof evento) < 0, "se abrió el otro dispositivo");
    ::close(avisos);
    // How many attempts succeed depends on timing, so the number is printed and not checked.
    qInfo("%d de 300 aperturas tomaron el puerto", abiertos);

    // Whatever someone put in place of TQX's own lock is theirs: closing
    // leaves it there.
    ::unlink(archivo.constData());
    // Nobody disturbs the path any more and it has been cleared, so this open has to succeed; a
    // refusal would fail the test.
    puerto.Abrir();
    const QByteArray ajeno = archivo + ".ajeno";
    ::close(::open(ajeno.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    // The rename puts a different file, with another inode, under the name of TQX's lock while the
    // port is open.
    QCOMPARE(::rename(ajeno.constData(), archivo.constData()), 0);
    struct stat antes = {};
    QCOMPARE(::lstat(archivo.constData(), &antes), 0);
    // Soltado comes from the event loop after Cerrar has returned, so the spy is in place first
    // and the check waits for the signal.
    QSignalSpy soltado(&puerto, &PuertoSerie::Soltado);
    puerto.Cerrar();
    QVERIFY(soltado.wait());
    struct stat despues = {};
    QCOMPARE(::lstat(archivo.constData(), &despues), 0);
    // Removing the lock by name alone would have deleted this file; it must still be the one that
    // was put there.
    QCOMPARE(despues.st_ino, antes.st_ino);
}

void PruebaPuertoSerie::bloqueoIlegible()
{
    // A lock file that this user may not read: nobody can tell who holds the
    // port, so it is not opened.
    if (::geteuid() == 0)
        QSKIP("root lee cualquier archivo");
    TerminalPrueba terminal;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString archivo = carpeta.filePath(NombreBloqueo(terminal.Esclavo()));
    {
        QFile bloqueo(archivo);
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.write("      4321\n");
    }
    // With no permissions at all even the owner can't read the file. Root would, which is why the
    // test is skipped for it.
    QVERIFY(QFile::setPermissions(archivo, {}));
    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    const QString descripcion = DescripcionDe([&] { puerto.Abrir(); });
    // The message must give the file's path, since the user has no process number to go by.
    QVERIFY2(descripcion.startsWith(
                 QStringLiteral("El puerto 1 (%1) está bloqueado por el archivo %2, que este "
                                "usuario no puede leer")
                     .arg(terminal.Esclavo(), archivo)),
             qPrintable(descripcion));
    QVERIFY(!puerto.Abierto());
}

void PruebaPuertoSerie::otroProgramaConFlock()
{
    // picocom and tio hold the port with flock() alone: no lock file, no
    // TIOCEXCL. Another open file holds it as another program would.
    TerminalPrueba terminal;
    const int otro = ::open(QFile::encodeName(terminal.Esclavo()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(otro >= 0);
    // flock belongs to the open file and not to the process, so this descriptor and the one
    // PuertoSerie opens do conflict.
    QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), 0);
    auto puerto = Preparado(terminal);
    const QString descripcion = DescripcionDe([&] { puerto->Abrir(); });
    QCOMPARE(descripcion,
             QStringLiteral("El puerto 1 (%1) está en uso por otro programa. Ciérrelo "
                            "y vuelva a intentar.")
                 .arg(terminal.Esclavo()));
    QVERIFY(!puerto->Abierto());
    QVERIFY(terminal.LeerDurante(20).isEmpty());

    ::close(otro);
    // Closing the descriptor released its flock, and the same object opens without the port being
    // chosen again.
    puerto->Abrir();
    QVERIFY(puerto->Abierto());
}

void PruebaPuertoSerie::flockMientrasEstaAbierto()
{
    // Programs that look for flock see TQX, and do so no more once it closed.
    // The other program opened the port first: once TQX sets TIOCEXCL, only
    // root could open it again.
    TerminalPrueba terminal;
    const int otro = ::open(QFile::encodeName(terminal.Esclavo()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(otro >= 0);
    auto puerto = Abierto(terminal);
    // Being refused the lock here shows that TQX itself holds one on the device.
    QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), -1);
    QCOMPARE(errno, EWOULDBLOCK);
    puerto->Cerrar();
    // Taken right after Cerrar with no waiting: the device must be free for others by the time it
    // returns.
    QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), 0);
    ::close(otro);
}

void PruebaPuertoSerie::descartarLoPendiente()
{
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("1200, n, 8, 1"));
    terminal.Llenar();
    puerto->Escribir(QByteArray(100, 'a'));
    // The full line takes nothing, so all 100 bytes stay in TQX's queue and the numbers below are
    // exact.
    QCOMPARE(puerto->Pendientes(), 100);
    QVERIFY(!puerto->SalidaTerminada());
    puerto->Descartar();
    QCOMPARE(puerto->Pendientes(), 0);
    QElapsedTimer reloj;
    reloj.start();
    // Descartar itself reports nothing; the loss is told by the close that follows, which has
    // nothing left to wait for and must be quick.
    const QString descripcion = DescripcionDe([&] { puerto->Cerrar(); });
    QVERIFY(reloj.elapsed() < 1000);
    QCOMPARE(descripcion,
             QStringLiteral("Se descartaron 100 bytes que no se habían enviado al puerto "
                            "1 (%1). El puerto se cerró.")
                 .arg(terminal.Esclavo()));

    // The next close of the same object owes nothing.
    QSignalSpy soltado(puerto.get(), &PuertoSerie::Soltado);
    // The test waits for the old connection to be let go before it opens the same object again.
    QTRY_COMPARE(soltado.size(), 1);
    puerto->FijarPuerto(1);
    // Takes out what Llenar put on the line, so the second opening starts with room to send.
    terminal.LeerDisponible();
    puerto->Abrir();
    // An empty text shows that the count of 100 discarded bytes did not carry over to the new
    // opening.
    QCOMPARE(DescripcionDe([&] { puerto->Cerrar(); }), QString());
}

void PruebaPuertoSerie::puertoInexistente()
{
    // The list is read at each choice of port: an adapter may go meanwhile.
    QList<DispositivoSerie> sistema{Dispositivo(QStringLiteral("/nodo/ttyS0")),
                                    Dispositivo(QStringLiteral("/nodo/ttyUSB0"))};
    const QTemporaryDir bloqueos;
    // The lambda refers to the list itself, so clearing it below is what the port sees at its next
    // choice.
    PuertoSerie puerto([&sistema] { return sistema; }, {bloqueos.path()});
    // Choosing the number is what fails, before any attempt to open. Numbers are positions counted
    // from 1, so two devices make 3 the first that does not exist.
    QCOMPARE(DescripcionDe([&] { puerto.FijarPuerto(3); }),
             QStringLiteral("No existe el puerto 3. Puertos serie de este sistema: "
                            "1 = /nodo/ttyS0; 2 = /nodo/ttyUSB0."));
    sistema.clear();
    QCOMPARE(DescripcionDe([&] { puerto.FijarPuerto(1); }),
             QStringLiteral("No existe el puerto 1. Este sistema no tiene puertos serie."));
}

void PruebaPuertoSerie::puertoOcupado()
{
    TerminalPrueba terminal;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    PuertoSerie primero(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    PuertoSerie segundo(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    for (PuertoSerie *puerto : {&primero, &segundo}) {
        puerto->FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
        puerto->FijarPuerto(1);
    }
    primero.Abrir();
    const QString descripcion = DescripcionDe([&] { segundo.Abrir(); });
    // The PID is this very process, yet the lock counts, because the first object really holds it.
    // Compare the leftover lock with the same PID in bloqueoAMedioHacerOPropio, which holds nobody
    // back.
    QCOMPARE(descripcion,
             QStringLiteral("El puerto 1 (%1) está en uso por otro programa "
                            "(proceso %2). Ciérrelo y vuelva a intentar.")
                 .arg(terminal.Esclavo())
                 .arg(::getpid()));
    QVERIFY(!segundo.Abierto());

    primero.Cerrar();
    // The second object opens at once after the first closes, with its settings and port as they
    // were before the refusal.
    segundo.Abrir();
    QVERIFY(segundo.Abierto());
    segundo.Cerrar();
    QVERIFY2(QDir(carpeta.path()).isEmpty(), "quedó un archivo de bloqueo de TQX");
}

void PruebaPuertoSerie::ocupadoSinArchivoDeBloqueo()
{
    // Another program may hold the port exclusively without a lock file.
    if (::geteuid() == 0)
        QSKIP("el uso exclusivo (TIOCEXCL) no detiene a root");
    TerminalPrueba terminal;
    const int otro = ::open(QFile::encodeName(terminal.Esclavo()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(otro >= 0);
    // Root may open a device in spite of TIOCEXCL, hence the skip above.
    QCOMPARE(::ioctl(otro, TIOCEXCL), 0);
    auto puerto = Preparado(terminal);
    const QString descripcion = DescripcionDe([&] { puerto->Abrir(); });
    ::close(otro);
    // With no lock file nothing names the holder, so the message leaves out the process number.
    QCOMPARE(descripcion,
             QStringLiteral("El puerto 1 (%1) está en uso por otro programa. "
                            "Ciérrelo y vuelva a intentar.")
                 .arg(terminal.Esclavo()));
}

void PruebaPuertoSerie::sinPermiso()
{
    if (::geteuid() == 0)
        QSKIP("root abre cualquier dispositivo");
    TerminalPrueba terminal;
    // Reading stays allowed but writing does not, and the port needs both.
    QVERIFY(QFile::setPermissions(terminal.Esclavo(), QFileDevice::ReadOwner));
    auto puerto = Preparado(terminal);
    const QString descripcion = DescripcionDe([&] { puerto->Abrir(); });
    QVERIFY2(descripcion.startsWith(QStringLiteral("No tiene permiso para usar el puerto 1")),
             qPrintable(descripcion));
    // Only the wording is checked and not the group's name, which depends on the system.
    QVERIFY(descripcion.contains(QStringLiteral("grupo «")));
}

void PruebaPuertoSerie::dispositivoDesaparece_data()
{
    QTest::addColumn<bool>("escribiendo"); // bytes were waiting for the device
    QTest::newRow("con el puerto quieto") << false;
    QTest::newRow("mientras escribe") << true;
}

void PruebaPuertoSerie::dispositivoDesaparece()
{
    // Noticed by itself, once, with no processor time spent before or after.
    QFETCH(bool, escribiendo);
    TerminalPrueba terminal;
    TerminalPrueba otra;
    QList<DispositivoSerie> sistema{terminal.Dispositivo()};
    // The source refers to the list, so that the test can later change which device has number 1.
    auto puerto = std::make_unique<PuertoSerie>([&sistema] { return sistema; }, terminal.CarpetasBloqueo());
    puerto->FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto->FijarPuerto(1);
    puerto->Abrir();
    if (escribiendo) {
        terminal.Llenar();
        // The line is already full, so these 100 bytes are still waiting when the device goes, and
        // the message has to count them.
        puerto->Escribir(QByteArray(100, 'a'));
    }
    QSignalSpy perdido(puerto.get(), &PuertoSerie::PuertoPerdido);
    const qint64 antes = TiempoDeProcesador([] { Girar(200); });
    // Waiting asleep costs almost no processor time; a watcher that kept waking up for nothing
    // would use most of the period.
    QVERIFY2(antes < 50, qPrintable(QStringLiteral("%1 ms de procesador sin nada que hacer").arg(antes)));
    // Closing the test's end of the pseudo-terminal hangs up the other, much as pulling out an
    // adapter would.
    terminal.Cerrar();
    QTRY_COMPARE(perdido.size(), 1);
    QVERIFY(!puerto->Abierto());
    // A hung-up descriptor is always ready, so one that was still being watched after the loss
    // would keep the event loop spinning here.
    const qint64 despues = TiempoDeProcesador([] { Girar(200); });
    QVERIFY2(despues < 50, qPrintable(QStringLiteral("%1 ms de procesador sin nada que hacer").arg(despues)));
    // Checked again after more turns of the event loop, because a second notice could come late.
    QCOMPARE(perdido.size(), 1);
    const QString descripcion = perdido.at(0).at(0).toString();
    QVERIFY2(descripcion.startsWith(QStringLiteral("Se perdió la conexión con el puerto 1")),
             qPrintable(descripcion));
    // The ending must be there when bytes were waiting and must be missing when the port was idle.
    QCOMPARE(descripcion.endsWith(QStringLiteral(" No se enviaron 100 bytes.")), escribiendo);

    // Another adapter plugged in takes its number.
    sistema = {otra.Dispositivo()};
    // The list is read again at this call; without it the port would still point to the device
    // that went away.
    puerto->FijarPuerto(1);
    puerto->Abrir();
    puerto->Escribir("de nuevo");
    QCOMPARE(otra.Leer(8), QByteArray("de nuevo"));
}

void PruebaPuertoSerie::lineaLlenaNoEsPerdida()
{
    // A device that stops reading for a while has not gone: once it reads
    // again, what waited goes out after what filled the line.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    QSignalSpy perdido(puerto.get(), &PuertoSerie::PuertoPerdido);
    terminal.Llenar();
    puerto->Escribir("sigue");
    QVERIFY(puerto->Pendientes() > 0);
    QByteArray leidos;
    // Each try empties the line a little more, which is what lets the waiting bytes go out after
    // the filler.
    QTRY_VERIFY((leidos += terminal.LeerDisponible()).endsWith("sigue"));
    QCOMPARE(leidos.replace('x', QByteArray()), QByteArray("sigue"));
    QCOMPARE(perdido.size(), 0);
    QVERIFY(puerto->Abierto());
}

void PruebaPuertoSerie::cerrarConLineaLlena()
{
    // A device that takes nothing more: closing may not hang the window, and
    // says how much was lost.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("115200, n, 8, 1"));
    terminal.Llenar();
    puerto->Escribir(QByteArray(100, 'a'));
    QElapsedTimer reloj;
    reloj.start();
    const QString descripcion = DescripcionDe([&] { puerto->Cerrar(); });
    // Cerrar gives the device some time to take the rest before giving up, so the limit here is
    // wider than in descartarLoPendiente, where nothing is left to wait for.
    QVERIFY(reloj.elapsed() < 3000);
    // The port ends up closed even though Cerrar threw: the exception tells of the lost bytes and
    // does not mean that closing failed.
    QVERIFY(!puerto->Abierto());
    QCOMPARE(descripcion,
             QStringLiteral("No se enviaron 100 bytes al puerto 1 (%1): el "
                            "dispositivo no los recibió a tiempo. El puerto se cerró.")
                 .arg(terminal.Esclavo()));
}

void PruebaPuertoSerie::escribirSinAbrir()
{
    const QTemporaryDir bloqueos;
    PuertoSerie puerto(Fuente({}), {bloqueos.path()});
    QCOMPARE(DescripcionDe([&] { puerto.Escribir("x"); }), QStringLiteral("El puerto no está abierto."));
    puerto.Cerrar(); // closing a closed port is no error
    // Neither settings nor port have been set, and the missing settings are the first thing
    // reported.
    QCOMPARE(DescripcionDe([&] { puerto.Abrir(); }),
             QStringLiteral("No se fijó la configuración de la línea."));
}

void PruebaPuertoSerie::registroParaUnInforme()
{
    // Silent unless a technician asks, and then each open and its reason.
    QVERIFY(!RegistroSerie().isInfoEnabled());
    // Turns on the log category, which is off by default, the way a logging rule given from
    // outside would.
    QLoggingCategory::setFilterRules(QStringLiteral("tqx.serie=true"));
    TerminalPrueba terminal;
    auto puerto = Preparado(terminal, QStringLiteral("9600, n, 4, 1"));
    // An expected message that doesn't arrive fails the test, so these two lines are checks as
    // well. They have to come before the call that logs.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^abrir el puerto 1 \\(.*\\) con 9600, n, 4, 1"_s));
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^no se abrió: El puerto 1 .* no admite 4 bits"_s));
    // 4 data bits are refused, so one call gives both the line for the attempt and the one with
    // its reason.
    DescripcionDe([&] { puerto->Abrir(); });
    // The rules are global to the process; putting them back leaves the category silent again.
    QLoggingCategory::setFilterRules({});
}

// The port works with signals and an event loop but no windows, so a core application is enough
// and no display is needed.
QTEST_GUILESS_MAIN(PruebaPuertoSerie)
#include "prueba_puertoserie.moc"
