// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "../terminalprueba.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QString>

// One JSON object a line each way to a program in the guest, or to QEMU's
// own monitor (QMP): over a Unix socket that QEMU serves (a virtio channel,
// the monitor), or over a serial line of the guest wired to a
// pseudo-terminal of the test, where the board has no virtio.
class Canal
{
public:
    // Waits up to `ms` for QEMU to serve the socket.
    bool Conectar(const QString &ruta, int ms);
    // The channel is the guest's UART wired to `linea`, from now on.
    void SobreLinea(TerminalPrueba &linea);

    void Escribir(const QJsonObject &objeto);
    // The next object, or an empty one after `ms`.
    QJsonObject Leer(int ms);
    // Sends and waits for the answer.
    QJsonObject Pedir(const QJsonObject &pedido, int ms = 120000);

    // What came as plain bytes (the guest's side of the ACM cable, usbmon's
    // text): everything so far, waiting up to `ms` for `cantidad` of them.
    QByteArray Bytes(qsizetype cantidad, int ms);
    // Plain bytes the other way: what the device at the guest's side of the
    // ACM cable sends.
    void EnviarBytes(const QByteArray &bytes);

private:
    // Whether the other end can still answer.
    bool Abierto() const;
    // What came within `ms`, all of it once something did; empty if nothing.
    QByteArray Recibir(int ms);

    QLocalSocket m_socket;
    TerminalPrueba *m_linea = nullptr;
    QByteArray m_entrada;
};
