// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// A port that another program has: its lock file, what any user may put in
// its place, flock, exclusive use, another TQX. TQX refuses it as that
// program left it, and never touches what is not its own.

#include "otroprograma.h"
#include "puertoprueba.h"
#include "serie/bloqueo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

// Puts something at a lock path; the second path is another serial device
// that it may point at.
using ArmarBloqueo = std::function<void(const QByteArray &archivo, const QByteArray &otroDispositivo)>;
Q_DECLARE_METATYPE(ArmarBloqueo)

// How the first line of another program's lock file says its PID.
enum class Formato {
    Uucp,         // "      1234", as minicom, lockdev and socat write it
    Qt,           // "1234", then the program's name and host on lines of their own
    MinicomViejo, // "      1234 minicom tecnico", as older minicoms wrote it
};
Q_DECLARE_METATYPE(Formato)

// How another program holds the port it has open.
enum class Tenencia { Flock, Exclusivo, ArchivoDeBloqueo };
Q_DECLARE_METATYPE(Tenencia)

class PruebaOcupado : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bloqueoDeOtroPrograma_data();
    void bloqueoDeOtroPrograma();
    void otroProgramaTieneElPuerto_data();
    void otroProgramaTieneElPuerto();
    void loQueNoEsUnBloqueoComun_data();
    void loQueNoEsUnBloqueoComun();
    void bloqueoAMedioHacerOPropio_data();
    void bloqueoAMedioHacerOPropio();
    void bloqueoIlegible();
    void bloqueoQueCambiaDeForma();
    void bloqueoPropioLegible();
    void flockMientrasEstaAbierto();
    void otroTqx();
};

namespace {

// Another program's line: 9600 baud, 8N1, raw, reads of one byte.
void ConfigurarComoOtro(int descriptor)
{
    termios2 t{};
    QCOMPARE(::ioctl(descriptor, TCGETS2, &t), 0);
    t.c_iflag = 0;
    t.c_oflag = 0;
    t.c_lflag = 0;
    t.c_cflag = CS8 | CREAD | CLOCAL | B9600;
    t.c_ispeed = t.c_ospeed = 9600;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 5;
    QCOMPARE(::ioctl(descriptor, TCSETS2, &t), 0);
}

QByteArray PrimeraLinea(Formato formato, qint64 pid)
{
    switch (formato) {
    case Formato::Uucp:
        return QByteArray::number(pid).rightJustified(10, ' ') + '\n';
    case Formato::Qt:
        return QByteArray::number(pid) + "\n\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    case Formato::MinicomViejo:
        return QByteArray::number(pid).rightJustified(10, ' ') + " minicom tecnico\n";
    }
    return {};
}

} // namespace

void PruebaOcupado::bloqueoDeOtroPrograma_data()
{
    QTest::addColumn<Formato>("formato");
    QTest::addColumn<bool>("vivo");          // the PID is a running process
    QTest::addColumn<bool>("viejo");         // written a day ago
    QTest::addColumn<bool>("deOtroUsuario"); // owned by another user (needs root)
    QTest::addColumn<bool>("huecos");        // 3 GiB of holes after the line, which take no disk
    using enum Formato;
    QTest::newRow("uucp") << Uucp << true << false << false << false;
    QTest::newRow("uucp viejo") << Uucp << true << true << false << false;
    QTest::newRow("qt sin aplicacion") << Qt << true << false << false << false;
    QTest::newRow("minicom viejo, con nombre y usuario") << MinicomViejo << true << true << false << false;
    QTest::newRow("uucp de otro usuario") << Uucp << true << false << true << false;
    QTest::newRow("uucp de un proceso muerto") << Uucp << false << false << false << false;
    QTest::newRow("qt de un proceso muerto") << Qt << false << true << false << false;
    QTest::newRow("minicom viejo de un proceso muerto") << MinicomViejo << false << true << false << false;
    // A lock holds one short line, and no more of it is read.
    QTest::newRow("uucp muerto con 3 GiB de huecos") << Uucp << false << true << false << true;
}

