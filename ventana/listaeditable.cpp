// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "listaeditable.h"

#include <QKeyEvent>
#include <QLineEdit>

ListaEditable::ListaEditable(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // What the user types is no item of the list, and no completion turns a
    // few typed characters into one.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void ListaEditable::FijarTextoInicial(const QString &texto)
{
    m_textoInicial = texto;
    MostrarTexto(texto);
}

void ListaEditable::MostrarTexto(const QString &texto)
{
    setEditText(texto);
    // From its start: a text wider than the box still shows its beginning.
    lineEdit()->setCursorPosition(0);
}

void ListaEditable::MostrarElegido()
{
    const QString elegido = currentIndex() >= 0 ? itemText(currentIndex()) : m_textoInicial;
    if (currentText() != elegido)
        MostrarTexto(elegido);
}

void ListaEditable::NombrarPara(const QString &nombre)
{
    setAccessibleName(nombre);
    lineEdit()->setAccessibleName(nombre);
}

// Qt ends the edit from these two: its edit box then emits editingFinished,
// and a text equal to an item would become a pick.
void ListaEditable::focusOutEvent(QFocusEvent *evento)
{
    MostrarElegido();
    QComboBox::focusOutEvent(evento);
}

void ListaEditable::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        MostrarElegido();
    QComboBox::keyPressEvent(evento);
}
