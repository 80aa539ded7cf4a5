#pragma once

#include "configuracionlinea.h"
#include "dispositivosserie.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <optional>

// The program's serial line: configure, choose the port, open, write,
// close. Each operation that fails throws ErrorPuerto with a description for
// the user. It never reads the line.
class PuertoSerie : public QObject
{
    Q_OBJECT

public:
    explicit PuertoSerie(QObject *parent = nullptr);
    // Delivers what is still queued before letting the device go.
    ~PuertoSerie() override;

    void FijarFuenteDispositivos(FuenteDispositivos fuente);

    void FijarConfiguracion(const QString &texto);
    void FijarPuerto(qint16 numero);
    void Abrir();
    // Sends what is queued first, within a time that the bytes and the speed
    // need. Throws when some could not be sent; the port is closed all the same.
    void Cerrar();
    void Escribir(const QByteArray &bytes);

    bool Abierto() const;
    // The devices that port numbers stand for right now, port 1 first.
    QList<DispositivoSerie> Dispositivos() const;

Q_SIGNALS:
    // The device went away while open (an adapter unplugged). The port has
    // closed itself; this comes once.
    void PuertoPerdido(const QString &descripcion);

private:
    void ComprobarDispositivo();
    void ExigirCerrado() const;
    [[noreturn]] void FalloApertura();
    void ComprobarLinea();
    qint64 VaciarSalida();
    QString NombrePuerto() const;

    QSerialPort m_puerto;
    FuenteDispositivos m_fuente;
    std::optional<ConfiguracionLinea> m_configuracion;
    std::optional<DispositivoSerie> m_dispositivo;
    qint16 m_numero = 0;
    bool m_comprobacionPendiente = false;
};
