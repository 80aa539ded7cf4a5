// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "ventana/arranque/lineaordenes.h"
#include "comun/version.h"
#include "serie/dispositivosserie.h"
#include "ventana/arranque/pantalla.h"
#include "ventana/arranque/programa.h"
#include "ventana/arranque/traduccionqt.h"

#include <QApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// A program started with standard input, output or error closed would give
// their numbers to the first files it opens, and its messages would go
// into them: /dev/null takes each one that is closed, as daemons do.
// Returns whether standard output was one of them.
bool OcuparDescriptoresEstandar()
{
    bool salidaCerrada = false;
    for (int numero = STDIN_FILENO; numero <= STDERR_FILENO; ++numero) {
        if (::fcntl(numero, F_GETFD) >= 0 || errno != EBADF)
            continue;
        salidaCerrada = salidaCerrada || numero == STDOUT_FILENO;
        // The lowest free number: this one, the ones before it being open.
        const int nulo = ::open("/dev/null", O_RDWR);
        if (nulo >= 0 && nulo != numero) {
            ::dup2(nulo, numero);
            ::close(nulo);
        }
    }
    return salidaCerrada;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool salidaCerrada = OcuparDescriptoresEstandar();
    // A desktop program does not die when the terminal or the pager it
    // writes to goes away: the write fails, and TQX goes on.
    ::signal(SIGPIPE, SIG_IGN);
    // The system's own words, as strerror() gives them, in the user's
    // language from the first message on; Qt sets the same later.
    std::setlocale(LC_ALL, "");
    // Before Qt: --help and --version need no display.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const Orden orden = LeerLineaDeOrdenes(argumentos);
    switch (orden.tipo) {
    case Orden::Tipo::Ayuda:
    case Orden::Tipo::Version:
        // A text that did not get out is an error, as for any GNU program;
        // so is one for a standard output that was closed.
        if (salidaCerrada)
            errno = EBADF;
        if (salidaCerrada || std::fputs(orden.texto.toLocal8Bit().constData(), stdout) < 0
            || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "tqx: error de escritura: %s\n", std::strerror(errno));
            return 2;
        }
        return 0;
    case Orden::Tipo::Error:
        std::fputs(orden.texto.toLocal8Bit().constData(), stderr);
        return 2;
    case Orden::Tipo::Abrir:
        break;
    }

    std::optional<GuardiaPantalla> guardia(std::in_place);
    QApplication aplicacion(argc, argv);
    guardia.reset();
    CargarTextosDeQt(aplicacion);
    QApplication::setApplicationName(QStringLiteral("tqx"));
    QApplication::setApplicationVersion(VersionTqx);
    QApplication::setDesktopFileName(QStringLiteral("ar.com.zarvel.tqx"));
    return CorrerVentana([] { return ListarDispositivosSerie(); });
}
