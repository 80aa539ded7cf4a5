// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>

class Form1;

// What acts on the main window's controls as a whole.

// The eight controls of the command group (the option buttons follow their
// frame).
void MostrarModoComando(Form1 &ventana, bool visible);
// The eleven controls of the configuration group; the menus "&Configuración"
// and "&Test" are usable only while it is hidden.
void MostrarModoConfiguracion(Form1 &ventana, bool visible);
// Appends the items of the five lists, without emptying or selecting.
void CargarListas(Form1 &ventana);
// Empties the five lists and gives them back their initial texts.
void LimpiarListas(Form1 &ventana);
void LimpiarComando(Form1 &ventana, QByteArray &comando);
