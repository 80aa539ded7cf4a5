// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "tareaenhilo.h"

#include <QMetaObject>

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

SinSenales::SinSenales()
{
    sigset_t todas;
    ::sigfillset(&todas);
    ::pthread_sigmask(SIG_BLOCK, &todas, &m_anterior);
}

SinSenales::~SinSenales()
{
    ::pthread_sigmask(SIG_SETMASK, &m_anterior, nullptr);
}

void TareaEnHilo::Preparar()
{
    m_aviso = Descriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!m_aviso.Valido())
        return;
    m_notificador = std::make_unique<QSocketNotifier>(m_aviso.Numero(), QSocketNotifier::Read);
    QObject::connect(m_notificador.get(), &QSocketNotifier::activated, m_notificador.get(),
                     [this] { Recoger(); });
}

void TareaEnHilo::Avisar(int aviso)
{
    const std::uint64_t uno = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(aviso, &uno, sizeof uno);
}

void TareaEnHilo::Recoger()
{
    std::uint64_t cuenta = 0;
    if (::read(m_aviso.Numero(), &cuenta, sizeof cuenta) != sizeof cuenta)
        return;
    m_notificador->setEnabled(false);
    // The thread wrote its last: it is gone, or all but.
    Esperar();
    Terminar();
}

void TareaEnHilo::Terminar()
{
    // Queued, not called: the owner may let this task go in it, and the
    // notifier whose signal brought us here with it.
    QMetaObject::invokeMethod(m_dueno, m_terminada, Qt::QueuedConnection);
}

void TareaEnHilo::Esperar()
{
    if (m_hilo.joinable())
        m_hilo.join();
}
