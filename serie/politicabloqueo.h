// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "bloqueo.h"
#include "errorpuerto.h"

#include <QList>
#include <QString>

#include <optional>

// Before the port is opened: what its lock files allow. The port's
// operation throws each refusal as an ErrorPuerto.

// Why the lock files at the port's lock path keep it from being opened:
// another process, one being made, one that ended but is not reaped, a file
// with no process number, anything that is no regular file, or a stale
// lock at `propio`, where TQX makes its own, that this user may not remove.
// A stale lock elsewhere holds nobody back.
std::optional<Falla> RechazoPorBloqueo(const QList<Bloqueo> &bloqueos, const QString &propio,
                                       const QString &puerto);

// The folder where TQX makes its lock cannot take it: `codigo` says why.
Falla SinBloqueo(int codigo, const QString &archivo, const QString &puerto);
