#include "puertoserie.h"

#include "errorpuerto.h"
#include "lineaterminal.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

QString NombreParidad(char paridad)
{
    switch (paridad) {
    case 'e': return QStringLiteral("paridad par");
    case 'o': return QStringLiteral("paridad impar");
    default: return QStringLiteral("sin paridad");
    }
}

QSerialPort::Parity ParidadQt(char paridad)
{
    switch (paridad) {
    case 'e': return QSerialPort::EvenParity;
    case 'o': return QSerialPort::OddParity;
    default: return QSerialPort::NoParity;
    }
}

// The process that holds the port's lock file, as QSerialPort writes it in
// the first of these folders that serves.
std::optional<qint64> DuenoDelBloqueo(const QString &ruta)
{
    QString nombre = ruta;
    if (nombre.startsWith(u"/dev/"))
        nombre.remove(0, 5);
    nombre.replace(u'/', u'_');
    const QStringList carpetas{
        QStringLiteral("/var/lock"),      QStringLiteral("/etc/locks"),
        QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
        QStringLiteral("/tmp"),           QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock"),
        QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    for (const QString &carpeta : carpetas) {
        const QString archivo = carpeta + QStringLiteral("/LCK..") + nombre;
        if (!QFileInfo::exists(archivo))
            continue;
        qint64 pid = 0;
        QString equipo, aplicacion;
        if (QLockFile(archivo).getLockInfo(&pid, &equipo, &aplicacion) && pid > 0
            && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
            return pid;
    }
    return std::nullopt;
}

QString GrupoDe(const QString &ruta)
{
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return {};
    const group *grupo = ::getgrgid(datos.st_gid);
    return grupo ? QString::fromLocal8Bit(grupo->gr_name) : QString::number(datos.st_gid);
}

bool SinPermiso(const QString &ruta)
{
    return ::access(QFile::encodeName(ruta).constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

} // namespace

PuertoSerie::PuertoSerie(QObject *parent)
    : QObject(parent)
    , m_puerto(this)
    , m_fuente([] { return ListarDispositivosSerie(); })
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

void PuertoSerie::FijarFuenteDispositivos(FuenteDispositivos fuente)
{
    m_fuente = std::move(fuente);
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
        throw ErrorPuerto(QStringLiteral("No existe el puerto %1. %2")
                              .arg(numero)
                              .arg(DescribirDispositivos(dispositivos)));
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

    QSerialPort::StopBits parada = QSerialPort::OneStop;
    switch (linea.bitsParada) {
    case BitsParada::Uno:
        break;
    case BitsParada::Dos:
        parada = QSerialPort::TwoStop;
        break;
    case BitsParada::UnoYMedio:
        // Linux has no setting for 1.5; an 8250-type UART sends 1.5 stop bits
        // when asked for 2 with 5 data bits.
        if (linea.bitsDatos != 5 || !m_dispositivo->admiteUnoYMedio)
            throw ErrorPuerto(QStringLiteral("El puerto %1 no admite 1.5 bits de parada: solo los "
                                             "puertos serie incorporados (ttyS) los envían, y "
                                             "únicamente con 5 bits de datos.")
                                  .arg(NombrePuerto()));
        parada = QSerialPort::TwoStop;
        break;
    }

    m_puerto.setPortName(m_dispositivo->ruta);
    m_puerto.setBaudRate(linea.velocidad);
    m_puerto.setDataBits(static_cast<QSerialPort::DataBits>(linea.bitsDatos));
    m_puerto.setParity(ParidadQt(linea.paridad));
    m_puerto.setStopBits(parada);
    m_puerto.setFlowControl(QSerialPort::NoFlowControl);
    m_comprobacionPendiente = false;
    if (!m_puerto.open(QIODevice::ReadWrite))
        FalloApertura();
    ComprobarLinea();
}

void PuertoSerie::FalloApertura()
{
    const QSerialPort::SerialPortError error = m_puerto.error();
    const QString motivo = m_puerto.errorString();
    const QString &ruta = m_dispositivo->ruta;
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        throw ErrorPuerto(QStringLiteral("No se encontró el dispositivo del puerto %1: ¿se "
                                         "desconectó el adaptador?")
                              .arg(NombrePuerto()));
    case QSerialPort::PermissionError:
        // Qt says the same for a port held by another program and for one
        // the user may not open.
        if (const std::optional<qint64> pid = DuenoDelBloqueo(ruta))
            throw ErrorPuerto(QStringLiteral("El puerto %1 está en uso por otro programa "
                                             "(proceso %2). Ciérrelo y vuelva a intentar.")
                                  .arg(NombrePuerto())
                                  .arg(*pid));
        if (SinPermiso(ruta))
            throw ErrorPuerto(QStringLiteral("No tiene permiso para usar el puerto %1. El "
                                             "dispositivo pertenece al grupo «%2»: agregue su "
                                             "usuario a ese grupo (sudo usermod -aG %2 $USER) "
                                             "y vuelva a iniciar la sesión.")
                                  .arg(NombrePuerto(), GrupoDe(ruta)));
        throw ErrorPuerto(QStringLiteral("El puerto %1 está en uso por otro programa. Ciérrelo "
                                         "y vuelva a intentar.")
                              .arg(NombrePuerto()));
    case QSerialPort::UnsupportedOperationError:
        throw ErrorPuerto(QStringLiteral("El puerto %1 no admite la configuración «%2»: %3")
                              .arg(NombrePuerto(), m_configuracion->texto, motivo));
    default:
        throw ErrorPuerto(QStringLiteral("No se pudo abrir el puerto %1: %2")
                              .arg(NombrePuerto(), motivo));
    }
}

void PuertoSerie::ComprobarLinea()
{
    const ConfiguracionLinea &pedida = *m_configuracion;
    const std::optional<LineaLeida> leida = LineaTerminal::Leer(m_puerto.handle());
    QStringList diferencias;
    if (!leida) {
        diferencias << QStringLiteral("no se pudo leer su configuración");
    } else {
        if (leida->velocidad != quint32(pedida.velocidad))
            diferencias << QStringLiteral("velocidad %1 en lugar de %2")
                               .arg(leida->velocidad)
                               .arg(pedida.velocidad);
        if (leida->bitsDatos != pedida.bitsDatos)
            diferencias << QStringLiteral("%1 bits de datos en lugar de %2")
                               .arg(leida->bitsDatos)
                               .arg(pedida.bitsDatos);
        if (leida->paridad != pedida.paridad)
            diferencias << QStringLiteral("%1 en lugar de %2")
                               .arg(NombreParidad(leida->paridad), NombreParidad(pedida.paridad));
        const bool dosPedidos = pedida.bitsParada != BitsParada::Uno;
        if (leida->dosBitsParada != dosPedidos)
            diferencias << QStringLiteral("otros bits de parada");
    }
    if (diferencias.isEmpty())
        return;
    m_puerto.close();
    throw ErrorPuerto(QStringLiteral("El puerto %1 no aceptó la configuración «%2»: %3. TQX no "
                                     "envía con otra configuración que la elegida.")
                          .arg(NombrePuerto(), pedida.texto, diferencias.join(QStringLiteral(", "))));
}

void PuertoSerie::Escribir(const QByteArray &bytes)
{
    if (!m_puerto.isOpen())
        throw ErrorPuerto(QStringLiteral("El puerto no está abierto."));
    if (bytes.isEmpty())
        return;
    if (m_puerto.write(bytes) != bytes.size())
        throw ErrorPuerto(QStringLiteral("No se pudo enviar al puerto %1: %2")
                              .arg(NombrePuerto(), m_puerto.errorString()));
}

qint64 PuertoSerie::VaciarSalida()
{
    const int descriptor = m_puerto.handle();
    const ConfiguracionLinea &linea = *m_configuracion;
    const qint64 pendientes =
        m_puerto.bytesToWrite() + qMax(0, LineaTerminal::BytesEnSalida(descriptor));
    // Twice the time the bytes take on the line, and half a second for the
    // driver to get going.
    const qint64 bitsPorByte = 1 + linea.bitsDatos + (linea.paridad != 'n' ? 1 : 0) + 2;
    QDeadlineTimer plazo(500 + pendientes * bitsPorByte * 2000 / linea.velocidad);

    while (m_puerto.bytesToWrite() > 0 && !plazo.hasExpired()) {
        const int espera = int(qMax<qint64>(1, plazo.remainingTime()));
        if (!m_puerto.waitForBytesWritten(espera) && LineaTerminal::Colgado(descriptor))
            break;
    }
    while (m_puerto.bytesToWrite() == 0 && LineaTerminal::BytesEnSalida(descriptor) > 0
           && !plazo.hasExpired() && !LineaTerminal::Colgado(descriptor))
        QThread::msleep(2);

    const qint64 sinEnviar =
        m_puerto.bytesToWrite() + qMax(0, LineaTerminal::BytesEnSalida(descriptor));
    if (sinEnviar == 0)
        LineaTerminal::Drenar(descriptor);
    else
        m_puerto.clear(QSerialPort::Output);
    return sinEnviar;
}

void PuertoSerie::Cerrar()
{
    if (!m_puerto.isOpen())
        return;
    const qint64 sinEnviar = VaciarSalida();
    m_puerto.close();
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
    m_puerto.close();
    QString descripcion = QStringLiteral("Se perdió la conexión con el puerto %1: el dispositivo "
                                         "ya no responde (¿se desconectó?).")
                              .arg(NombrePuerto());
    if (perdidos > 0)
        descripcion += QStringLiteral(" No se enviaron %1 bytes.").arg(perdidos);
    Q_EMIT PuertoPerdido(descripcion);
}
