// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>

// What the core has to tell the user: a prompt and its box's title. The
// window shows it with MostrarMensaje.
struct Aviso {
    QString mensaje;
    QString titulo;

    bool operator==(const Aviso &) const = default;
};
