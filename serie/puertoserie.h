// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "bloqueo.h"
#include "configuracionlinea.h"
#include "dispositivoabierto.h"
#include "dispositivosserie.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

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
class PuertoSerie : public QObject
{
    Q_OBJECT

public:
    // `fuente` lists the ports that numbers stand for; `carpetasBloqueo` is
    // where lock files are looked for, and where TQX makes its own.
    explicit PuertoSerie(FuenteDispositivos fuente, QStringList carpetasBloqueo = CarpetasBloqueoQt(),
                         QObject *parent = nullptr);
    // An open port is let go first: what is still queued goes out, within
    // the time the bytes and the speed need. Destroying waits for that, and
    // for every device being let go.
    ~PuertoSerie() override;

    void FijarConfiguracion(const QString &texto);
    void FijarPuerto(qint16 numero);
    void Abrir();
    // Closes at once: whatever has not gone out yet is dropped, and the
    // description says how much. A window calls it once SalidaTerminada()
    // says there is nothing more to wait for. The device itself is let go
    // a moment later, when Soltado() comes.
    void Cerrar();
    // Queues the bytes and sends what the driver takes now; the rest goes
    // from the event loop.
    void Escribir(const QByteArray &bytes);

    bool Abierto() const;
    // A device closed a moment ago is still being let go, on its thread:
    // Abrir refuses until Soltado() comes.
    bool Soltando() const;
    // The devices that port numbers stand for right now, port 1 first.
    QList<DispositivoSerie> Dispositivos() const;

    // Closing in steps, so that a window can stay responsive while what is
    // queued goes out from the event loop.
    // Bytes still to go out: TQX's queue and the driver's.
    qint64 Pendientes() const;
    // Whether closing need wait no longer: everything went out, the UART's
    // FIFO and the adapter's chip included; the port is closed; or the time
    // limit is over. The limit starts with the first call and holds until
    // the port closes. It never waits.
    bool SalidaTerminada();
    // Drops what is queued; Cerrar then says how much went.
    void Descartar();

Q_SIGNALS:
    // The device went away while open (an adapter unplugged). The port has
    // closed itself; this comes once.
    void PuertoPerdido(const QString &descripcion);
    // The device and its lock have been let go: another program may open
    // it now.
    void Soltado();

private:
    enum class Drenaje { Pendiente, EnCurso, Terminado };

    void ExigirCerrado() const;
    void AbrirLinea();
    void TomarBloqueo();
    void ComprobarLinea();
    void Leer();
    void Enviar();
    void Perder();
    void EmpezarDrenaje();
    const QDeadlineTimer &Plazo();
    // Lets the device go: at once when nothing can make the kernel wait (the
    // device gone, `enseguida`, or no byte written since it opened),
    // otherwise on a worker thread, which first sends `resto` within `plazo`.
    void Soltar(bool enseguida, QByteArray resto = {}, QDeadlineTimer plazo = QDeadlineTimer());
    QString NombrePuerto() const;

    FuenteDispositivos m_fuente;
    QStringList m_carpetasBloqueo;
    std::optional<ConfiguracionLinea> m_configuracion;
    std::optional<DispositivoSerie> m_dispositivo;
    qint16 m_numero = 0;
    BloqueoPropio m_bloqueo;
    DispositivoAbierto m_abierto;
    // Children: a notifier may be the very one whose signal brought a close.
    QPointer<QSocketNotifier> m_lectura;
    QPointer<QSocketNotifier> m_escritura;
    QByteArray m_salida;
    std::optional<QDeadlineTimer> m_plazo;
    Drenaje m_drenaje = Drenaje::Pendiente;
    // Tells a drain that ended from one started before more was written.
    quint64 m_tanda = 0;
    qint64 m_descartados = 0;
    // Since the port opened: the kernel's close may have bytes to wait for.
    bool m_escrito = false;
    // Devices still being let go on their threads.
    int m_soltando = 0;
};
