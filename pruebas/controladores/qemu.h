// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "monitor.h"
#include "traza.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// How a guest's start went.
enum class Arranque { Arrancado, SinQemu, Fallo };

// What the script that builds a guest printed, line by line, its paths
// last; nothing when it failed or took more than `ms`. What it says of
// itself goes to the test's output.
std::optional<QStringList> ArmarInvitado(const QStringList &argumentos, int ms);

// Runs `programa` (qemu-system-…) with `argumentos`, its output to the
// test's, and connects `monitor` to its QMP socket `qmp`. SinQemu, and why,
// where QEMU cannot run or start here.
Arranque IniciarQemu(QProcess &qemu, const QString &programa, const QStringList &argumentos, Monitor &monitor,
                     const QString &qmp, QString *porque);

// QEMU's trace of `eventos`, one a line, kept in the folder `carpeta`: the
// arguments that ask QEMU for it, and `traza` made the reader of it.
QStringList Trazar(const QString &carpeta, const QByteArray &eventos, std::unique_ptr<Traza> &traza);

// The guest's console as the file `archivo` kept it, for a message.
QString Consola(const QString &archivo);
