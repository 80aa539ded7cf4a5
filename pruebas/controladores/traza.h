// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QList>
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

    // A byte that a PL011 sent, and the line its registers set when it was
    // written.
    struct BytePl011 {
        char byte;
        LineaEmulada linea;
    };
    // The bytes written to the PL011's data register since Marcar(), read
    // from pl011_write events with the registers in force: IBRD and FBRD,
    // the divisor of its clock of `reloj` Hz in 64ths, and LCR_H, the
    // frame. QEMU's model sends every byte alike, so these registers are
    // what a real PL011 would put on the line.
    QList<BytePl011> BytesPl011(int reloj) const;
    // Whether the PL011's registers were written since Marcar().
    bool Pl011Tocado() const;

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
