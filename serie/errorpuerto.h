// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "comun/falla.h"

#include <QString>

#include <exception>
#include <utility>

// How every port operation reports a failure. Handlers catch it; it never
// reaches Qt's event loop.
class ErrorPuerto : public std::exception
{
public:
    explicit ErrorPuerto(Falla falla)
        : m_falla(std::move(falla))
    {}
    ErrorPuerto(TipoFalla tipo, QString descripcion)
        : m_falla{tipo, std::move(descripcion)}
    {}

    const Falla &Motivo() const noexcept { return m_falla; }
    TipoFalla Tipo() const noexcept { return m_falla.tipo; }
    const QString &Descripcion() const noexcept { return m_falla.descripcion; }
    const char *what() const noexcept override { return "ErrorPuerto"; }

private:
    Falla m_falla;
};
