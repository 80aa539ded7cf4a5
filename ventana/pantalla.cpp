// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "pantalla.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// While a GuardiaPantalla lives, Qt's messages pass through SinPantalla: a fatal one ends the
// process with an explanation on stderr, those whose category starts with "qt.qpa" are dropped,
// and the rest go to the earlier handler. That handler is kept here as well as in the object,
// because a Qt message handler is a plain function with no object to consult.
QtMessageHandler Anterior = nullptr;

QByteArray Variable(const char *nombre)
{
    const QByteArray valor = qgetenv(nombre);
    return valor.isEmpty() ? QByteArray("no está definida") : "es «" + valor + "»";
}

void SinPantalla(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensaje)
{
    if (tipo == QtFatalMsg) {
        const QByteArray texto =
            "TQX necesita una sesión gráfica y no pudo conectarse con ninguna pantalla: DISPLAY "
            + Variable("DISPLAY") + " y WAYLAND_DISPLAY " + Variable("WAYLAND_DISPLAY")
            + ". Ábralo desde el escritorio, o desde una terminal de la sesión gráfica.\n";
        std::fputs(texto.constData(), stderr);
        // Leaves at once with code 1; if the handler returned, Qt would abort.
        std::_Exit(1);
    }
    // Qt's own account of the failure, in English, says the same less clearly.
    if (contexto.category && std::strncmp(contexto.category, "qt.qpa", 6) == 0)
        return;
    if (Anterior)
        Anterior(tipo, contexto, mensaje);
}

} // namespace

GuardiaPantalla::GuardiaPantalla()
    : m_anterior(qInstallMessageHandler(SinPantalla))
{
    Anterior = m_anterior;
}

GuardiaPantalla::~GuardiaPantalla()
{
    qInstallMessageHandler(m_anterior);
    Anterior = nullptr;
}