void PruebaOcupado::bloqueoDeOtroPrograma()
{
    QFETCH(Formato, formato);
    QFETCH(bool, vivo);
    QFETCH(bool, viejo);
    QFETCH(bool, deOtroUsuario);
    QFETCH(bool, huecos);
    if (deOtroUsuario && ::geteuid() != 0)
        QSKIP("solo root puede dejar un archivo a nombre de otro usuario");

    TerminalPrueba terminal;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const OtroPrograma otro(vivo);
    const QString archivo = carpeta.filePath(NombreBloqueo(terminal.Esclavo()));
    {
        QFile bloqueo(archivo);
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.write(PrimeraLinea(formato, otro.Pid()));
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
    const QByteArray contenido = leido.read(4096);
    const QDateTime fecha = QFileInfo(archivo).lastModified();

    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    std::optional<ErrorPuerto> falla;
    const qint64 ms = TiempoDeProcesador([&] { falla = FallaDe([&] { puerto.Abrir(); }); });
    QVERIFY2(ms < 200, qPrintable(u"%1 ms de procesador"_s.arg(ms)));

    if (vivo) {
        QVERIFY(falla);
        QCOMPARE(falla->Tipo(), TipoFalla::EnUso);
        // The process that has it, for the user to find.
        QVERIFY2(falla->Descripcion().contains(u"(proceso %1)"_s.arg(otro.Pid())),
                 qPrintable(falla->Descripcion()));
        QVERIFY(!puerto.Abierto());
        QFile despues(archivo);
        QVERIFY2(despues.open(QIODevice::ReadOnly), "el archivo de bloqueo del otro programa se borró");
        QCOMPARE(despues.read(4096), contenido);
        QCOMPARE(QFileInfo(archivo).lastModified(), fecha);
    } else {
        // A stale lock holds nobody back.
        QVERIFY2(!falla, qPrintable(Descripcion(falla)));
        QVERIFY(puerto.Abierto());
    }
}

void PruebaOcupado::otroProgramaTieneElPuerto_data()
{
    // Another program has the port open at 9600 8N1, and holds it the way
    // picocom and tio do (flock), the way many do (exclusive use), or with
    // a lock file only. TQX, asked for another line, refuses, and leaves
    // that program's line exactly as it was.
    QTest::addColumn<Tenencia>("tenencia");
    QTest::newRow("con flock") << Tenencia::Flock;
    QTest::newRow("en uso exclusivo") << Tenencia::Exclusivo;
    QTest::newRow("con un archivo de bloqueo vivo") << Tenencia::ArchivoDeBloqueo;
}

void PruebaOcupado::otroProgramaTieneElPuerto()
{
    QFETCH(Tenencia, tenencia);
    TerminalPrueba terminal;
    const int otro = ::open(QFile::encodeName(terminal.Esclavo()).constData(),
                            O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(otro >= 0);
    ConfigurarComoOtro(otro);
    const OtroPrograma dueno(true);
    const QString archivo
        = QDir(terminal.CarpetasBloqueo().constFirst()).filePath(NombreBloqueo(terminal.Esclavo()));
    switch (tenencia) {
    case Tenencia::Flock:
        QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), 0);
        break;
    case Tenencia::Exclusivo:
        QCOMPARE(::ioctl(otro, TIOCEXCL), 0);
        break;
    case Tenencia::ArchivoDeBloqueo: {
        QFile bloqueo(archivo);
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.write(PrimeraLinea(Formato::Uucp, dueno.Pid()));
        break;
    }
    }
    const QString antes = terminal.LineaCompleta();

    auto puerto = Preparado(terminal, QStringLiteral("1200, e, 7, 2"));
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto->Abrir(); });
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoFalla::EnUso);
    QVERIFY(!puerto->Abierto());
    QCOMPARE(terminal.LineaCompleta(), antes);
    // Its exclusive use is its own: still there.
    int exclusivo = 0;
    QCOMPARE(::ioctl(otro, TIOCGEXCL, &exclusivo), 0);
    QCOMPARE(exclusivo != 0, tenencia == Tenencia::Exclusivo);

    // Once it lets go (its exclusive use lifted, as it is closed), the port
    // is TQX's, and nothing went to the line before.
    ::ioctl(otro, TIOCNXCL);
    ::close(otro);
    QFile::remove(archivo);
    puerto->FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    const std::optional<ErrorPuerto> despues = FallaDe([&] { puerto->Abrir(); });
    QVERIFY2(!despues,
             qPrintable(u"%1: %2"_s.arg(QLatin1StringView(NombreDeTipo(despues)), Descripcion(despues))));
    puerto->Escribir("ok");
    QCOMPARE(terminal.Leer(2), QByteArray("ok"));
}

