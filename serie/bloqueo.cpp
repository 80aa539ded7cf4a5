// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "bloqueo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <optional>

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

QString NombreDeUsuario(uid_t uid)
{
    const passwd *usuario = ::getpwuid(uid);
    return usuario ? QString::fromLocal8Bit(usuario->pw_name) : QString::number(uid);
}

// Whether `usuario` may remove a file owned by `dueno` from `carpeta`: it
// must write in the folder and, in a sticky one (as /run/lock and /tmp are),
// own the file or the folder.
bool PuedeBorrar(const QString &carpeta, uid_t dueno, uid_t usuario)
{
    if (usuario == 0)
        return true;
    const QByteArray ruta = QFile::encodeName(carpeta);
    struct stat datos {
    };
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

// The first line of a regular file, read without following a link and
// without blocking; nullopt when it cannot be read, with errno saying why
// (EACCES), or when what is there was replaced meanwhile.
std::optional<QByteArray> PrimeraLinea(const QString &archivo, const struct stat &visto)
{
    const int descriptor = ::open(QFile::encodeName(archivo).constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    errno = 0;
    struct stat abierto {
    };
    QByteArray linea(64, '\0');
    ssize_t leidos = -1;
    if (::fstat(descriptor, &abierto) == 0 && S_ISREG(abierto.st_mode) && abierto.st_dev == visto.st_dev
        && abierto.st_ino == visto.st_ino)
        leidos = ::read(descriptor, linea.data(), linea.size());
    ::close(descriptor);
    if (leidos < 0)
        return std::nullopt;
    linea.truncate(leidos);
    const qsizetype fin = linea.indexOf('\n');
    return fin < 0 ? linea : linea.left(fin);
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
    struct stat datos {
    };
    if (::lstat(QFile::encodeName(archivo).constData(), &datos) != 0)
        return std::nullopt;
    Bloqueo bloqueo;
    bloqueo.archivo = archivo;
    bloqueo.dueno = NombreDeUsuario(datos.st_uid);
    bloqueo.borrable = PuedeBorrar(carpeta, datos.st_uid, usuario);
    if (!S_ISREG(datos.st_mode)) {
        bloqueo.tipo = Bloqueo::Tipo::NoEsArchivo;
        bloqueo.clase = Clase(datos.st_mode);
        bloqueo.carpeta = S_ISDIR(datos.st_mode);
        if (S_ISLNK(datos.st_mode))
            bloqueo.clase += QStringLiteral(" a «%1»").arg(DestinoDelEnlace(archivo));
        return bloqueo;
    }
    const std::optional<QByteArray> linea = PrimeraLinea(archivo, datos);
    if (!linea && errno == EACCES) {
        bloqueo.tipo = Bloqueo::Tipo::Ilegible;
        return bloqueo;
    }
    if (!linea) {
        bloqueo.tipo = Bloqueo::Tipo::NoEsArchivo;
        bloqueo.clase = QStringLiteral("algo que cambió mientras TQX lo leía");
        return bloqueo;
    }
    bool numero = false;
    bloqueo.pid = linea->trimmed().toLongLong(&numero);
    if (!numero || bloqueo.pid <= 0 || bloqueo.pid > INT_MAX) {
        bloqueo.tipo = Bloqueo::Tipo::SinNumero;
        bloqueo.pid = 0;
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
