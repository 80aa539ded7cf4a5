// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "tareaenhilo.h"

#include <QTimer>

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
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
        qFatal("no se pudo crear el aviso de una tarea");
    m_notificador = std::make_unique<QSocketNotifier>(m_aviso.Numero(), QSocketNotifier::Read);
    connect(m_notificador.get(), &QSocketNotifier::activated, this, &TareaEnHilo::Recoger);
}

TareaEnHilo::~TareaEnHilo()
{
    if (m_vivo)
        ::pthread_join(m_hilo, nullptr);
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
    Unir();
}

void TareaEnHilo::Unir()
{
    if (m_vivo) {
        if (::pthread_tryjoin_np(m_hilo, nullptr) == EBUSY) {
            QTimer::singleShot(1, this, &TareaEnHilo::Unir);
            return;
        }
        m_vivo = false;
    }
    Q_EMIT Terminada();
}
