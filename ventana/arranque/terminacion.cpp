// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "terminacion.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace {

constexpr std::array<int, 3> Senales{SIGTERM, SIGINT, SIGHUP};

// A pipe written from the handler and read from the event loop: a handler
// may do little more than write(2).
std::array<int, 2> tuberia{-1, -1};
// Set by whichever thread the signal reaches, read by the others: a
// lock-free atomic, which a handler may use.
std::atomic<bool> pedido = false;
static_assert(std::atomic<bool>::is_always_lock_free);
std::array<struct sigaction, Senales.size()> anteriores{};

void AlRecibir(int senal)
{
    if (pedido.exchange(true)) {
        // Blocked until the handler returns, then the default: the end.
        ::signal(senal, SIG_DFL);
        ::raise(senal);
        return;
    }
    const int guardado = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(tuberia[1], &byte, 1);
    errno = guardado;
}

} // namespace

int InstalarSenalesDeTerminar()
{
    if (::pipe2(tuberia.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    pedido = false;
    struct sigaction accion = {};
    accion.sa_handler = AlRecibir;
    ::sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Senales.size(); ++i)
        ::sigaction(Senales[i], &accion, &anteriores[i]);
    return tuberia[0];
}

void QuitarSenalesDeTerminar()
{
    for (std::size_t i = 0; i < Senales.size(); ++i)
        ::sigaction(Senales[i], &anteriores[i], nullptr);
    for (int &extremo : tuberia) {
        if (extremo >= 0)
            ::close(extremo);
        extremo = -1;
    }
}

AvisoDeTerminar::AvisoDeTerminar(QObject *parent)
    : QObject(parent)
{
    const int lectura = InstalarSenalesDeTerminar();
    if (lectura < 0)
        return;
    m_aviso = std::make_unique<QSocketNotifier>(lectura, QSocketNotifier::Read);
    connect(m_aviso.get(), &QSocketNotifier::activated, this, [this, lectura] {
        char byte = 0;
        while (::read(lectura, &byte, 1) > 0) {}
        m_aviso->setEnabled(false);
        Q_EMIT Pedido();
    });
}

AvisoDeTerminar::~AvisoDeTerminar()
{
    m_aviso.reset();
    QuitarSenalesDeTerminar();
}
