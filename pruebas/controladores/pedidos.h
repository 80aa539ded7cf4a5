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

// tqx itself, the program at `ruta` in the guest, under an X server there,
// given only the technician's keys: port 1 at 9600 baud, 7 data bits, even
// parity and 2 stop bits, accepted; then "27 64 10" typed and sent. Its
// bytes on the line are kBytesDeLasTeclas.
QJsonObject ProgramaConSusTeclas(const QString &ruta = QStringLiteral("/opt/tqx/tqx"));
inline const QByteArray kBytesDeLasTeclas("\x1b\x40\x0a", 3);
inline const QString kLineaDeLasTeclas = QStringLiteral("9600 7E2");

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

// What is wrong with the window's answer `eleccion` to a line it must
// refuse with a box saying `mensaje`: not one box, another text, the port
// open or the lists gone; empty when it refused the line as it must.
QString FaltaEnElRechazo(const QJsonObject &eleccion, const QString &mensaje);

// Whether the port that the window last closed has been let go within
// `ms`: some drivers (pl2303) sleep in close() at low speeds.
bool Suelto(Canal &canal, int ms = 30000);

// The device's end of a cable, as a test reaches it.
struct Cable {
    std::function<void(const QByteArray &)> hablar; // what the device sends
    std::function<QByteArray(qsizetype)> llegada;   // what reached it, waiting for so many bytes
    std::function<qsizetype()> pendiente = [] { return qsizetype(0); }; // sent, not yet taken in
};

// A scale that talks (4 KiB of weights) on the port `puerto` while TQX
// sends to it: the port stays open, every byte TQX sent arrives, and once
// the device's end has taken all in, the window spends no processor.
void ProbarEquipoQueHabla(Canal &tecnico, const QString &puerto, const Cable &cable);

// Back to the lists, once what was sent has arrived; "todos" holds every
// box that came on the way.
QJsonObject VolverALasListas(Canal &canal);