void PruebaOcupado::loQueNoEsUnBloqueoComun_data()
{
    // Any local user may put anything at a lock path in /run/lock.
    QTest::addColumn<ArmarBloqueo>("armar");
    QTest::addColumn<QString>("queHay"); // how the refusal names it
    // Left a minute ago, or dated ahead: a lock only an instant old may
    // still be being made.
    const auto escribir = [](const QByteArray &contenido, qint64 segundos = -60) {
        return [contenido, segundos](const QByteArray &archivo, const QByteArray &) {
            QFile bloqueo(QFile::decodeName(archivo));
            QVERIFY(bloqueo.open(QIODevice::WriteOnly));
            bloqueo.write(contenido);
            QVERIFY(bloqueo.flush());
            QVERIFY(bloqueo.setFileTime(QDateTime::currentDateTime().addSecs(segundos),
                                        QFileDevice::FileModificationTime));
        };
    };
    QTest::newRow("fifo") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        QCOMPARE(::mkfifo(archivo.constData(), 0666), 0);
    }) << "hay una tubería con nombre (FIFO), no un archivo";
    QTest::newRow("enlace a otro dispositivo")
        << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &otro) {
               QCOMPARE(::symlink(otro.constData(), archivo.constData()), 0);
           })
        << "hay un enlace simbólico a «{otro}», no un archivo";
    QTest::newRow("enlace colgante") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        QCOMPARE(::symlink("/nodo/ttyUSB9", archivo.constData()), 0);
    }) << "hay un enlace simbólico a «/nodo/ttyUSB9», no un archivo";
    QTest::newRow("carpeta")
        << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
               QCOMPARE(::mkdir(archivo.constData(), 0777), 0);
           })
        << "hay una carpeta, no un archivo. TQX no lo abre ni abre el puerto mientras esté ahí: "
           "bórrelo con «rm -r {archivo}»";
    QTest::newRow("socket") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        const int enchufe = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        std::strncpy(direccion.sun_path, archivo.constData(), sizeof direccion.sun_path - 1);
        QCOMPARE(::bind(enchufe, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion), 0);
        ::close(enchufe);
    }) << "hay un socket, no un archivo";
    QTest::newRow("vacio") << ArmarBloqueo(escribir({}))
                           << "el archivo {archivo}, que no tiene número de proceso";
    QTest::newRow("vacio con fecha futura")
        << ArmarBloqueo(escribir({}, 3600)) << "el archivo {archivo}, que no tiene número de proceso";
    QTest::newRow("sin numero") << ArmarBloqueo(escribir("ocupado\n"))
                                << "el archivo {archivo}, que no tiene número de proceso";
    QTest::newRow("numero pegado a letras")
        << ArmarBloqueo(escribir("1234x\n")) << "el archivo {archivo}, que no tiene número de proceso";
    QTest::newRow("zombi") << ArmarBloqueo([](const QByteArray &archivo, const QByteArray &) {
        // A child that ended and that this process does not reap yet.
        const pid_t hijo = ::fork();
        if (hijo == 0)
            ::_exit(0);
        QVERIFY(hijo > 0);
        QTRY_VERIFY([hijo] {
            siginfo_t estado{};
            return ::waitid(P_PID, hijo, &estado, WEXITED | WNOHANG | WNOWAIT) == 0 && estado.si_pid == hijo;
        }());
        QFile bloqueo(QFile::decodeName(archivo));
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.write(QByteArray::number(hijo).rightJustified(10, ' ') + '\n');
    }) << "que ya terminó pero su proceso padre ({padre}) todavía no lo recogió";
}

