// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The line that an emulated UART was set to, as QEMU traces it.
struct LineaEmulada {
    int velocidad = 0;
    QChar paridad; // 'N', 'E', 'O'
    int bits = 0;
    QString parada; // "1", "1.5", "2"

    QString Trama() const { return QString::number(bits) + paridad + parada; }
};

// QEMU's trace of the emulated UARTs: the 16550A's serial_update_parameters
// and the FTDI model's usb_serial_set_baud and usb_serial_set_data. Each
// model's line is the last of what its events set, since the guest booted;
// what came after Marcar() tells whether a device was touched at all.
class Traza
{
public:
    explicit Traza(QString archivo);

    void Marcar();
    // The trace's lines since Marcar().
    QStringList Eventos() const;

    // The events do not say which 16550A they are about: the tests set only
    // one of them at a time.
    std::optional<LineaEmulada> Linea16550() const;
    std::optional<LineaEmulada> LineaFtdi() const;

private:
    QStringList Lineas(qint64 desde) const;

    QString m_archivo;
    qint64 m_marca = 0;
};

// The last line coding that a CDC ACM host sent (SET_LINE_CODING), in the
// text that usbmon gives of the bus.
std::optional<LineaEmulada> LineaAcm(const QByteArray &usbmon);
// Whether the host sent the ACM device any class request: an open sets at
// least its control lines.
bool AcmTocado(const QByteArray &usbmon);
