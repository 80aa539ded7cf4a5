// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <optional>

// UUCP lock files: LCK..<device> in a lock folder, holding the PID of the
// program that uses the port, in ASCII on the first line (minicom, lockdev
// and socat write it so; Qt writes its own lines after it).

// The folders that Qt's serial port looks in, in its order.
QStringList CarpetasBloqueoQt();

// The file name that Qt gives the lock of `ruta`: "/dev/pts/3" is "LCK..pts_3".
QString NombreBloqueo(const QString &ruta);

// The live process that holds `ruta` by a lock file in one of `carpetas`,
// this process included only when `incluirPropio`. A file whose PID is dead
// is stale and names nobody. Nothing is written or removed.
std::optional<qint64> DuenoDelBloqueo(const QString &ruta, const QStringList &carpetas,
                                      bool incluirPropio);
