// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "listaeditable.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

ListaEditable::ListaEditable(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // What the user types is no item of the list, and no completion turns a
    // few typed characters into one.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    ColorearTextoInicial();
    connect(lineEdit(), &QLineEdit::textChanged, this, &ListaEditable::NombrarEdicion);
    NombrarEdicion();
}

void ListaEditable::FijarTextoInicial(const QString &texto)
{
    lineEdit()->setPlaceholderText(texto);
    MostrarElegido();
}

QString ListaEditable::TextoMostrado() const
{
    return currentText().isEmpty() ? lineEdit()->placeholderText() : currentText();
}

void ListaEditable::MostrarTexto(const QString &texto)
{
    setEditText(texto);
    // From its start: a text wider than the box still shows its beginning.
    lineEdit()->setCursorPosition(0);
}

void ListaEditable::MostrarElegido()
{
    const QString elegido = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    if (currentText() != elegido)
        MostrarTexto(elegido);
}

void ListaEditable::NombrarPara(const QString &nombre)
{
    m_nombre = nombre;
    setAccessibleName(nombre);
    NombrarEdicion();
}

// A screen reader says an empty edit box by its name, where it says the text
// of one that has any: its name is the word for nothing picked.
void ListaEditable::NombrarEdicion()
{
    lineEdit()->setAccessibleName(lineEdit()->text().isEmpty() ? kSinElegir.toString() : m_nombre);
}

// The initial text is the edit box's placeholder, drawn as its text is.
void ListaEditable::ColorearTextoInicial()
{
    QPalette paleta = lineEdit()->palette();
    for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        paleta.setColor(grupo, QPalette::PlaceholderText, paleta.color(grupo, QPalette::Text));
    if (paleta != lineEdit()->palette())
        lineEdit()->setPalette(paleta);
}

// Opened, the list says which item is the current one: Qt tells a screen
// reader only of the list, and of an item once the user moves to it.
void ListaEditable::showPopup()
{
    QComboBox::showPopup();
    const QModelIndex actual = view()->currentIndex();
    if (!actual.isValid())
        return;
    // A one-column list without hidden rows: each row is that child.
    QAccessibleEvent evento(view(), QAccessible::Focus);
    evento.setChild(actual.row());
    QAccessible::updateAccessibility(&evento);
}

void ListaEditable::changeEvent(QEvent *evento)
{
    QComboBox::changeEvent(evento);
    if (evento->type() == QEvent::StyleChange || evento->type() == QEvent::PaletteChange)
        ColorearTextoInicial();
}

// Qt selects an edit box's text when Tab brings the focus. Typed text picks
// nothing here, so that helps no one, and a screen reader would say the
// selection besides the value.
void ListaEditable::focusInEvent(QFocusEvent *evento)
{
    QFocusEvent sinSeleccion(evento->type(), Qt::OtherFocusReason);
    QComboBox::focusInEvent(&sinSeleccion);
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
