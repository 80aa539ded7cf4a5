// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "controles.h"

class QWidget;

// The main window's controls, each made once as its member of its group:
// its kind, caption, and place and size in twips.
struct ControlesForm1 {
    GrupoConfiguracion configuracion;
    GrupoComando comando;
};

// Creates them on `area`, each named as its member, with its caption, font
// and place; the window wires them up.
ControlesForm1 CrearControlesForm1(QWidget *area);
