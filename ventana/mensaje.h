// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "comun/falla.h"

#include <QString>

#include <functional>

// How the program tells the user what went wrong or what it needs: a plain
// box with OK, modal for the whole application, that returns once OK is
// pressed. The other two are the box that shows while the port closes, and,
// before any window, the messages of the command line on the terminal.
void MostrarMensaje(const QString &mensaje, const QString &titulo);

// A failure, from wherever it came, in that box: its description under its
// title.
void MostrarFalla(const Falla &falla);

// For a program that is ending: every box of MostrarMensaje that is open
// closes as if OK were pressed, and what is said from then on goes to
// standard error, where a terminal shows it, since nobody may be there to
// press OK.
void TerminarMensajes();

// Tests take the messages here instead of a box. An empty function puts the
// real box back.
using ReceptorMensajes = std::function<void(const QString &mensaje, const QString &titulo)>;
void FijarReceptorMensajes(ReceptorMensajes receptor);
