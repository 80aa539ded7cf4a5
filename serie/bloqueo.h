// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <sys/types.h>
#include <unistd.h>

// UUCP lock files: LCK..<device> in a lock folder, holding the PID of the
// program that uses the port, in ASCII on the first line (minicom, lockdev
// and socat write it so; Qt writes its own lines after it).

// The folders that Qt's serial port looks in, in its order.
QStringList CarpetasBloqueoQt();

// The file name that Qt gives the lock of `ruta`: "/dev/pts/3" is "LCK..pts_3".
QString NombreBloqueo(const QString &ruta);

// What one lock folder holds at the lock path of a port.
struct Bloqueo {
    enum class Tipo {
        Vivo,        // the PID of a running process
        Zombi,       // the PID of a process that ended and whose parent has not reaped it
        Abandonado,  // the PID of a process that no longer exists
        SinNumero,   // a file with no PID on its first line, empty or not
        Ilegible,    // a file that this user may not read
        NoEsArchivo, // something other than a regular file
    };
    Tipo tipo = Tipo::Vivo;
    QString archivo;
    qint64 pid = 0;        // Vivo, Zombi and Abandonado
    qint64 padre = 0;      // Zombi: the process that should reap it
    QString nombrePadre;   // its command name, when the system gives it
    QString clase;         // NoEsArchivo: what is there, in words for the user
    bool carpeta = false;  // NoEsArchivo: it is a folder
    QString dueno;         // the user who owns the file
    bool borrable = false; // the user that asked may remove it
};

// Every lock file of `ruta` in `carpetas`, in their order. Nothing is written
// or removed, no link is followed, and nothing but a regular file is opened,
// so that a fifo or a device put at the lock path neither blocks nor is
// touched. `usuario` is whose right to remove a file is judged.
QList<Bloqueo> LeerBloqueos(const QString &ruta, const QStringList &carpetas, uid_t usuario = ::geteuid());
