// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QString>

// How the red label shows a pending command: each byte as its character in
// the code page. Control bytes get caret notation (^@ for 00, ^[ for ESC, ^?
// for DEL, as cat -v shows them), which every font can draw, so that a 00
// byte never hides the rest of the command; the five bytes that Windows-1252
// leaves undefined show as U+FFFD.
QString TextoEtiqueta(const QByteArray &bytes);
