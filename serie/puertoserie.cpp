// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "puertoserie.h"

#include "bitsdatos.h"
#include "bitsparada.h"
#include "comprobacionlinea.h"
#include "diagnostico.h"
#include "errorpuerto.h"
#include "lineaterminal.h"
#include "vaciado.h"

#include <sys/file.h>

#include <cerrno>
#include <utility>

namespace {

QSerialPort::Parity ParidadQt(char paridad)
{
    switch (paridad) {
    case 'e':
        return QSerialPort::EvenParity;
    case 'o':
        return QSerialPort::OddParity;
    default:
        return QSerialPort::NoParity;
    }
}

} // namespace

PuertoSerie::PuertoSerie(FuenteDispositivos fuente, QStringList carpetasBloqueo, QObject *parent)
    : QObject(parent)
    , m_puerto(this)
    , m_fuente(std::move(fuente))
    , m_carpetasBloqueo(std::move(carpetasBloqueo))
{
    // Nothing is read from the line; what the device sends is dropped so that
    // it does not pile up.
    connect(&m_puerto, &QSerialPort::readyRead, this, [this] { m_puerto.readAll(); });

    // A device that goes away makes Qt report an error at every turn of the
    // event loop until the port is closed. One queued look decides whether
    // it is really gone; a passing EAGAIN looks the same to Qt but is not.
    connect(&m_puerto, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError
            && error != QSerialPort::WriteError)
            return;
        if (m_comprobacionPendiente || !m_puerto.isOpen())
            return;
        m_comprobacionPendiente = true;
        QMetaObject::invokeMethod(this, &PuertoSerie::ComprobarDispositivo, Qt::QueuedConnection);
    });
}

PuertoSerie::~PuertoSerie()
{
    if (m_puerto.isOpen()) {
        VaciarSalida();
        m_puerto.close();
    }
}

void PuertoSerie::FijarConfiguracion(const QString &texto)
{
    ExigirCerrado();
    m_configuracion = LeerSettings(texto);
}

void PuertoSerie::FijarPuerto(qint16 numero)
{
    ExigirCerrado();
    const QList<DispositivoSerie> dispositivos = Dispositivos();
    const std::optional<DispositivoSerie> dispositivo = DispositivoDePuerto(numero, dispositivos);
    if (!dispositivo)
        throw ErrorPuerto(
            QStringLiteral("No existe el puerto %1. %2").arg(numero).arg(DescribirDispositivos(dispositivos)));
    m_numero = numero;
    m_dispositivo = dispositivo;
}

QList<DispositivoSerie> PuertoSerie::Dispositivos() const
{
    return m_fuente();
}

bool PuertoSerie::Abierto() const
{
    return m_puerto.isOpen();
}

void PuertoSerie::ExigirCerrado() const
{
    // The line is chosen and set up only while it is closed.
    if (m_puerto.isOpen())
        throw ErrorPuerto(QStringLiteral("El puerto ya está abierto."));
}

QString PuertoSerie::NombrePuerto() const
{
    return QStringLiteral("%1 (%2)").arg(m_numero).arg(m_dispositivo ? m_dispositivo->ruta : QString());
}

void PuertoSerie::Abrir()
{
    ExigirCerrado();
    if (!m_configuracion)
        throw ErrorPuerto(QStringLiteral("No se fijó la configuración de la línea."));
    if (!m_dispositivo)
        throw ErrorPuerto(QStringLiteral("No se eligió el puerto."));
    const ConfiguracionLinea &linea = *m_configuracion;

    // Linux has no 4-bit characters, and QSerialPort would quietly send 8.
    if (linea.bitsDatos == 4)
        throw ErrorPuerto(QStringLiteral("El puerto %1 no admite 4 bits de datos: Linux solo maneja "
                                         "de 5 a 8 bits de datos.")
                              .arg(NombrePuerto()));

    // Some drivers take a size that their adapter does not send, and say so
    // nowhere that could be read back.
    if (const std::optional<QString> rechazo
        = RechazoDeDatos(linea, m_dispositivo->controlador, NombrePuerto()))
        throw ErrorPuerto(*rechazo);

    // Termios asks for more than one stop bit with one flag; whether the
    // driver then sends 1.5 or 2 with 5 data bits depends on the driver.
    if (const std::optional<QString> rechazo
        = RechazoDeParada(linea, m_dispositivo->controlador, NombrePuerto()))
        throw ErrorPuerto(*rechazo);
    const QSerialPort::StopBits parada
        = linea.bitsParada == BitsParada::Uno ? QSerialPort::OneStop : QSerialPort::TwoStop;

    RechazarSiOtroLoTiene();
    m_puerto.setPortName(m_dispositivo->ruta);
    m_puerto.setBaudRate(linea.velocidad);
    m_puerto.setDataBits(static_cast<QSerialPort::DataBits>(linea.bitsDatos));
    m_puerto.setParity(ParidadQt(linea.paridad));
    m_puerto.setStopBits(parada);
    m_puerto.setFlowControl(QSerialPort::NoFlowControl);
    m_comprobacionPendiente = false;
    m_plazo.reset();
    m_descartados = 0;
    if (!m_puerto.open(QIODevice::ReadWrite))
        throw DiagnosticarApertura(m_puerto.error(), m_puerto.errorString(),
                                   ConsultarRuta(m_dispositivo->ruta, m_carpetasBloqueo), NombrePuerto(),
                                   linea.texto);
    TomarFlock();
    ComprobarLinea();
}

