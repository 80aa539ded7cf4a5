// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

class QCoreApplication;

// Qt's own texts (a text box's context menu, a box's buttons) in Spanish,
// as the rest of TQX, whatever the system's language. Where Qt's
// translations are not installed they stay English, and TQX works the same.
void CargarTextosDeQt(QCoreApplication &aplicacion);
