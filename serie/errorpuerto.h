// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>

#include <exception>
#include <utility>

// What went wrong with the line, so that the program and its tests can tell
// one failure from another without reading its words.
enum class TipoError {
    ConfiguracionInvalida, // the settings text is not one the lists make
    NoPreparado,           // the line or the port was not chosen, or the port is open already
    NoExiste,              // no port has that number, or its device went away before opening
    SinPermiso,            // the user is not in the device's group
    EnUso,                 // another program has the port
    Bloqueado,             // a lock file, or what stands in its place, that the user must look at
    SinBloqueo,            // TQX could not make its own lock file
    LineaNoAdmitida,       // the port cannot send that line: refused before opening
    LineaRechazada,        // the driver kept another line than the one asked for
    Cerrandose,            // the device closed a moment ago is still being let go
    Sistema,               // any other reason the system gave
    NoAbierto,             // the port is not open
    Perdido,               // the device went away while open
    NoEnviado,             // bytes that did not go out in time when the port closed
    Descartado,            // bytes the user chose to drop when the port closed
};

// What a check of the line finds against an operation: its kind, and a
// description for the user, in Spanish.
struct Falla {
    TipoError tipo;
    QString descripcion;
};

// How every port operation reports a failure. Handlers catch it; it never
// reaches Qt's event loop.
class ErrorPuerto : public std::exception
{
public:
    explicit ErrorPuerto(Falla falla)
        : m_falla(std::move(falla))
    {}
    ErrorPuerto(TipoError tipo, QString descripcion)
        : m_falla{tipo, std::move(descripcion)}
    {}

    TipoError Tipo() const noexcept { return m_falla.tipo; }
    const QString &Descripcion() const noexcept { return m_falla.descripcion; }
    const char *what() const noexcept override { return "ErrorPuerto"; }

private:
    Falla m_falla;
};
