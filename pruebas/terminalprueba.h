// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "serie/dispositivosserie.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A pseudo-terminal for the tests: the program opens the slave as its serial
// port, the test reads at the master exactly what reached the line.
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

    // Reads until `cantidad` bytes came or `ms` passed, running the event
    // loop meanwhile (the port sends from it); then a little longer, so that
    // extra bytes show.
    QByteArray Leer(qsizetype cantidad, int ms = 3000);
    // Everything that arrives within `ms`.
    QByteArray LeerDurante(int ms);
    // What has arrived so far, without waiting.
    QByteArray LeerDisponible();

    // The speed and framing the slave was given, as the master sees them.
    quint32 Velocidad() const;
    bool DosBitsParada() const;

    // Closes the master: to the slave it is an unplugged device.
    void Cerrar();
    // Fills the line so that nothing more can be written to the slave, as a
    // device that stopped reading would; called once the port is open, so
    // that nothing the open does to the line can undo it.
    void Llenar();

private:
    int m_maestro = -1;
    int m_relleno = -1;
    QString m_esclavo;
    QTemporaryDir m_bloqueos;
};