void PruebaOcupado::loQueNoEsUnBloqueoComun()
{
    QFETCH(ArmarBloqueo, armar);
    QFETCH(QString, queHay);
    TerminalPrueba terminal;
    TerminalPrueba otra;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString archivo = carpeta.filePath(NombreBloqueo(terminal.Esclavo()));
    armar(QFile::encodeName(archivo), QFile::encodeName(otra.Esclavo()));
    if (QTest::currentTestFailed())
        return;
    struct stat antes = {};
    QCOMPARE(::lstat(QFile::encodeName(archivo).constData(), &antes), 0);
    // Whoever opens the other device shows here.
    const int avisos = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(avisos >= 0);
    QVERIFY(::inotify_add_watch(avisos, QFile::encodeName(otra.Esclavo()).constData(), IN_OPEN) >= 0);

    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto.Abrir(); });
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {}

    QFile propio(QStringLiteral("/proc/self/comm"));
    QVERIFY(propio.open(QIODevice::ReadOnly));
    QString esperado = queHay;
    esperado.replace(u"{archivo}"_s, archivo)
        .replace(u"{otro}"_s, otra.Esclavo())
        .replace(u"{padre}"_s,
                 u"proceso %1, %2"_s.arg(::getpid()).arg(QString::fromLocal8Bit(propio.readAll().trimmed())));
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoFalla::Bloqueado);
    QVERIFY2(falla->Descripcion().contains(esperado), qPrintable(falla->Descripcion() + u" / "_s + esperado));
    QVERIFY(!puerto.Abierto());
    char evento[sizeof(inotify_event) + NAME_MAX + 1];
    QVERIFY2(::read(avisos, evento, sizeof evento) < 0, "se abrió el otro dispositivo");
    ::close(avisos);
    // What was there is left as it was.
    struct stat despues = {};
    QCOMPARE(::lstat(QFile::encodeName(archivo).constData(), &despues), 0);
    QCOMPARE(despues.st_ino, antes.st_ino);
    QCOMPARE(despues.st_mode, antes.st_mode);
}

void PruebaOcupado::bloqueoAMedioHacerOPropio_data()
{
    // Another program makes its lock, holds it with flock and then writes its
    // PID: in between, the file is empty. A file naming this very process is
    // a leftover of an earlier one that had its number.
    QTest::addColumn<bool>("tomado"); // held with flock meanwhile
    QTest::addColumn<qint64>("edad"); // seconds since it was written
    QTest::addColumn<bool>("propio"); // holds this process's PID
    QTest::addColumn<bool>("abre");
    QTest::newRow("a medio hacer, tomado") << true << qint64(60) << false << false;
    QTest::newRow("recien hecho") << false << qint64(0) << false << false;
    QTest::newRow("propio, que sobro") << false << qint64(7200) << true << true;
}

void PruebaOcupado::bloqueoAMedioHacerOPropio()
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
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto.Abrir(); });
    if (abre) {
        QVERIFY2(!falla, qPrintable(Descripcion(falla)));
        QVERIFY(puerto.Abierto());
        return;
    }
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoFalla::EnUso);
    QVERIFY(!puerto.Abierto());
    struct stat despues = {};
    QCOMPARE(::lstat(QFile::encodeName(archivo).constData(), &despues), 0);
    QCOMPARE(despues.st_ino, antes.st_ino);
    QCOMPARE(despues.st_size, antes.st_size);
}

