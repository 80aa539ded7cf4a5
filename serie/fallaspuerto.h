// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "dispositivosserie.h"
#include "errorpuerto.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// What the port's own operations say when they fail, each with its kind.
// Why a device would not open, what the lock files allow and what a driver
// cannot send are said where they are found out (diagnostico.h,
// politicabloqueo.h, controladores.h). `puerto` names the port:
// "1 (/dev/ttyS0)".

Falla YaAbierto();
Falla SinLinea();
Falla SinPuerto();
Falla NoExistePuerto(qint16 numero, const QList<DispositivoSerie> &dispositivos);
Falla TodaviaSeCierra(const QString &puerto);
Falla SinCuatroBits(const QString &puerto);
// The system would not let TQX reserve the device, or refused the line.
Falla SinReserva(const QString &puerto, int codigo);
Falla ConfiguracionNoAdmitida(const QString &puerto, const QString &texto, int codigo);
// The driver kept another line: `diferencias` in words.
Falla LineaNoAceptada(const QString &puerto, const QString &texto, const QString &diferencias);
Falla NoAbierto();
Falla ConexionPerdida(const QString &puerto, qint64 sinEnviar);
Falla Descartados(const QString &puerto, qint64 bytes);
Falla NoEnviados(const QString &puerto, qint64 bytes);
