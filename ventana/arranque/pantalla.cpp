// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "pantalla.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler Anterior = nullptr;
// Standard error as it was, while the guard holds the other back there.
int ErrorReal = -1;
int Retenido = -1;
// What Qt's platform code said meanwhile: why it could not start.
QByteArray RazonesQt;

QByteArray Variable(const char *nombre)
{
    const QByteArray valor = qgetenv(nombre);
    return valor.isEmpty() ? QByteArray("no está definida") : "es «" + valor + "»";
}

QByteArray LoRetenido()
{
    QByteArray texto;
    if (Retenido < 0)
        return texto;
    std::fflush(stderr);
    char bloque[4096];
    ssize_t leidos = 0;
    ::lseek(Retenido, 0, SEEK_SET);
    while ((leidos = ::read(Retenido, bloque, sizeof bloque)) > 0)
        texto.append(bloque, leidos);
    return texto;
}

// No display answered, X11's or Wayland's: what the user can act on. Any
// other failure is the platform's, and Qt's reason is the one to give.
constexpr char SinConexionX[] = "could not connect to display";

bool FaltaPantalla()
{
    return RazonesQt.contains(SinConexionX) || LoRetenido().contains("wl_display");
}

// Which displays were tried, as the user can check them: the one that Qt
// names (which -display may have chosen over DISPLAY), or the variables.
QByteArray PantallasProbadas()
{
    const qsizetype donde = RazonesQt.indexOf(SinConexionX);
    if (donde >= 0) {
        const QByteArray nombre
            = RazonesQt.mid(donde + qsizetype(sizeof SinConexionX) - 1).split(';').constFirst().trimmed();
        if (!nombre.isEmpty() && nombre != qgetenv("DISPLAY"))
            return "la pantalla «" + nombre + "» no respondió";
    }
    return "DISPLAY " + Variable("DISPLAY") + " y WAYLAND_DISPLAY " + Variable("WAYLAND_DISPLAY");
}

void SinPantalla(QtMsgType tipo, const QMessageLogContext &contexto, const QString &mensaje)
{
    if (tipo == QtFatalMsg) {
        const QByteArray texto = FaltaPantalla()
            ? "TQX necesita una sesión gráfica y no pudo conectarse con ninguna pantalla: "
                + PantallasProbadas()
                + ". Ábralo desde el escritorio, o desde una terminal de la sesión gráfica.\n"
            : "TQX no pudo iniciar la plataforma gráfica de Qt"
                + (RazonesQt.isEmpty() ? "" : ": " + RazonesQt) + ". Plataformas que Qt tiene: "
                + mensaje.section(u"Available platform plugins are: "_s, 1).trimmed().toUtf8() + "\n";
        const int destino = ErrorReal >= 0 ? ErrorReal : STDERR_FILENO;
        // Nothing more can be done if even this cannot be written.
        [[maybe_unused]] const ssize_t escrito = ::write(destino, texto.constData(), size_t(texto.size()));
        std::_Exit(1);
    }
    // Qt's own account of the failure, in English, is kept for the message.
    if (contexto.category && std::strncmp(contexto.category, "qt.qpa", 6) == 0) {
        RazonesQt += (RazonesQt.isEmpty() ? "" : "; ") + mensaje.toUtf8();
        return;
    }
    if (Anterior)
        Anterior(tipo, contexto, mensaje);
}

} // namespace

GuardiaPantalla::GuardiaPantalla()
    : m_anterior(qInstallMessageHandler(SinPantalla))
    , m_retenido(::memfd_create("tqx-arranque", MFD_CLOEXEC))
{
    Anterior = m_anterior;
    Retenido = m_retenido;
    std::fflush(stderr);
    ErrorReal = m_retenido >= 0 ? ::dup(STDERR_FILENO) : -1;
    if (ErrorReal >= 0)
        ::dup2(m_retenido, STDERR_FILENO);
}

GuardiaPantalla::~GuardiaPantalla()
{
    qInstallMessageHandler(m_anterior);
    Anterior = nullptr;
    Retenido = -1;
    if (ErrorReal < 0)
        return;
    std::fflush(stderr);
    ::dup2(ErrorReal, STDERR_FILENO);
    ::close(ErrorReal);
    ErrorReal = -1;
    // A display was found: what was said meanwhile still reaches the terminal.
    char bloque[4096];
    ssize_t leidos = 0;
    ::lseek(m_retenido, 0, SEEK_SET);
    while ((leidos = ::read(m_retenido, bloque, sizeof bloque)) > 0) {
        if (::write(STDERR_FILENO, bloque, size_t(leidos)) < 0)
            break;
    }
    ::close(m_retenido);
}
