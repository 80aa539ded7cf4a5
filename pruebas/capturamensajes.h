// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "ventana/mensaje.h"

#include <QList>
#include <QString>

#include <functional>
#include <utility>

using Mensaje = std::pair<QString, QString>; // prompt, title

// Collects what MostrarMensaje says while it lives, instead of showing boxes.
class CapturaMensajes
{
public:
    CapturaMensajes() { FijarReceptorMensajes(std::bind_front(&CapturaMensajes::Guardar, this)); }
    ~CapturaMensajes() { FijarReceptorMensajes({}); }
    CapturaMensajes(const CapturaMensajes &) = delete;
    CapturaMensajes &operator=(const CapturaMensajes &) = delete;

    QList<Mensaje> mensajes;
    // Looks at the window as each box would show.
    std::function<void()> alMostrar;

private:
    void Guardar(const QString &mensaje, const QString &titulo)
    {
        mensajes.append({mensaje, titulo});
        if (alMostrar)
            alMostrar();
    }
};
