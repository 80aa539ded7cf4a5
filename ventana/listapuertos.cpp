// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "listapuertos.h"

#include <QAbstractItemModel>
#include <QSignalBlocker>
#include <QTextDocument>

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
    // Qt writes the current item's text into the edit box again whenever any
    // of that item's data changes: the cursor jumps to the end, and Orca says
    // the value once more. A description changes nothing shown, and the list
    // is not open yet, so no view waits to hear of it.
    const QSignalBlocker callado(model());
    // What a device says of itself is shown as it says it: Qt would take a
    // tooltip that looks like HTML for rich text.
    for (int i = 0; i < count() && i < descripciones.size(); ++i) {
        setItemData(i, Qt::convertFromPlainText(descripciones.at(i)), Qt::ToolTipRole);
        setItemData(i, descripciones.at(i), Qt::AccessibleDescriptionRole);
    }
}

void ListaPuertos::showPopup()
{
    ActualizarDescripciones();
    ListaEditable::showPopup();
}
