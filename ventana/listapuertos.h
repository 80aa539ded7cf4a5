// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "listaeditable.h"

#include <QStringList>

#include <functional>

// The list of port numbers. Each item's tooltip and accessible description
// tell the device that the number stands for when the list is opened, so
// that a freshly plugged adapter shows, and nothing is looked up before the
// user asks. They are plain text, whatever the device calls itself.
class ListaPuertos : public ListaEditable
{
    Q_OBJECT

public:
    // The descriptions of ports 1 to `cantidad`, in order.
    using Describir = std::function<QStringList(int cantidad)>;

    explicit ListaPuertos(QWidget *parent = nullptr);

    void FijarDescripcion(Describir describir);
    void showPopup() override;

private:
    void ActualizarDescripciones();

    Describir m_describir;
};
