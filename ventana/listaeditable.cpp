// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "listaeditable.h"

#include "fabricaaccesible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Orca 48 takes a list's value from "valuetext" before anything else.
class AtributosLista : public QAccessibleAttributesInterface
{
public:
    explicit AtributosLista(const QAccessibleInterface &lista)
        : m_lista(lista)
    {}

    QList<QAccessible::Attribute> attributeKeys() const override { return {QAccessible::Attribute::Custom}; }

    QVariant attributeValue(QAccessible::Attribute clave) const override
    {
        if (clave != QAccessible::Attribute::Custom)
            return {};
        return QVariant::fromValue(
            QHash<QString, QString>{{QStringLiteral("valuetext"), m_lista.text(QAccessible::Value)}});
    }

private:
    const QAccessibleInterface &m_lista;
};
#endif

// What a screen reader is told of a list: always its own name, and as its
// value the text shown or "sin elegir". Qt names an editable list on Linux
// by its text, so that Orca 48 says a pick twice ("Paridad Ninguno ...
// Ninguno") and the initial text as if it were one.
class AccesibleLista : public QAccessibleWidget
{
public:
    explicit AccesibleLista(ListaEditable *lista)
        : QAccessibleWidget(lista, QAccessible::ComboBox)
    {}

    void *interface_cast(QAccessible::InterfaceType tipo) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (tipo == QAccessible::AttributesInterface)
            return &m_atributos;
#endif
        return QAccessibleWidget::interface_cast(tipo);
    }

    // As Qt's own: the list of items, then the edit box.
    int childCount() const override
    {
        return 2;
    }

    QAccessibleInterface *child(int indice) const override
    {
        if (indice == 0)
            return QAccessible::queryAccessibleInterface(Lista()->view());
        if (indice == 1)
            return QAccessible::queryAccessibleInterface(Lista()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *hijo) const override
    {
        if (!hijo)
            return -1;
        if (hijo->object() == Lista()->view())
            return 0;
        if (hijo->object() == Lista()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QLineEdit *edicion = Lista()->lineEdit();
        return QRect(edicion->mapToGlobal(QPoint(0, 0)), edicion->size()).contains(x, y) ? child(1) : nullptr;
    }

    QAccessible::State state() const override
    {
        QAccessible::State estado = QAccessibleWidget::state();
        estado.editable = true;
        estado.expandable = true;
        estado.expanded = Lista()->view()->isVisible();
        return estado;
    }

    QString text(QAccessible::Text tipo) const override
    {
        if (tipo == QAccessible::Value)
            return Valor();
        if (tipo == QAccessible::Accelerator)
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(tipo);
    }

    QStringList actionNames() const override
    {
        return {showMenuAction(), pressAction()};
    }

    void doAction(const QString &accion) override
    {
        if (accion != showMenuAction() && accion != pressAction())
            return;
        if (Lista()->view()->isVisible())
            Lista()->hidePopup();
        else
            Lista()->showPopup();
    }

    QStringList keyBindingsForAction(const QString &) const override
    {
        return {};
    }

private:
    ListaEditable *Lista() const
    {
        return static_cast<ListaEditable *>(widget());
    }

    QString Valor() const
    {
        return Lista()->SinElegir() ? ListaEditable::kSinElegir.toString() : Lista()->currentText();
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    AtributosLista m_atributos{*this};
#endif
};

} // namespace

ListaEditable::ListaEditable(QWidget *parent)
    : QComboBox(parent)
{
    InstalarAccesible<ListaEditable, AccesibleLista>();
    setEditable(true);
    // What the user types is no item of the list, and no completion turns a
    // few typed characters into one.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
}

void ListaEditable::FijarTextoInicial(const QString &texto)
{
    m_textoInicial = texto;
    MostrarElegido();
}

bool ListaEditable::SinElegir() const
{
    return currentIndex() < 0 && currentText() == m_textoInicial;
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

// The edit box is named as its list: on Linux, Orca 43 names it so, and Orca
// 48, once the caret has made it its focus, says the whole list again when
// it hears late of a renaming. Orca 43 takes the list's value from the box's
// text, the initial text while nothing is picked; Orca 48 reads the list's.
void ListaEditable::NombrarPara(const QString &nombre)
{
    setAccessibleName(nombre);
    lineEdit()->setAccessibleName(nombre);
}

// Opened, the list says which item is the current one: Qt tells a screen
// reader only of the list, and of an item once the user moves to it.
void ListaEditable::showPopup()
{
    // Nothing picked: no item is the current one, and the list itself has
    // the focus. A view given no current item makes its first one current
    // as it takes the focus (QAbstractItemView::focusInEvent), not chosen,
    // and Orca 48 says that item alone, «no seleccionado»; once told there
    // is none, it leaves it so.
    if (currentIndex() < 0)
        view()->setCurrentIndex(QModelIndex());
    QComboBox::showPopup();
    QAccessibleEvent evento(view(), QAccessible::Focus);
    // A one-column list without hidden rows: each row is that child.
    if (currentIndex() >= 0)
        evento.setChild(view()->currentIndex().row());
    QAccessible::updateAccessibility(&evento);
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
