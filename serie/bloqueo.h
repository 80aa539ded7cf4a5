// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "descriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <optional>

#include <sys/types.h>

// UUCP lock files: LCK..<device> in a lock folder, holding the PID of the
// program that uses the port, in ASCII on the first line (minicom, lockdev
// and socat write it so; Qt writes its own lines after it).

// The folders that Qt's serial port looks in, in its order: programs built
// on Qt leave their locks in the first of them that they may use.
QStringList CarpetasBloqueoQt();

// The file name that Qt gives the lock of `ruta`: "/dev/pts/3" is "LCK..pts_3".
QString NombreBloqueo(const QString &ruta);

// What one lock folder holds at the lock path of a port.
struct Bloqueo {
    enum class Tipo {
        Vivo,        // the PID of a running process, or a file being made: held
                     // with flock, or only an instant old
        Zombi,       // the PID of a process that ended and whose parent has not reaped it
        Abandonado,  // the PID of a process that no longer exists
        SinNumero,   // a file with no PID on its first line, empty or not
        Ilegible,    // a file that this user may not read
        NoEsArchivo, // something other than a regular file
    };
    Tipo tipo = Tipo::Vivo;
    QString archivo;
    quint64 inodo = 0;     // which file it was, to remove that one and no other
    qint64 pid = 0;        // Zombi and Abandonado; Vivo once it is written
    qint64 padre = 0;      // Zombi: the process that should reap it
    QString nombrePadre;   // its command name, when the system gives it
    QString clase;         // NoEsArchivo: what is there, in words for the user
    bool carpeta = false;  // NoEsArchivo: it is a folder
    uid_t dueno = 0;       // the user who owns the file
    bool borrable = false; // the user that asked may remove it
};

// Every lock file of `ruta` in `carpetas`, in their order. Nothing is written
// or removed, no link is followed, nothing but a regular file is opened and
// no more than its first line is read, so that a fifo, a device or a huge
// file put at the lock path neither blocks nor is touched. `usuario` is
// whose right to remove a file is judged. A file naming this process that
// this process does not hold is a leftover of an earlier one. Without
// `usuario`, it is this process's user.
QList<Bloqueo> LeerBloqueos(const QString &ruta, const QStringList &carpetas, uid_t usuario);
QList<Bloqueo> LeerBloqueos(const QString &ruta, const QStringList &carpetas);

// TQX's own lock of a port, and its one owner: the file, held with flock by
// its descriptor from before the device is opened until after it is let
// go. Letting it go removes the file, if what is at its path is still it,
// and calls nothing but the kernel: a worker thread may do it.
class BloqueoPropio
{
public:
    BloqueoPropio() = default;
    BloqueoPropio(const QString &archivo, Descriptor descriptor);
    ~BloqueoPropio();
    BloqueoPropio(BloqueoPropio &&) noexcept = default;
    BloqueoPropio &operator=(BloqueoPropio &&otro) noexcept;
    BloqueoPropio(const BloqueoPropio &) = delete;
    BloqueoPropio &operator=(const BloqueoPropio &) = delete;

    bool Tomado() const { return m_descriptor.Valido(); }
    QString Archivo() const;
    void Soltar();

private:
    QByteArray m_archivo;
    Descriptor m_descriptor;
};

// Where TQX makes the lock of `ruta`: where Qt's programs would look for it,
// the first folder that can be read and that has the file already or lets
// it be made. Empty when there is no such folder.
QString ArchivoDeBloqueo(const QString &ruta, const QStringList &carpetas);

// What making TQX's lock came to: the lock, or the system's reason why
// not, EEXIST when something is at its path already.
struct BloqueoCreado {
    BloqueoPropio bloqueo;
    int codigo = 0;
};

// Makes `archivo` only if nothing is there, without following a link,
// readable by every user whatever the umask, and held with flock before
// this process's PID is written to it.
BloqueoCreado CrearBloqueo(const QString &archivo);

// Removes a stale lock, if what is at its path is still that file.
bool BorrarAbandonado(const Bloqueo &bloqueo);
