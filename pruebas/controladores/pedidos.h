// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "canal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// What a test asks of TQX's window in a guest (tqx-agente), and how it
// reads the answers.

// What the technician sends on every line that opens: ESC @, a letter with
// the high bit set, NUL and a newline, which no byte of the way may change.
inline const QString kComando = QStringLiteral("1B 40 F1 00 0A");
inline const QByteArray kBytes("\x1b\x40\xf1\x00\x0a", 5);

// The boxes that the window showed; an answer that did not come, or a step
// the guest could not take, shows among them, so that no check passes on it.
QStringList Mensajes(const QJsonObject &respuesta);

// The line picked in the lists: port, speed, data bits, parity, stop bits.
QJsonObject Elegir(const QStringList &linea);
// A command in hex, sent `veces` times.
QJsonObject Enviar(const QString &comando, int veces = 1);
QJsonObject Orden(const QString &orden);

// The window's processor time in 2 s, the least of up to five tries,
// starting with `primera`; the boxes that came meanwhile go to `mensajes`.
int ProcesadorEnReposo(Canal &canal, const QJsonObject &primera, QStringList &mensajes);

// Whether the device's end of the cable takes in all that the device sent,
// waited on for as long as it keeps taking some.
bool Callado(const std::function<qsizetype()> &pendiente);

// Whether the port that the window last closed has been let go within
// `ms`: some drivers (pl2303) sleep in close() at low speeds.
bool Suelto(Canal &canal, int ms = 30000);

// Back to the lists, once what was sent has arrived; "todos" holds every
// box that came on the way.
QJsonObject VolverALasListas(Canal &canal);
