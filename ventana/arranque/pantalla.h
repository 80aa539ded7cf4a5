// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QtGlobal>

// Qt aborts (status 134, and a core dump where they are kept) when no
// display can be reached, after advice in English to reinstall the program.
// While it lives, this says in Spanish that TQX needs a graphical session
// instead, or, when a display answered or none was asked for and the
// platform itself failed, that Qt could not start it and why, and ends the
// program with status 1. It guards the building of
// the application object, where Qt looks for the display, and nothing else.
// What reaches standard error meanwhile (Qt's account of the failure, and
// libwayland's, which does not go through Qt) is held back: dropped when no
// display was found, passed on once one was.
class GuardiaPantalla
{
public:
    GuardiaPantalla();
    ~GuardiaPantalla();
    GuardiaPantalla(const GuardiaPantalla &) = delete;
    GuardiaPantalla &operator=(const GuardiaPantalla &) = delete;

private:
    QtMessageHandler m_anterior;
    int m_retenido;
};
