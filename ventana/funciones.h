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
void LimpiarComando(QByteArray &comando, const GrupoComando &grupo);
// The exact bytes in hexadecimal ("1B 40"), for the mouse as the label's
// tooltip. A screen reader reads the label by what it shows ("ninguno"
// when it shows nothing) and those bytes as its description; «Enviar»
// describes itself by the command it sends, which a reader says on
// reaching it.
void DescribirBytes(const GrupoComando &grupo, const QByteArray &bytes);
