// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Whether the window's thread ever waits: a heartbeat on its event loop.

// What the kernel's schedstat says of this thread, in nanoseconds: how long
// it has run, and how long it waited for a processor while it could run.
struct Planificacion {
    qint64 corrio = 0;
    qint64 esperoProcesador = 0;
};

inline Planificacion LeerPlanificacion()
{
    QFile estadisticas(QStringLiteral("/proc/thread-self/schedstat"));
    if (!estadisticas.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> campos = estadisticas.readLine(128).split(' ');
    if (campos.size() < 2)
        return {};
    return {campos.at(0).toLongLong(), campos.at(1).toLongLong()};
}

inline qint64 AhoraNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When the machine itself was away. In an emulator, the host may not run a
// processor of the guest for a while; the guest's clock goes on, and the
// time shows as a stall of whatever thread was there, which is not TQX's.
// A thread of its own, on the same processor as the window's, sleeps 1 ms
// at a time: where it wakes later than its sleep, its run and its own wait
// for that processor explain, nothing on that processor could run. Lapses
// under 2 ms, which the timer's own slack makes, are left in the measure.
// At each beat it also notes where in the kernel the window's thread sleeps,
// so that a stall can be told by its name.
class Ausencias
{
public:
    Ausencias(int procesador, pid_t vigilado)
        : m_vigilado(vigilado)
        , m_hilo([this, procesador] { Vigilar(procesador); })
    {}
    ~Ausencias()
    {
        {
            const std::lock_guard cerrojo(m_cerrojo);
            m_fin = true;
        }
        m_hilo.join();
    }
    Ausencias(const Ausencias &) = delete;
    Ausencias &operator=(const Ausencias &) = delete;

    static constexpr qint64 kUmbralNs = 2000000;

    // How much the machine's absence made a gap [desde, hasta) of the
    // window's thread longer, once this thread has woken after `hasta` and
    // so knows. A lapse is seen only while neither thread runs, and one
    // that ended while the window's thread still waited took nothing from
    // it: only a lapse that ends as the gap does, but for the `tras` that
    // the thread took to be back, counts.
    qint64 Durante(qint64 desde, qint64 hasta, qint64 tras)
    {
        std::unique_lock cerrojo(m_cerrojo);
        m_avance.wait(cerrojo, [&] { return m_visto >= hasta; });
        qint64 total = 0;
        for (const Lapso &lapso : m_lapsos) {
            if (lapso.finMasTarde >= hasta - tras - kUmbralNs)
                total += qMax<qint64>(0, qMin(lapso.fin, hasta) - qMax(lapso.inicio, desde));
        }
        return total;
    }

    // Where the window's thread was seen sleeping in [desde, hasta), in order.
    QStringList Donde(qint64 desde, qint64 hasta)
    {
        const std::lock_guard cerrojo(m_cerrojo);
        QStringList nombres;
        for (const auto &[cuando, nombre] : m_sueno) {
            if (cuando >= desde && cuando < hasta && !nombres.contains(nombre))
                nombres << nombre;
        }
        return nombres;
    }

private:
    void Vigilar(int procesador)
    {
        cpu_set_t uno;
        CPU_ZERO(&uno);
        CPU_SET(procesador, &uno);
        ::pthread_setaffinity_np(::pthread_self(), sizeof uno, &uno);
        Planificacion antes = LeerPlanificacion();
        qint64 desde = AhoraNs();
        for (;;) {
            {
                const std::lock_guard cerrojo(m_cerrojo);
                if (m_fin)
                    return;
            }
            const timespec pausa{0, kPausaNs};
            ::nanosleep(&pausa, nullptr);
            const Planificacion ahora = LeerPlanificacion();
            const qint64 hasta = AhoraNs();
            // "0" while it runs.
            QString nombre = DondeDuerme(m_vigilado);
            // Waiting on a lock: who else there is, and what each does.
            if (nombre.startsWith(u"futex"))
                nombre += QStringLiteral(" (") + OtrosHilos() + u')';
            const qint64 esperoProcesador = ahora.esperoProcesador - antes.esperoProcesador;
            const qint64 tarde = hasta - desde - kPausaNs - esperoProcesador - (ahora.corrio - antes.corrio);
            {
                const std::lock_guard cerrojo(m_cerrojo);
                // The lapse ended when the thread became ready to run, before
                // its wait for the processor, or some of that wait came
                // before the lapse: it ended no later than now.
                if (tarde > kUmbralNs)
                    m_lapsos.push_back({hasta - esperoProcesador - tarde, hasta - esperoProcesador, hasta});
                if (!nombre.isEmpty() && nombre != u"0"
                    && (m_sueno.empty() || m_sueno.back().second != nombre))
                    m_sueno.emplace_back(hasta, nombre);
                m_visto = hasta;
            }
            m_avance.notify_all();
            desde = hasta;
            antes = ahora;
        }
    }

    // Where in the kernel a thread of this process sleeps; empty if it is gone.
    static QString DondeDuerme(qint64 hilo)
    {
        QFile donde(QStringLiteral("/proc/self/task/%1/wchan").arg(hilo));
        return donde.open(QIODevice::ReadOnly) ? QString::fromLatin1(donde.readAll()) : QString();
    }

    // Each other thread of this process: its name, its state, the processor
    // it last ran on, and where it sleeps.
    QString OtrosHilos() const
    {
        QStringList hilos;
        const pid_t propio = ::gettid();
        for (const QString &hilo :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (hilo.toInt() == propio || hilo.toInt() == m_vigilado)
                continue;
            QFile estado(QStringLiteral("/proc/self/task/%1/stat").arg(hilo));
            if (!estado.open(QIODevice::ReadOnly))
                continue;
            // "tid (name) state ... processor ...": the name may hold spaces.
            const QByteArray linea = estado.readAll();
            const qsizetype desde = linea.indexOf('(') + 1;
            const qsizetype hasta = linea.lastIndexOf(')');
            const QList<QByteArray> campos = linea.mid(hasta + 2).split(' ');
            hilos << QStringLiteral("%1 %2 %3 cpu%4 %5")
                         .arg(hilo, QString::fromLatin1(linea.mid(desde, hasta - desde)),
                              QString::fromLatin1(campos.value(0)), QString::fromLatin1(campos.value(36)),
                              DondeDuerme(hilo.toLongLong()));
        }
        return hilos.join(QStringLiteral("; "));
    }

    static constexpr long kPausaNs = 1000000;
    const pid_t m_vigilado;
    std::mutex m_cerrojo;
    std::condition_variable m_avance;
    struct Lapso {
        qint64 inicio;
        qint64 fin;
        qint64 finMasTarde;
    };
    std::vector<Lapso> m_lapsos;
    std::vector<std::pair<qint64, QString>> m_sueno; // each change of where it sleeps
    qint64 m_visto = 0;
    bool m_fin = false;
    std::thread m_hilo; // last: it starts once the rest exists
};

// The longest time between two beats of a 1 ms timer while it lives, less
// what the thread spent waiting for a processor meanwhile and less the
// machine's absences: a busy or emulated machine delays the beats, but only
// TQX's own work or waits are TQX's. Less its own work too, what is left is
// how long it was blocked: in a slow machine that alone tells a wait from
// work. The window's thread is kept on one processor meanwhile, where the
// absences are watched. A wait for another thread is the window's own: the
// watcher names what the others were doing.
class Latido
{
public:
    Latido()
    {
        const int procesador = qMax(0, ::sched_getcpu());
        ::pthread_getaffinity_np(::pthread_self(), sizeof m_afinidad, &m_afinidad);
        cpu_set_t uno;
        CPU_ZERO(&uno);
        CPU_SET(procesador, &uno);
        ::pthread_setaffinity_np(::pthread_self(), sizeof uno, &uno);
        m_ausencias = std::make_unique<Ausencias>(procesador, ::gettid());
        m_reloj.setTimerType(Qt::PreciseTimer);
        m_reloj.setInterval(1);
        QObject::connect(&m_reloj, &QTimer::timeout, [this] { Medir(); });
        m_antes = LeerPlanificacion();
        m_desde = AhoraNs();
        m_reloj.start();
    }
    ~Latido() { ::pthread_setaffinity_np(::pthread_self(), sizeof m_afinidad, &m_afinidad); }
    Latido(const Latido &) = delete;
    Latido &operator=(const Latido &) = delete;

    qint64 PeorMs()
    {
        Evaluar();
        return m_peor / 1000000;
    }
    // The same, with the processor's wait left in: what a user would feel.
    qint64 PeorCrudoMs()
    {
        Evaluar();
        return m_peorCrudo / 1000000;
    }
    qint64 PeorBloqueoMs()
    {
        Evaluar();
        return m_peorBloqueo / 1000000;
    }
    // How much the machine's absences made the gaps longer, in all.
    qint64 AusenteMs()
    {
        Evaluar();
        return m_ausente / 1000000;
    }
    // Where the thread slept in the gap where it was blocked longest: the
    // event loop's own poll, and whatever held it besides.
    QString Donde()
    {
        Evaluar();
        const QStringList donde = m_ausencias->Donde(m_peorHueco.first, m_peorHueco.second);
        return donde.isEmpty() ? QStringLiteral("ningún lugar visto") : donde.join(QStringLiteral(", "));
    }

private:
    // A gap between two beats, as the thread's own figures tell it.
    struct Hueco {
        qint64 desde;
        qint64 hasta;
        qint64 crudo;
        qint64 sinEspera; // less the wait for a processor
        qint64 corrio;
    };

    void Medir()
    {
        const Planificacion ahora = LeerPlanificacion();
        const qint64 hasta = AhoraNs();
        const Hueco hueco{m_desde, hasta, hasta - m_desde,
                          hasta - m_desde - (ahora.esperoProcesador - m_antes.esperoProcesador),
                          ahora.corrio - m_antes.corrio};
        m_peorCrudo = qMax(m_peorCrudo, hueco.crudo);
        // Only a gap longer than a lapse the watcher keeps is worth asking about.
        if (hueco.sinEspera > Ausencias::kUmbralNs)
            m_largos.push_back(hueco);
        else
            Contar(hueco, 0);
        m_desde = hasta;
        m_antes = ahora;
    }

    // The machine's absence is taken off each gap. Off the time blocked, as
    // much of it is taken inside the thread's run as fits there: an absence
    // while the thread ran counts as its run, which is taken off already.
    void Contar(const Hueco &hueco, qint64 ausente)
    {
        m_ausente += ausente;
        m_peor = qMax(m_peor, hueco.sinEspera - ausente);
        const qint64 bloqueo = hueco.sinEspera - qMax(hueco.corrio, ausente);
        if (bloqueo > m_peorBloqueo) {
            m_peorBloqueo = bloqueo;
            m_peorHueco = {hueco.desde, hueco.hasta};
        }
    }

    // The first figure read ends the measure.
    void Evaluar()
    {
        if (!m_reloj.isActive())
            return;
        m_reloj.stop();
        Medir();
        // Once back, the thread waited for a processor and ran to its beat.
        for (const Hueco &hueco : m_largos)
            Contar(hueco,
                   m_ausencias->Durante(hueco.desde, hueco.hasta,
                                        hueco.crudo - hueco.sinEspera + hueco.corrio));
        m_largos.clear();
    }

    cpu_set_t m_afinidad;
    std::unique_ptr<Ausencias> m_ausencias;
    QTimer m_reloj;
    qint64 m_desde = 0;
    Planificacion m_antes;
    std::vector<Hueco> m_largos;
    qint64 m_peorCrudo = 0;
    qint64 m_peor = 0;
    qint64 m_peorBloqueo = 0;
    qint64 m_ausente = 0;
    std::pair<qint64, qint64> m_peorHueco;
};

// Runs the event loop until `listo` holds, looking at every turn, or until
// `ms` passed. QTest's own waits sleep 10 ms between turns, which the
// heartbeat would take for a stall; without `listo`, the loop sleeps until
// the time is up, and takes no processor of its own.
inline bool Girar(int ms, const std::function<bool()> &listo = nullptr)
{
    QEventLoop bucle;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, &bucle, [&] {
        if (listo())
            bucle.quit();
    });
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    if (listo)
        mirar.start(1);
    bucle.exec();
    return listo && listo();
}
