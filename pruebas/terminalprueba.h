// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "serie/dispositivosserie.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A pseudo-terminal for the tests: the program opens the slave as its serial
// port, the test is the device at the master: it reads exactly what reached
// the line, and sends what a device sends.
class TerminalPrueba
{
public:
    TerminalPrueba();
    ~TerminalPrueba();
    TerminalPrueba(const TerminalPrueba &) = delete;
    TerminalPrueba &operator=(const TerminalPrueba &) = delete;

    QString Esclavo() const { return m_esclavo; }
    // The lock folder for the ports of this line: its own, so that no test
    // leaves or finds a lock in the system's, where other programs and other
    // tests keep theirs, and so that a line that reuses a closed one's
    // number never meets a lock that is still being let go.
    QStringList CarpetasBloqueo() const { return {m_bloqueos.path()}; }
    // The slave as a port whose driver and maker are not known.
    DispositivoSerie Dispositivo() const;

    // Reads, with the event loop running (the port sends from it), until
    // `cantidad` bytes came, or until `ms` passed, which only a failure
    // reaches. A byte written to the slave is there to read as soon as the
    // write returned (n_tty_read() flushes the pseudo-terminal's queue
    // before it finds nothing), so what came beyond `cantidad` shows too.
    QByteArray Leer(qsizetype cantidad, int ms = 10000);
    // Reads likewise until what came ends with `final`.
    QByteArray LeerHasta(const QByteArray &final, int ms = 10000);
    // What has arrived so far, without waiting.
    QByteArray LeerDisponible();

    // What the device sends, written at the master whole: while the line
    // is full, the event loop runs, so that the port can read.
    void Enviar(const QByteArray &bytes);
    // How much of what the device sent the slave's reader has not read yet.
    qsizetype SinLeer() const;

    // The speed and framing the slave was given, as the master sees them.
    quint32 Velocidad() const;
    bool DosBitsParada() const;
    // The slave's whole line, as another program that has it open reads it:
    // the four flag words, the control characters and both speeds.
    QString LineaCompleta() const;
    // The line another program left on the slave: cooked, as a new
    // terminal is, at 4800 baud, with HUPCL or without.
    void FijarLineaCocida(bool hupcl);
    // A descriptor of the slave that the test opened before the program
    // could take the slave for its own use, as another program would have.
    int DescriptorAjeno() const { return m_relleno; }

    // Closes the master: to the slave it is an unplugged device.
    void Cerrar();
    // The device stops reading, and nothing more can be written to the
    // slave; called once the port is open, so that nothing the open does to
    // the line can undo it. Then it reads again.
    void DejarDeLeer();
    void VolverALeer();

private:
    QByteArray LeerMientras(const std::function<bool(const QByteArray &)> &falta, int ms);

    int m_maestro = -1;
    int m_relleno = -1;
    QString m_esclavo;
    QTemporaryDir m_bloqueos;
};
