// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "bloqueo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

namespace {

QString Clase(mode_t modo)
{
    if (S_ISLNK(modo))
        return QStringLiteral("un enlace simbólico");
    if (S_ISDIR(modo))
        return QStringLiteral("una carpeta");
    if (S_ISFIFO(modo))
        return QStringLiteral("una tubería con nombre (FIFO)");
    if (S_ISSOCK(modo))
        return QStringLiteral("un socket");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("un nodo de dispositivo");
    return QStringLiteral("algo que no es un archivo común");
}

// What a link says, as it says it: it is not followed.
QString DestinoDelEnlace(const QString &enlace)
{
    QByteArray destino(PATH_MAX, '\0');
    const ssize_t largo = ::readlink(QFile::encodeName(enlace).constData(), destino.data(), destino.size());
    if (largo < 0)
        return {};
    destino.truncate(largo);
    return QFile::decodeName(destino);
}

// Whether `usuario` may remove a file owned by `dueno` from `carpeta`: it
// must write in the folder and, in a sticky one (as /run/lock and /tmp are),
// own the file or the folder.
bool PuedeBorrar(const QString &carpeta, uid_t dueno, uid_t usuario)
{
    if (usuario == 0)
        return true;
    const QByteArray ruta = QFile::encodeName(carpeta);
    struct stat datos = {};
    if (::stat(ruta.constData(), &datos) != 0)
        return false;
    bool escribe = false;
    if (usuario == ::geteuid())
        escribe = ::faccessat(AT_FDCWD, ruta.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    else if (datos.st_uid == usuario)
        escribe = (datos.st_mode & S_IWUSR) && (datos.st_mode & S_IXUSR);
    else
        escribe = (datos.st_mode & S_IWOTH) && (datos.st_mode & S_IXOTH);
    return escribe && (!(datos.st_mode & S_ISVTX) || dueno == usuario || datos.st_uid == usuario);
}

// What one look at a regular file found: its first line, and whether some
// program holds it with flock, as a lock being made is held before its PID
// is written.
struct Contenido {
    QByteArray linea;
    bool tomado = false;
};

// The first line of a regular file, read without following a link and
// without blocking; nullopt when it cannot be read, with errno saying why
// (EACCES), or when what is there was replaced meanwhile.
std::optional<Contenido> PrimeraLinea(const QString &archivo, const struct stat &visto)
{
    const int descriptor = ::open(QFile::encodeName(archivo).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    errno = 0;
    struct stat abierto = {};
    Contenido contenido;
    contenido.linea = QByteArray(64, '\0');
    ssize_t leidos = -1;
    if (::fstat(descriptor, &abierto) == 0 && S_ISREG(abierto.st_mode) && abierto.st_dev == visto.st_dev
        && abierto.st_ino == visto.st_ino) {
        leidos = ::read(descriptor, contenido.linea.data(), contenido.linea.size());
        contenido.tomado = ::flock(descriptor, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }
    ::close(descriptor);
    if (leidos < 0)
        return std::nullopt;
    contenido.linea.truncate(leidos);
    const qsizetype fin = contenido.linea.indexOf('\n');
    if (fin >= 0)
        contenido.linea.truncate(fin);
    return contenido;
}

// A lock file this young may be one that its program is still writing. One
// dated later than a moment from now is not: nothing is being written there
// now. The moment is for the file system's clock, which may run a little
// ahead of this one: with Qt 6.8 on Linux 7.3, a lock file dated "now" read
// 0.1 ms in the future.
bool Reciente(const struct stat &datos)
{
    constexpr qint64 UnSegundoNs = 1000000000;
    timespec ahora{};
    ::clock_gettime(CLOCK_REALTIME, &ahora);
    const qint64 edadNs = (qint64(ahora.tv_sec) - datos.st_mtim.tv_sec) * UnSegundoNs
        + (qint64(ahora.tv_nsec) - datos.st_mtim.tv_nsec);
    return edadNs > -UnSegundoNs && edadNs < UnSegundoNs;
}

// The process number that the first line of a lock file starts with:
// "      1234", as minicom, lockdev and TQX write it, or "      1234 minicom
// tecnico", as older minicoms did, or Qt's "1234".
std::optional<qint64> NumeroDeProceso(const QByteArray &linea)
{
    const QByteArray texto = linea.trimmed();
    qsizetype fin = 0;
    while (fin < texto.size() && texto.at(fin) >= '0' && texto.at(fin) <= '9')
        ++fin;
    if (fin == 0 || (fin < texto.size() && texto.at(fin) != ' ' && texto.at(fin) != '\t'))
        return std::nullopt;
    bool numero = false;
    const qint64 pid = texto.left(fin).toLongLong(&numero);
    if (!numero || pid <= 0 || pid > INT_MAX)
        return std::nullopt;
    return pid;
}

// A process that ended and is not reaped yet still answers kill(pid, 0);
// /proc tells it apart, and names its parent.
struct Proceso {
    bool zombi = false;
    qint64 padre = 0;
};

std::optional<Proceso> LeerProceso(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray linea = estado.readLine(1024);
    // "pid (comm) state ppid ...": the name may hold spaces and parentheses.
    const qsizetype cierre = linea.lastIndexOf(')');
    if (cierre < 0)
        return std::nullopt;
    const QList<QByteArray> campos = linea.mid(cierre + 2).split(' ');
    if (campos.size() < 2)
        return std::nullopt;
    return Proceso{campos.at(0) == "Z", campos.at(1).toLongLong()};
}

QString NombreDeProceso(qint64 pid)
{
    QFile nombre(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!nombre.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(nombre.readLine(64).trimmed());
}

std::optional<Bloqueo> LeerBloqueo(const QString &carpeta, const QString &archivo, uid_t usuario)
{
    struct stat datos = {};
    if (::lstat(QFile::encodeName(archivo).constData(), &datos) != 0)
        return std::nullopt;
    Bloqueo bloqueo;
    bloqueo.archivo = archivo;
    bloqueo.inodo = datos.st_ino;
    bloqueo.dueno = datos.st_uid;
    bloqueo.borrable = PuedeBorrar(carpeta, datos.st_uid, usuario);
    if (!S_ISREG(datos.st_mode)) {
        bloqueo.tipo = Bloqueo::Tipo::NoEsArchivo;
        bloqueo.clase = Clase(datos.st_mode);
        bloqueo.carpeta = S_ISDIR(datos.st_mode);
        if (S_ISLNK(datos.st_mode))
            bloqueo.clase += QStringLiteral(" a «%1»").arg(DestinoDelEnlace(archivo));
        return bloqueo;
    }
    const std::optional<Contenido> contenido = PrimeraLinea(archivo, datos);
    if (!contenido && errno == EACCES) {
        bloqueo.tipo = Bloqueo::Tipo::Ilegible;
        return bloqueo;
    }
    if (!contenido) {
        bloqueo.tipo = Bloqueo::Tipo::NoEsArchivo;
        bloqueo.clase = QStringLiteral("algo que cambió mientras TQX lo leía");
        return bloqueo;
    }
    const std::optional<qint64> pid = NumeroDeProceso(contenido->linea);
    if (!pid) {
        // Held, or just made: its program has yet to write its PID.
        bloqueo.tipo = contenido->tomado || Reciente(datos) ? Bloqueo::Tipo::Vivo : Bloqueo::Tipo::SinNumero;
        return bloqueo;
    }
    bloqueo.pid = *pid;
    // This process's own number in a file it does not hold: an earlier
    // process that had the same number left it.
    if (bloqueo.pid == ::getpid() && !contenido->tomado) {
        bloqueo.tipo = Bloqueo::Tipo::Abandonado;
        return bloqueo;
    }
    // EPERM: it lives, and belongs to another user.
    if (::kill(static_cast<pid_t>(bloqueo.pid), 0) != 0 && errno == ESRCH) {
        bloqueo.tipo = Bloqueo::Tipo::Abandonado;
        return bloqueo;
    }
    const std::optional<Proceso> proceso = LeerProceso(bloqueo.pid);
    if (proceso && proceso->zombi) {
        bloqueo.tipo = Bloqueo::Tipo::Zombi;
        bloqueo.padre = proceso->padre;
        bloqueo.nombrePadre = NombreDeProceso(proceso->padre);
        return bloqueo;
    }
    bloqueo.tipo = Bloqueo::Tipo::Vivo;
    return bloqueo;
}

} // namespace

QStringList CarpetasBloqueoQt()
{
    return {QStringLiteral("/var/lock"),
            QStringLiteral("/etc/locks"),
            QStringLiteral("/var/spool/locks"),
            QStringLiteral("/var/spool/uucp"),
            QStringLiteral("/tmp"),
            QStringLiteral("/var/tmp"),
            QStringLiteral("/var/lock/lockdev"),
            QStringLiteral("/run/lock"),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

QString NombreBloqueo(const QString &ruta)
{
    QString nombre = ruta;
    if (nombre.startsWith(u"/dev/"))
        nombre.remove(0, 5);
    nombre.replace(u'/', u'_');
    return QStringLiteral("LCK..") + nombre;
}

QList<Bloqueo> LeerBloqueos(const QString &ruta, const QStringList &carpetas)
{
    return LeerBloqueos(ruta, carpetas, ::geteuid());
}

QList<Bloqueo> LeerBloqueos(const QString &ruta, const QStringList &carpetas, uid_t usuario)
{
    const QString nombre = NombreBloqueo(ruta);
    QList<Bloqueo> bloqueos;
    for (const QString &carpeta : carpetas) {
        if (std::optional<Bloqueo> bloqueo = LeerBloqueo(carpeta, QDir(carpeta).filePath(nombre), usuario))
            bloqueos << *bloqueo;
    }
    return bloqueos;
}

QString ArchivoDeBloqueo(const QString &ruta, const QStringList &carpetas)
{
    const QString nombre = NombreBloqueo(ruta);
    for (const QString &carpeta : carpetas) {
        const QByteArray lugar = QFile::encodeName(carpeta);
        if (carpeta.isEmpty() || ::access(lugar.constData(), R_OK | X_OK) != 0)
            continue;
        const QString archivo = QDir(carpeta).filePath(nombre);
        struct stat datos = {};
        if (::lstat(QFile::encodeName(archivo).constData(), &datos) == 0
            || ::access(lugar.constData(), W_OK) == 0)
            return archivo;
    }
    return {};
}

BloqueoPropio::BloqueoPropio(const QString &archivo, Descriptor descriptor)
    : m_archivo(QFile::encodeName(archivo))
    , m_descriptor(std::move(descriptor))
{}

BloqueoPropio::~BloqueoPropio()
{
    Soltar();
}

BloqueoPropio &BloqueoPropio::operator=(BloqueoPropio &&otro) noexcept
{
    if (this != &otro) {
        Soltar();
        m_archivo = std::exchange(otro.m_archivo, {});
        m_descriptor = std::move(otro.m_descriptor);
    }
    return *this;
}

QString BloqueoPropio::Archivo() const
{
    return QFile::decodeName(m_archivo);
}

void BloqueoPropio::Soltar()
{
    if (!m_descriptor.Valido())
        return;
    // Only if what is at the path is still TQX's own file: anyone may have
    // put something else there meanwhile.
    struct stat propio = {};
    struct stat visto = {};
    if (::fstat(m_descriptor.Numero(), &propio) == 0 && ::lstat(m_archivo.constData(), &visto) == 0
        && propio.st_dev == visto.st_dev && propio.st_ino == visto.st_ino)
        ::unlink(m_archivo.constData());
    m_descriptor.Cerrar();
}

BloqueoCreado CrearBloqueo(const QString &archivo)
{
    const QByteArray ruta = QFile::encodeName(archivo);
    Descriptor descriptor(::open(ruta.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                                 0644));
    if (!descriptor.Valido())
        return {{}, errno};
    // Held before it says whose it is: another program that finds it
    // meanwhile takes it for one in use, not for a leftover.
    ::flock(descriptor.Numero(), LOCK_EX | LOCK_NB);
    // Other users' programs read it to learn who has the port: a umask of
    // 077 must not hide it from them.
    ::fchmod(descriptor.Numero(), 0644);
    const QByteArray pid = QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + '\n';
    const ssize_t escritos = ::write(descriptor.Numero(), pid.constData(), size_t(pid.size()));
    if (escritos != pid.size()) {
        // A write to a file that stops short found no room.
        const int codigo = escritos < 0 ? errno : ENOSPC;
        ::unlink(ruta.constData());
        return {{}, codigo};
    }
    return {BloqueoPropio(archivo, std::move(descriptor)), 0};
}

bool BorrarAbandonado(const Bloqueo &bloqueo)
{
    const QByteArray archivo = QFile::encodeName(bloqueo.archivo);
    struct stat datos = {};
    if (::lstat(archivo.constData(), &datos) != 0 || datos.st_ino != bloqueo.inodo || !S_ISREG(datos.st_mode))
        return false;
    return ::unlink(archivo.constData()) == 0;
}
