// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "descriptor.h"

#include <QObject>
#include <QSocketNotifier>

#include <signal.h>

#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

// While it lives, the calling thread takes no asynchronous signal, and
// neither does any thread it starts meanwhile: they stay the window's
// thread's, which alone handles them.
class SinSenales
{
public:
    SinSenales();
    ~SinSenales();
    SinSenales(const SinSenales &) = delete;
    SinSenales &operator=(const SinSenales &) = delete;

private:
    sigset_t m_anterior;
};

// Work that may block in the kernel (the last bytes leaving a UART, the
// last close of a device), on a thread of its own that takes no signal.
// The work gets what was moved into `trabajo` and lets it go itself: what
// is left of it goes with this object. Made on `dueno`'s thread; once the
// work is done, the thread is joined and `terminada` runs there, from its
// event loop. The thread tells its end by writing to an eventfd that the
// event loop reads: it shares no lock with the owner's thread, and the
// kernel orders what the work did before what the owner does next. `dueno`
// holds the task, so that the thread is joined before `dueno` goes, and
// the completion still queued goes with it.
class TareaEnHilo
{
public:
    template <typename Trabajo>
    TareaEnHilo(QObject *dueno, Trabajo trabajo, std::function<void()> terminada)
        : m_dueno(dueno)
        , m_terminada(std::move(terminada))
    {
        auto propio = std::make_shared<Trabajo>(std::move(trabajo));
        m_trabajo = propio;
        Preparar();
        auto correr = [tarea = propio.get(), aviso = m_aviso.Numero()] {
            (*tarea)();
            Avisar(aviso);
        };
        if (m_aviso.Valido()) {
            const SinSenales sinSenales;
            try {
                m_hilo = std::jthread(correr);
                return;
            } catch (const std::system_error &) {}
        }
        // No thread, or no way to hear of its end: the work is done here,
        // late, and its end still comes from the event loop.
        m_notificador.reset();
        (*propio)();
        Terminar();
    }
    TareaEnHilo(const TareaEnHilo &) = delete;
    TareaEnHilo &operator=(const TareaEnHilo &) = delete;

    // Waits for the work to end here: only for a program that ends without
    // its event loop.
    void Esperar();

private:
    void Preparar();
    static void Avisar(int aviso);
    void Recoger();
    void Terminar();

    QObject *m_dueno;
    std::function<void()> m_terminada;
    // Declared before the thread: they go after it is joined.
    std::shared_ptr<void> m_trabajo;
    Descriptor m_aviso;
    std::unique_ptr<QSocketNotifier> m_notificador;
    std::jthread m_hilo;
};
