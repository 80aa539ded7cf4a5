// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

class PuertoSerie;
class QWidget;

// Lets what is queued on the port go out before it closes. When that takes
// more than a moment (a device that stopped reading), a modal box shows how
// much is left and offers to drop it, while the windows keep painting. It
// returns once nothing is left, the time limit is over, or the user chose
// "Descartar"; closing the port then says what did not go out.
void EsperarEnvioPendiente(PuertoSerie &puerto, QWidget *ventana);
