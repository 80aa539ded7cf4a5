// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>

#include <exception>
#include <utility>

// How every port operation reports a failure: a description for the user,
// in Spanish. Handlers catch it; it never reaches Qt's event loop.
class ErrorPuerto : public std::exception
{
public:
    explicit ErrorPuerto(QString descripcion)
        : m_descripcion(std::move(descripcion))
    {}

    const QString &Descripcion() const noexcept { return m_descripcion; }
    const char *what() const noexcept override { return "ErrorPuerto"; }

private:
    QString m_descripcion;
};
