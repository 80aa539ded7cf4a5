// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "funciones.h"

#include "etiquetaaviso.h"
#include "listaeditable.h"
#include "listapuertos.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <array>

// Switches the main window between its two groups of controls, and fills, empties and describes
// what they show. ListasDeLinea is the table that ties a list to its label, its kind and its
// starting text; CargarListas and LimpiarListas both work through it. CargarListas appends, so the
// form empties the lists before it loads them again. Nothing is kept here between calls: state
// lives in the controls and in the byte array passed in.
void MostrarModoComando(const GrupoComando &grupo, bool visible)
{
    for (QWidget *control : Controles(grupo))
        control->setVisible(visible);
}

void MostrarModoConfiguracion(const GrupoConfiguracion &grupo, const MenusForm1 &menus, bool visible)
{
    for (QWidget *control : Controles(grupo))
        control->setVisible(visible);
    // Usable just while the lists are hidden, which the form does once the port is open.
    menus.BtnMConfiguracion->setEnabled(!visible);
    menus.BtnMTest->menuAction()->setEnabled(!visible);
}

std::array<ListaDeLinea, 5> ListasDeLinea(const GrupoConfiguracion &grupo)
{
    return {{
        {grupo.LblPuerto, grupo.CmbPuerto, ListaSerie::Puerto, QStringLiteral("Puerto")},
        {grupo.LblVelocidad, grupo.CmbVelocidad, ListaSerie::Velocidad, QStringLiteral("Velocidad")},
        {grupo.LblBitsDatos, grupo.CmbBitsDatos, ListaSerie::BitsDatos, QStringLiteral("Bits de datos")},
        {grupo.LblParidad, grupo.CmbParidad, ListaSerie::Paridad, QStringLiteral("Paridad")},
        {grupo.LblBitParada, grupo.CmbBitParada, ListaSerie::BitParada, QStringLiteral("Bits de parada")},
    }};
}

void CargarListas(const GrupoConfiguracion &grupo)
{
    for (const auto &[etiqueta, lista, tipo, textoInicial] : ListasDeLinea(grupo)) {
        // QComboBox selects the first item that reaches an empty list; filling
        // is no choice, so what was shown is put back.
        const int posicion = lista->currentIndex();
        const QString texto = lista->currentText();
        lista->addItems(ItemsLista(tipo));
        // For a list that was empty this is -1, which undoes the automatic selection but also
        // blanks the editable text, so the text must come back after it.
        lista->setCurrentIndex(posicion);
        lista->MostrarTexto(texto);
    }
}

void LimpiarListas(const GrupoConfiguracion &grupo)
{
    const std::array<ListaDeLinea, 5> listas = ListasDeLinea(grupo);
    const auto de = [&listas](ListaSerie tipo) -> const ListaDeLinea & {
        // Dereferenced unchecked: a kind without a row in ListasDeLinea would break this.
        return *std::find_if(listas.begin(), listas.end(),
                             [tipo](const ListaDeLinea &lista) { return lista.tipo == tipo; });
    };
    // All emptied first, then given their texts, in the order the window has
    // always done it.
    using enum ListaSerie;
    for (ListaSerie tipo : {BitParada, BitsDatos, Paridad, Puerto, Velocidad})
        de(tipo).lista->clear();
    for (ListaSerie tipo : {BitsDatos, Paridad, Puerto, Velocidad, BitParada})
        de(tipo).lista->FijarTextoInicial(de(tipo).textoInicial);
}

void LimpiarComando(QByteArray &comando, const GrupoComando &grupo)
{
    comando.clear();
    // An empty text also hides the label.
    grupo.LblComando->Mostrar(QString());
    DescribirBytes(grupo, comando);
}

// Call it after the label has its new text, which goes into the button's description. Bytes 0x1B
// 0x40 give "1B 40"; no bytes leave tooltip and descriptions empty.
void DescribirBytes(const GrupoComando &grupo, const QByteArray &bytes)
{
    QLabel *etiqueta = grupo.LblComando;
    const QString hexadecimal = QString::fromLatin1(bytes.toHex(' ').toUpper());
    etiqueta->setToolTip(hexadecimal);
    const QString enHexadecimal = QStringLiteral("%1 en hexadecimal").arg(hexadecimal);
    etiqueta->setAccessibleDescription(bytes.isEmpty() ? QString() : enHexadecimal);
    // One arg() call with all three texts, so a "%1" typed in the command is not taken for a
    // placeholder.
    const QString preparado = bytes.isEmpty()
        ? QString()
        : QStringLiteral("%1 %2, %3").arg(grupo.LblComandoEnviar->text(), etiqueta->text(), enHexadecimal);
    grupo.BtnEnviar->setAccessibleDescription(preparado);
}
