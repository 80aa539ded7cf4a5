// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "bloqueo.h"
#include "configuracionlinea.h"
#include "dispositivosserie.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <optional>

// The program's serial line: configure, choose the port, open, write,
// close. Each operation that fails throws ErrorPuerto with a description for
// the user. What the device sends is read and thrown away, so that it does
// not fill the driver's input queue; nothing is done with it.
class PuertoSerie : public QObject
{
    Q_OBJECT

public:
    // `fuente` lists the ports that numbers stand for; `carpetasBloqueo` is
    // where other programs' lock files are looked for.
    explicit PuertoSerie(FuenteDispositivos fuente, QStringList carpetasBloqueo = CarpetasBloqueoQt(),
                         QObject *parent = nullptr);
    // Delivers what is still queued before letting the device go, waiting as
    // Cerrar does; the window never leaves it that to do.
    ~PuertoSerie() override;

    void FijarConfiguracion(const QString &texto);
    void FijarPuerto(qint16 numero);
    void Abrir();
    // Sends what is queued first, within a time that the bytes and the speed
    // need. Throws when some could not be sent; the port is closed all the same.
    // It waits for what is left: a window calls it once SalidaTerminada()
    // says there is nothing more to wait for.
    void Cerrar();
    void Escribir(const QByteArray &bytes);

    bool Abierto() const;
    // The devices that port numbers stand for right now, port 1 first.
    QList<DispositivoSerie> Dispositivos() const;

    // Closing in steps, so that a window can stay responsive while what is
    // queued goes out from the event loop.
    // Bytes still to go out: TQX's queue and the driver's.
    qint64 Pendientes() const;
    // Whether closing need wait no longer: nothing is left to go out, the
    // port is closed, or the time limit is over. The limit starts with the
    // first call and holds until the port closes. It never waits.
    bool SalidaTerminada();
    // Drops what is queued; Cerrar then says how much went.
    void Descartar();

Q_SIGNALS:
    // The device went away while open (an adapter unplugged). The port has
    // closed itself; this comes once.
    void PuertoPerdido(const QString &descripcion);

private:
    void ComprobarDispositivo();
    void ExigirCerrado() const;
    void RechazarSiOtroLoTiene() const;
    void TomarFlock();
    void ComprobarLinea();
    const QDeadlineTimer &Plazo();
    qint64 VaciarSalida();
    void Soltar();
    QString NombrePuerto() const;

    QSerialPort m_puerto;
    FuenteDispositivos m_fuente;
    QStringList m_carpetasBloqueo;
    std::optional<ConfiguracionLinea> m_configuracion;
    std::optional<DispositivoSerie> m_dispositivo;
    std::optional<QDeadlineTimer> m_plazo;
    qint64 m_descartados = 0;
    qint16 m_numero = 0;
    bool m_comprobacionPendiente = false;
};
