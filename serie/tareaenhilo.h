// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "descriptor.h"

#include <QObject>
#include <QSocketNotifier>

#include <pthread.h>
#include <signal.h>

#include <memory>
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
// last close of a device), on a thread that this object owns: started when
// it is made, joined when the work ends or, at the latest, when the object
// goes. The thread takes no signal. It tells its end by writing to an
// eventfd that the owner's event loop reads, so that it shares no lock with
// the owner's thread; Terminada() then comes there, the thread joined. The
// thread still runs a moment after it wrote (its own exit): the owner joins
// it only once it is gone, and never waits for it but at its own end.
class TareaEnHilo : public QObject
{
    Q_OBJECT

public:
    template <typename Trabajo>
    explicit TareaEnHilo(Trabajo trabajo, QObject *parent = nullptr)
        : QObject(parent)
    {
        Preparar();
        const int aviso = m_aviso.Numero();
        auto hilo = [aviso, trabajo = std::move(trabajo)]() mutable {
            trabajo();
            Avisar(aviso);
        };
        using Hilo = decltype(hilo);
        auto tarea = std::make_unique<Hilo>(std::move(hilo));
        const SinSenales sinSenales;
        if (::pthread_create(&m_hilo, nullptr, &Correr<Hilo>, tarea.get()) == 0) {
            tarea.release();
            m_vivo = true;
        } else {
            // No thread to be had: the work is done here, late, but nothing
            // it holds is kept.
            (*tarea)();
        }
    }
    ~TareaEnHilo() override;
    TareaEnHilo(const TareaEnHilo &) = delete;
    TareaEnHilo &operator=(const TareaEnHilo &) = delete;

Q_SIGNALS:
    void Terminada();

private:
    template <typename Hilo>
    static void *Correr(void *tarea)
    {
        const std::unique_ptr<Hilo> propia(static_cast<Hilo *>(tarea));
        (*propia)();
        return nullptr;
    }
    void Preparar();
    static void Avisar(int aviso);
    void Recoger();
    // Joins the thread if it is gone, and then says so; if not, looks again
    // in a moment.
    void Unir();

    Descriptor m_aviso;
    std::unique_ptr<QSocketNotifier> m_notificador;
    pthread_t m_hilo{};
    bool m_vivo = false; // started and not yet joined
};