void PruebaOcupado::bloqueoQueCambiaDeForma()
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
    std::thread cambiante([&] {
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
            if (vuelta % 7 == 0)
                ::unlink(archivo.constData());
        }
    });
    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    int abiertos = 0;
    for (int i = 0; i < 300; ++i) {
        FallaDe([&] { puerto.Abrir(); });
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
    qInfo("%d de 300 aperturas tomaron el puerto", abiertos);

    // Whatever someone put in place of TQX's own lock is theirs: closing
    // leaves it there.
    ::unlink(archivo.constData());
    puerto.Abrir();
    const QByteArray ajeno = archivo + ".ajeno";
    ::close(::open(ajeno.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    QCOMPARE(::rename(ajeno.constData(), archivo.constData()), 0);
    struct stat antes = {};
    QCOMPARE(::lstat(archivo.constData(), &antes), 0);
    QSignalSpy soltado(&puerto, &PuertoSerie::Soltado);
    puerto.Cerrar();
    QVERIFY(soltado.wait());
    struct stat despues = {};
    QCOMPARE(::lstat(archivo.constData(), &despues), 0);
    QCOMPARE(despues.st_ino, antes.st_ino);
}

void PruebaOcupado::bloqueoIlegible()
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
    QVERIFY(QFile::setPermissions(archivo, {}));
    PuertoSerie puerto(Fuente({terminal.Dispositivo()}), {carpeta.path()});
    puerto.FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto.FijarPuerto(1);
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto.Abrir(); });
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoFalla::Bloqueado);
    QVERIFY2(falla->Descripcion().contains(u"que este usuario no puede leer"_s),
             qPrintable(falla->Descripcion()));
    QVERIFY(!puerto.Abierto());
}

void PruebaOcupado::bloqueoPropioLegible()
{
    // Another user's TQX, or minicom, reads TQX's lock to say who has the
    // port, whatever umask TQX was started with.
    TerminalPrueba terminal;
    const mode_t anterior = ::umask(077);
    auto puerto = Abierto(terminal);
    ::umask(anterior);
    const QString archivo
        = QDir(terminal.CarpetasBloqueo().constFirst()).filePath(NombreBloqueo(terminal.Esclavo()));
    struct stat datos = {};
    QCOMPARE(::stat(QFile::encodeName(archivo).constData(), &datos), 0);
    QCOMPARE(datos.st_mode & 0777, mode_t(0644));
    QFile bloqueo(archivo);
    QVERIFY(bloqueo.open(QIODevice::ReadOnly));
    QCOMPARE(bloqueo.readAll(), QByteArray::number(::getpid()).rightJustified(10, ' ') + '\n');
}

void PruebaOcupado::flockMientrasEstaAbierto()
{
    // Programs that look for flock see TQX, and do so no more once it closed.
    // The other program opened the port first: once TQX sets TIOCEXCL, only
    // root could open it again.
    TerminalPrueba terminal;
    const int otro = ::open(QFile::encodeName(terminal.Esclavo()).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(otro >= 0);
    auto puerto = Abierto(terminal);
    QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), -1);
    QCOMPARE(errno, EWOULDBLOCK);
    puerto->Cerrar();
    QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), 0);
    ::close(otro);
}

void PruebaOcupado::otroTqx()
{
    // Two copies of TQX on one port: the second is told who has it, and gets
    // it once the first let it go; no lock file of TQX's is left.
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
    const std::optional<ErrorPuerto> falla = FallaDe([&] { segundo.Abrir(); });
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoFalla::EnUso);
    QVERIFY2(falla->Descripcion().contains(u"(proceso %1)"_s.arg(::getpid())),
             qPrintable(falla->Descripcion()));
    QVERIFY(!segundo.Abierto());

    primero.Cerrar();
    segundo.Abrir();
    QVERIFY(segundo.Abierto());
    QSignalSpy soltado(&segundo, &PuertoSerie::Soltado);
    segundo.Cerrar();
    QVERIFY(soltado.wait());
    QVERIFY2(QDir(carpeta.path()).isEmpty(), "quedó un archivo de bloqueo de TQX");
}

QTEST_GUILESS_MAIN(PruebaOcupado)
#include "prueba_ocupado.moc"
