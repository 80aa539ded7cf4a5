// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "bloqueo.h"
#include "configuracionlinea.h"
#include "dispositivoabierto.h"
#include "dispositivosserie.h"
#include "errorpuerto.h"
#include "tareaenhilo.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

// The program's serial line: configure, choose the port, open, write,
// close. Each operation that fails throws ErrorPuerto, with its kind and a
// description for the user. What the device sends is read and thrown away,
// so that it does not fill the driver's input queue; nothing is done with
// it.
//
// No call waits for the line: what the driver has not taken goes out from
// the event loop, and whatever can block in the kernel (the last bytes in
// the UART or the adapter, letting the device go) runs on a worker thread
// that the port owns and joins.
//
// The port owns its whole close, in stages:
//
//   Abierto ─Cerrar─▶ Enviando ──▶ Soltando ──▶ Suelto
//                     (Enviando(n) as it goes;  (Soltado)
//                      Enviado once done)
//
// While Enviando, what TQX and the driver hold goes out, and then what the
// UART or the adapter holds, within a time limit that the bytes and the
// speed set. Nothing is dropped unless Descartar() is called or the time
// limit runs out; Enviado() then says how much. The device, and then its
// lock file, are let go on a thread; Soltado() says when another program,
// or the next Abrir, may have the port.
class PuertoSerie : public QObject
{
    Q_OBJECT

public:
    enum class Etapa { Suelto, Abierto, Enviando, Soltando };

    // `fuente` lists the ports that numbers stand for; `carpetasBloqueo` is
    // where lock files are looked for, and where TQX makes its own.
    explicit PuertoSerie(FuenteDispositivos fuente, QStringList carpetasBloqueo = CarpetasBloqueoQt(),
                         QObject *parent = nullptr);
    // A port that is not let go yet lets go here, and waits for it: what is
    // still queued goes out, within its time limit.
    ~PuertoSerie() override;

    void FijarConfiguracion(const QString &texto);
    void FijarPuerto(qint16 numero);
    void Abrir();
    // Starts the close and returns at once; see above. A port to which
    // nothing was written since it opened is let go at once. Enviado() and
    // Soltado() come from the event loop in any case.
    void Cerrar();
    // Queues the bytes and sends what the driver takes now; the rest goes
    // from the event loop.
    void Escribir(const QByteArray &bytes);
    // While closing, drops what has not gone out yet; Enviado() says how
    // much.
    void Descartar();

    Etapa EtapaActual() const { return m_etapa; }
    // Open for writing: not closing.
    bool Abierto() const { return m_etapa == Etapa::Abierto; }
    // Closed a moment ago and not let go yet: Abrir refuses until Soltado().
    bool Soltando() const { return m_etapa == Etapa::Enviando || m_etapa == Etapa::Soltando; }
    // Bytes still to go out: TQX's queue and the driver's.
    qint64 Pendientes() const;
    // The devices that port numbers stand for right now, port 1 first.
    QList<DispositivoSerie> Dispositivos() const;

    // Ends without the event loop, for a program that is ending anyway
    // (the display gone): what is queued goes out within the time limit,
    // the device and the lock are let go here, and it says how many bytes
    // did not go out, if any.
    std::optional<Falla> SoltarSinEsperarEventos();

Q_SIGNALS:
    // The device went away while open (an adapter unplugged). The port has
    // let it go; this comes once. While closing, Enviado() says it instead.
    void PuertoPerdido(const Falla &falla);
    // While closing: bytes still to go out, each time that changes.
    void Enviando(qint64 pendientes);
    // Nothing more will go out: everything went, or `falla` says what did
    // not (dropped, out of time, or the device gone).
    void Enviado(const std::optional<Falla> &falla);
    // The device and its lock have been let go: another program may open
    // it now.
    void Soltado();

private:
    void ExigirCerrado() const;
    void AbrirLinea();
    void TomarBloqueo();
    void ComprobarLinea();
    void Leer();
    void Enviar();
    void Perder();
    void Mirar();
    void EmpezarDrenaje();
    void DrenajeTerminado();
    // Drops what TQX and the driver hold, and says how much that was.
    qint64 Vaciar();
    void Terminar(std::optional<Falla> falla);
    void DejarDeAvisar();
    void EmpezarSoltar();
    // Lets go here, when nothing can make the kernel wait.
    void SoltarAhora();
    QString NombrePuerto() const;

    FuenteDispositivos m_fuente;
    QStringList m_carpetasBloqueo;
    std::optional<ConfiguracionLinea> m_configuracion;
    std::optional<DispositivoSerie> m_dispositivo;
    qint16 m_numero = 0;
    Etapa m_etapa = Etapa::Suelto;
    BloqueoPropio m_bloqueo;
    DispositivoAbierto m_abierto;
    // Children: a notifier may be the very one whose signal brought a close.
    QPointer<QSocketNotifier> m_lectura;
    QPointer<QSocketNotifier> m_escritura;
    QByteArray m_salida;
    // Since the port opened: the kernel's close may have bytes to wait for.
    bool m_escrito = false;
    // While sending the rest: the time limit, the look at the driver's
    // queue, and what was last said of it.
    std::optional<QDeadlineTimer> m_plazo;
    QTimer *m_mirada;
    QTimer *m_vencimiento;
    qint64 m_dichos = -1;
    // Enviado() has come for this close.
    bool m_enviado = false;
    // Tells this close's tasks from an earlier one's.
    quint64 m_vuelta = 0;
    std::unique_ptr<TareaEnHilo> m_drenaje;
    std::unique_ptr<TareaEnHilo> m_soltar;
};
