// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "controles.h"
#include "serie/parametrosserie.h"

#include <QByteArray>

#include <array>

// What acts on the main window's controls as a whole.

// One of the five lists of the line, with its label, what it chooses, and
// the text it shows while nothing is chosen.
struct ListaDeLinea {
    QLabel *etiqueta;
    ListaEditable *lista;
    ListaSerie tipo;
    QString textoInicial;
};
// The five, in window order: port, speed, data bits, parity, stop bits.
std::array<ListaDeLinea, 5> ListasDeLinea(const GrupoConfiguracion &grupo);

// The eight controls of the command group (the option buttons follow their
// frame).
void MostrarModoComando(const GrupoComando &grupo, bool visible);
// The eleven controls of the configuration group; the menus "&Configuración"
// and "&Test" are usable only while it is hidden.
void MostrarModoConfiguracion(const GrupoConfiguracion &grupo, const MenusForm1 &menus, bool visible);
// Appends the items of the five lists, without emptying or selecting.
void CargarListas(const GrupoConfiguracion &grupo);
// Empties the five lists and gives them back their initial texts.
void LimpiarListas(const GrupoConfiguracion &grupo);
// Empties the pending command and the label that shows it.
void LimpiarComando(QByteArray &comando, QLabel *LblComando);
// The exact bytes in hexadecimal ("1B 40"), for the mouse as the label's
// tooltip; for a screen reader, whose name for the label is fixed, its
// description says what the label shows and those bytes. None for no bytes.
void DescribirBytes(QLabel *LblComando, const QByteArray &bytes);
