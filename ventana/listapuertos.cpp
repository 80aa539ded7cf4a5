// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "listapuertos.h"

#include <utility>

ListaPuertos::ListaPuertos(QWidget *parent)
    : ListaEditable(parent)
{}

void ListaPuertos::FijarDescripcion(Describir describir)
{
    m_describir = std::move(describir);
}

void ListaPuertos::ActualizarDescripciones()
{
    if (!m_describir)
        return;
    const QStringList descripciones = m_describir(count());
    for (int i = 0; i < count() && i < descripciones.size(); ++i)
        setItemData(i, descripciones.at(i), Qt::ToolTipRole);
}

void ListaPuertos::showPopup()
{
    ActualizarDescripciones();
    ListaEditable::showPopup();
}
