// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QString>

// One JSON object a line each way over a Unix socket that QEMU serves: a
// virtio channel to a program in the guest, or QEMU's own monitor (QMP).
class Canal
{
public:
    // Waits up to `ms` for QEMU to serve the socket.
    bool Conectar(const QString &ruta, int ms);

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
    QLocalSocket m_socket;
    QByteArray m_entrada;
};
