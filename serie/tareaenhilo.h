// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "descriptor.h"

#include <QObject>
#include <QSocketNotifier>

#include <signal.h>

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
// last close of a device), on a thread that this object owns: started when
// it is made, joined when the work ends or, at the latest, when the object
// goes. The thread takes no signal. It tells its end by writing to an
// eventfd that the owner's event loop reads, so that it shares no lock with
// the owner's thread; Terminada() then comes there, the thread joined.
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
        try {
            const SinSenales sinSenales;
            m_hilo = std::thread(std::move(hilo));
        } catch (const std::system_error &) {
            // No thread to be had: the work is done here, late, but nothing
            // it holds is kept.
            hilo();
        }
    }
    ~TareaEnHilo() override;
    TareaEnHilo(const TareaEnHilo &) = delete;
    TareaEnHilo &operator=(const TareaEnHilo &) = delete;

Q_SIGNALS:
    void Terminada();

private:
    void Preparar();
    static void Avisar(int aviso);
    void Recoger();

    Descriptor m_aviso;
    std::unique_ptr<QSocketNotifier> m_notificador;
    std::thread m_hilo;
};
