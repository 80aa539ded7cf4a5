// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QMetaObject>
#include <QObject>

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
// is left of it goes with this object. Once the work is done, `terminada`
// runs on the thread of `dueno`, from its event loop, and the thread is
// joined when this object goes, at once by then. `dueno` holds the task,
// so that the thread is joined before `dueno` goes, and the completion
// still queued goes with it.
class TareaEnHilo
{
public:
    template <typename Trabajo>
    TareaEnHilo(QObject *dueno, Trabajo trabajo, std::function<void()> terminada)
    {
        auto propio = std::make_shared<Trabajo>(std::move(trabajo));
        m_trabajo = propio;
        auto correr = [dueno, tarea = propio.get(), terminada = std::move(terminada)]() mutable {
            (*tarea)();
            QMetaObject::invokeMethod(dueno, std::move(terminada), Qt::QueuedConnection);
        };
        const SinSenales sinSenales;
        try {
            m_hilo = std::jthread(correr);
        } catch (const std::system_error &) {
            // No thread to be had: the work is done here, late, and its end
            // still comes from the event loop.
            correr();
        }
    }
    TareaEnHilo(const TareaEnHilo &) = delete;
    TareaEnHilo &operator=(const TareaEnHilo &) = delete;

    // Waits for the work to end here: only for a program that ends without
    // its event loop.
    void Esperar();

private:
    // Declared first: it goes after the thread is joined.
    std::shared_ptr<void> m_trabajo;
    std::jthread m_hilo;
};