void PuertoSerie::RechazarSiOtroLoTiene() const
{
    // Qt's own lock class judges another program's lock file stale and
    // deletes it when it may; it also reads whatever is at the lock path,
    // following links and waiting on a fifo. So the path is looked at first,
    // without either, and left as it is.
    if (std::optional<ErrorPuerto> rechazo
        = RechazoPorBloqueo(LeerBloqueos(m_dispositivo->ruta, m_carpetasBloqueo), NombrePuerto()))
        throw *rechazo;
}

void PuertoSerie::TomarFlock()
{
    // picocom, tio and others hold a port with flock() alone. Holding it too
    // lets them see TQX; it goes with the descriptor when the port closes.
    if (::flock(m_puerto.handle(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return;
    m_puerto.close();
    throw EnUsoPorOtro(NombrePuerto(), std::nullopt);
}

void PuertoSerie::ComprobarLinea()
{
    const ConfiguracionLinea &pedida = *m_configuracion;
    const std::optional<QString> diferencias
        = DiferenciasDeLinea(pedida, LineaTerminal::Leer(m_puerto.handle()));
    if (!diferencias)
        return;
    m_puerto.close();
    QString descripcion = QStringLiteral("El puerto %1 no aceptó la configuración «%2»: %3. TQX no "
                                         "envía con otra configuración que la elegida.")
                              .arg(NombrePuerto(), pedida.texto, *diferencias);
    if (const QString admite = DatosQueAdmite(m_dispositivo->controlador);
        !admite.isEmpty() && diferencias->contains(u"bits de datos"))
        descripcion += QStringLiteral(" Su controlador (%1) solo admite %2 bits de datos.")
                           .arg(m_dispositivo->controlador, admite);
    throw ErrorPuerto(descripcion);
}

void PuertoSerie::Escribir(const QByteArray &bytes)
{
    if (!m_puerto.isOpen())
        throw ErrorPuerto(QStringLiteral("El puerto no está abierto."));
    if (bytes.isEmpty())
        return;
    if (m_puerto.write(bytes) != bytes.size())
        throw ErrorPuerto(
            QStringLiteral("No se pudo enviar al puerto %1: %2").arg(NombrePuerto(), m_puerto.errorString()));
}

qint64 PuertoSerie::Pendientes() const
{
    return BytesPendientes(m_puerto);
}

const QDeadlineTimer &PuertoSerie::Plazo()
{
    if (!m_plazo)
        m_plazo = QDeadlineTimer(PlazoVaciadoMs(Pendientes(), *m_configuracion));
    return *m_plazo;
}

bool PuertoSerie::SalidaTerminada()
{
    if (!m_puerto.isOpen() || Pendientes() == 0)
        return true;
    return Plazo().hasExpired();
}

void PuertoSerie::Descartar()
{
    // The device may have gone while the user looked at the box.
    if (!m_puerto.isOpen())
        return;
    m_descartados += Pendientes();
    m_puerto.clear(QSerialPort::Output);
}

qint64 PuertoSerie::VaciarSalida()
{
    EsperarVaciado(m_puerto, Plazo());
    const qint64 sinEnviar = Pendientes();
    if (sinEnviar == 0)
        LineaTerminal::Drenar(m_puerto.handle());
    else
        m_puerto.clear(QSerialPort::Output);
    return sinEnviar;
}

void PuertoSerie::Soltar()
{
    m_puerto.close();
    m_plazo.reset();
    m_descartados = 0;
}

void PuertoSerie::Cerrar()
{
    if (!m_puerto.isOpen())
        return;
    const qint64 sinEnviar = VaciarSalida();
    const qint64 descartados = m_descartados;
    Soltar();
    if (descartados > 0)
        throw ErrorPuerto(QStringLiteral("Se descartaron %1 bytes que no se habían enviado al puerto "
                                         "%2. El puerto se cerró.")
                              .arg(descartados)
                              .arg(NombrePuerto()));
    if (sinEnviar > 0)
        throw ErrorPuerto(QStringLiteral("No se enviaron %1 bytes al puerto %2: el dispositivo no "
                                         "los recibió a tiempo. El puerto se cerró.")
                              .arg(sinEnviar)
                              .arg(NombrePuerto()));
}

void PuertoSerie::ComprobarDispositivo()
{
    m_comprobacionPendiente = false;
    if (!m_puerto.isOpen())
        return;
    if (!LineaTerminal::Colgado(m_puerto.handle())) {
        m_puerto.clearError();
        return;
    }
    const qint64 perdidos = m_puerto.bytesToWrite();
    Soltar();
    QString descripcion = QStringLiteral("Se perdió la conexión con el puerto %1: el dispositivo "
                                         "ya no responde (¿se desconectó?).")
                              .arg(NombrePuerto());
    if (perdidos > 0)
        descripcion += QStringLiteral(" No se enviaron %1 bytes.").arg(perdidos);
    Q_EMIT PuertoPerdido(descripcion);
}
