// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "tareaenhilo.h"

#include <pthread.h>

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

void TareaEnHilo::Esperar()
{
    if (m_hilo.joinable())
        m_hilo.join();
}
