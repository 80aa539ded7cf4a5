// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "puertoserie.h"

#include "bitsdatos.h"
#include "bitsparada.h"
#include "comprobacionlinea.h"
#include "diagnostico.h"
#include "errorpuerto.h"
#include "lineaterminal.h"
#include "politicabloqueo.h"
#include "registro.h"
#include "vaciado.h"

#include <QObject>

#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Runs `trabajo` on a thread of its own, and then `hecho` on `receptor`'s
// thread, unless `receptor` is gone by then. Not on a QThread: deleting one
// whose finished() has just come waits for the rest of its ending there
// (~QThread, qthread.cpp), and the window's thread must not wait for it.
template <typename Trabajo, typename Hecho>
void EnHiloPropio(QObject *receptor, Trabajo trabajo, Hecho hecho)
{
    // Deleted on this thread when the work is done, which is how the end
    // comes back here.
    auto *aviso = new QObject;
    QObject::connect(aviso, &QObject::destroyed, receptor, std::move(hecho));
    auto hilo = [aviso, trabajo = std::move(trabajo)]() mutable {
        trabajo();
        aviso->deleteLater();
    };
    try {
        std::thread(hilo).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the work is done here, late, but nothing it
        // holds is kept.
        hilo();
    }
}

// An error that only says to try again. Anything else, or end of file, is
// a hang-up: EIO on the slave of a pseudo-terminal whose master went away.
bool Pasajero(int codigo)
{
    return codigo == EAGAIN || codigo == EWOULDBLOCK || codigo == EINTR;
}

// Sends `resto` within `plazo`, drops what could not go, and closes: the
// kernel's own close then waits for its queue, here and not in the window.
void LiberarBloqueando(int descriptor, QByteArray resto, QDeadlineTimer plazo, const BloqueoPropio &bloqueo)
{
    while (!resto.isEmpty() && !plazo.hasExpired()) {
        pollfd listo{descriptor, POLLOUT, 0};
        const int espera = int(qBound(qint64(1), plazo.remainingTime(), qint64(1000)));
        if (::poll(&listo, 1, espera) < 0 && errno != EINTR)
            break;
        if (listo.revents & (POLLHUP | POLLERR | POLLNVAL))
            break;
        const ssize_t escritos = ::write(descriptor, resto.constData(), size_t(resto.size()));
        if (escritos > 0)
            resto.remove(0, escritos);
        else if (escritos < 0 && !Pasajero(errno))
            break;
    }
    if (!resto.isEmpty() || plazo.hasExpired())
        LineaTerminal::Descartar(descriptor);
    ::close(descriptor);
    SoltarBloqueo(bloqueo);
}

} // namespace

PuertoSerie::PuertoSerie(FuenteDispositivos fuente, QStringList carpetasBloqueo, QObject *parent)
    : QObject(parent)
    , m_fuente(std::move(fuente))
    , m_carpetasBloqueo(std::move(carpetasBloqueo))
{}

PuertoSerie::~PuertoSerie()
{
    if (m_descriptor < 0)
        return;
    // Taken while TQX's own queue still counts in it.
    const QDeadlineTimer plazo = Plazo();
    Soltar(!m_escrito, std::exchange(m_salida, {}), plazo);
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
    return m_descriptor >= 0;
}

void PuertoSerie::ExigirCerrado() const
{
    // The line is chosen and set up only while it is closed.
    if (Abierto())
        throw ErrorPuerto(QStringLiteral("El puerto ya está abierto."));
}

bool PuertoSerie::Soltando() const
{
    return m_soltando > 0;
}

QString PuertoSerie::NombrePuerto() const
{
    return QStringLiteral("%1 (%2)").arg(m_numero).arg(m_dispositivo ? m_dispositivo->ruta : QString());
}

void PuertoSerie::Abrir()
{
    qCInfo(RegistroSerie).noquote() << "abrir el puerto" << NombrePuerto() << "con"
                                    << (m_configuracion ? m_configuracion->texto : QStringLiteral("nada"))
                                    << "controlador"
                                    << (m_dispositivo ? m_dispositivo->controlador : QString());
    try {
        AbrirLinea();
    } catch (const ErrorPuerto &error) {
        qCInfo(RegistroSerie).noquote() << "no se abrió:" << error.Descripcion();
        throw;
    }
    qCInfo(RegistroSerie).noquote() << "abierto, bloqueo" << m_bloqueo.archivo;
}

void PuertoSerie::AbrirLinea()
{
    ExigirCerrado();
    if (m_soltando > 0)
        throw ErrorPuerto(QStringLiteral("El puerto %1 todavía se está cerrando: el dispositivo está "
                                         "terminando de enviar lo último. Vuelva a intentar en un momento.")
                              .arg(NombrePuerto()));
    if (!m_configuracion)
        throw ErrorPuerto(QStringLiteral("No se fijó la configuración de la línea."));
    if (!m_dispositivo)
        throw ErrorPuerto(QStringLiteral("No se eligió el puerto."));
    const ConfiguracionLinea &linea = *m_configuracion;

    // Linux has no 4-bit characters.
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

    m_plazo.reset();
    m_descartados = 0;
    TomarBloqueo();
    try {
        AbrirDispositivo();
        TomarFlock();
        ComprobarLinea();
    } catch (const ErrorPuerto &) {
        // Nothing was written: letting it go cannot wait.
        Soltar(true);
        throw;
    }
    m_lectura = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
    connect(m_lectura.get(), &QSocketNotifier::activated, this, &PuertoSerie::Leer);
    m_escritura = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Write);
    m_escritura->setEnabled(false);
    connect(m_escritura.get(), &QSocketNotifier::activated, this, &PuertoSerie::Enviar);
    // Nothing written yet: nothing to wait for.
    m_drenaje = Drenaje::Terminado;
}

void PuertoSerie::TomarBloqueo()
{
    // The lock file is made only where nothing is: a file, a link or a fifo
    // that appears between the look and the making is found by the making,
    // and looked at again, never opened as a lock.
    const QString archivo = ArchivoDeBloqueo(m_dispositivo->ruta, m_carpetasBloqueo);
    for (int intento = 0; intento < 3; ++intento) {
        const QList<Bloqueo> bloqueos = LeerBloqueos(m_dispositivo->ruta, m_carpetasBloqueo);
        if (const std::optional<QString> rechazo = RechazoPorBloqueo(bloqueos, archivo, NombrePuerto()))
            throw ErrorPuerto(*rechazo);
        // A folder where nothing can be made: flock and the exclusive use
        // of the device still keep other programs out.
        if (archivo.isEmpty())
            return;
        for (const Bloqueo &bloqueo : bloqueos) {
            if (bloqueo.archivo == archivo && bloqueo.tipo == Bloqueo::Tipo::Abandonado)
                BorrarAbandonado(bloqueo);
        }
        if (const std::optional<BloqueoPropio> propio = CrearBloqueo(archivo)) {
            m_bloqueo = *propio;
            return;
        }
        if (errno != EEXIST)
            throw ErrorPuerto(SinBloqueo(errno, archivo, NombrePuerto()));
    }
    // Something keeps appearing there.
    throw ErrorPuerto(EnUsoPorOtro(NombrePuerto(), std::nullopt));
}

void PuertoSerie::AbrirDispositivo()
{
    m_descriptor = LineaTerminal::Abrir(m_dispositivo->ruta);
    if (m_descriptor < 0) {
        const int codigo = errno;
        throw ErrorPuerto(DiagnosticarApertura(codigo, ConsultarRuta(m_dispositivo->ruta), NombrePuerto()));
    }
    // Nobody else may open it while TQX has it (root still may).
    ::ioctl(m_descriptor, TIOCEXCL);
    if (!LineaTerminal::Configurar(m_descriptor, *m_configuracion))
        throw ErrorPuerto(
            QStringLiteral("El puerto %1 no admite la configuración «%2»: %3")
                .arg(NombrePuerto(), m_configuracion->texto, QString::fromLocal8Bit(std::strerror(errno))));
}

void PuertoSerie::TomarFlock()
{
    // picocom, tio and others hold a port with flock() alone. Holding it too
    // lets them see TQX; it goes with the descriptor when the port closes.
    if (::flock(m_descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return;
    throw ErrorPuerto(EnUsoPorOtro(NombrePuerto(), std::nullopt));
}

void PuertoSerie::ComprobarLinea()
{
    const ConfiguracionLinea &pedida = *m_configuracion;
    const std::optional<LineaLeida> leida = LineaTerminal::Leer(m_descriptor);
    if (leida)
        qCInfo(RegistroSerie).nospace()
            << "el controlador dejó " << leida->velocidad << " baudios, " << leida->bitsDatos
            << " bits de datos, paridad " << leida->paridad << ", "
            << (leida->dosBitsParada ? "más de un" : "un") << " bit de parada";
    const std::optional<QString> diferencias = DiferenciasDeLinea(pedida, leida);
    if (!diferencias)
        return;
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
    if (!Abierto())
        throw ErrorPuerto(QStringLiteral("El puerto no está abierto."));
    if (bytes.isEmpty())
        return;
    m_salida += bytes;
    m_escrito = true;
    ++m_tanda;
    m_drenaje = Drenaje::Pendiente;
    Enviar();
}

void PuertoSerie::Enviar()
{
    while (!m_salida.isEmpty()) {
        const ssize_t escritos = ::write(m_descriptor, m_salida.constData(), size_t(m_salida.size()));
        if (escritos > 0) {
            m_salida.remove(0, escritos);
            continue;
        }
        if (escritos < 0 && errno == EINTR)
            continue;
        if (escritos < 0 && Pasajero(errno)) {
            // The driver is full: the rest goes when it has room.
            m_escritura->setEnabled(true);
            return;
        }
        // The device is gone. Whoever wrote hears of it from the event loop.
        m_escritura->setEnabled(false);
        QMetaObject::invokeMethod(this, &PuertoSerie::Perder, Qt::QueuedConnection);
        return;
    }
    m_escritura->setEnabled(false);
}

void PuertoSerie::Leer()
{
    char descarte[4096];
    for (;;) {
        const ssize_t leidos = ::read(m_descriptor, descarte, sizeof descarte);
        if (leidos > 0)
            continue;
        if (leidos < 0 && Pasajero(errno))
            return;
        // End of file or an error: the line hung up. Left unread, the
        // descriptor would stay ready and the event loop would spin.
        Perder();
        return;
    }
}

void PuertoSerie::Perder()
{
    if (!Abierto())
        return;
    const qint64 perdidos = Pendientes();
    m_salida.clear();
    qCInfo(RegistroSerie).noquote() << "el dispositivo del puerto" << NombrePuerto() << "ya no responde;"
                                    << perdidos << "bytes no salieron";
    // A hung-up device lets go at once.
    Soltar(true);
    QString descripcion = QStringLiteral("Se perdió la conexión con el puerto %1: el dispositivo "
                                         "ya no responde (¿se desconectó?).")
                              .arg(NombrePuerto());
    if (perdidos > 0)
        descripcion += QStringLiteral(" No se enviaron %1 bytes.").arg(perdidos);
    Q_EMIT PuertoPerdido(descripcion);
}

qint64 PuertoSerie::Pendientes() const
{
    if (!Abierto())
        return 0;
    return m_salida.size() + qMax(0, LineaTerminal::BytesEnSalida(m_descriptor));
}

const QDeadlineTimer &PuertoSerie::Plazo()
{
    if (!m_plazo)
        m_plazo = QDeadlineTimer(PlazoVaciadoMs(Pendientes(), *m_configuracion));
    return *m_plazo;
}

bool PuertoSerie::SalidaTerminada()
{
    if (!Abierto())
        return true;
    if (Plazo().hasExpired())
        return true;
    if (Pendientes() > 0)
        return false;
    if (m_drenaje == Drenaje::Pendiente)
        EmpezarDrenaje();
    return m_drenaje == Drenaje::Terminado;
}

void PuertoSerie::EmpezarDrenaje()
{
    // The driver's queue is empty, but the UART's FIFO or the adapter's chip
    // may still hold bytes, and nothing tells when they are gone but a
    // tcdrain(), which blocks. It blocks on a copy of the descriptor, on a
    // thread of its own, so that closing meanwhile never waits for it.
    const int copia = ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
    if (copia < 0) {
        m_drenaje = Drenaje::Terminado;
        return;
    }
    m_drenaje = Drenaje::EnCurso;
    EnHiloPropio(
        this,
        [copia] {
            LineaTerminal::Drenar(copia);
            ::close(copia);
        },
        [this, tanda = m_tanda] {
            if (tanda == m_tanda && m_drenaje == Drenaje::EnCurso)
                m_drenaje = Drenaje::Terminado;
        });
}

void PuertoSerie::Descartar()
{
    // The device may have gone while the user looked at the box.
    if (!Abierto())
        return;
    m_descartados += Pendientes();
    m_salida.clear();
    m_escritura->setEnabled(false);
    LineaTerminal::Descartar(m_descriptor);
}

void PuertoSerie::Soltar(bool enseguida, const QByteArray &resto, QDeadlineTimer plazo)
{
    // A notifier may be the very one whose signal brought us here.
    for (QSocketNotifier *aviso : {m_lectura.release(), m_escritura.release()}) {
        if (aviso) {
            aviso->setEnabled(false);
            aviso->deleteLater();
        }
    }
    const int descriptor = std::exchange(m_descriptor, -1);
    const BloqueoPropio bloqueo = std::exchange(m_bloqueo, {});
    m_plazo.reset();
    m_descartados = 0;
    m_drenaje = Drenaje::Pendiente;
    m_escrito = false;
    ++m_tanda;
    if (descriptor >= 0) {
        // Exclusive use lasts as long as the terminal: lifted, or the next
        // open of this device would be refused while anybody else has it.
        ::ioctl(descriptor, TIOCNXCL);
        if (!enseguida) {
            // The kernel's last close waits until the UART or the adapter
            // has sent what it holds, or gives up after a while: here it
            // waits on a thread of its own.
            ++m_soltando;
            EnHiloPropio(
                this,
                [descriptor, resto, plazo, bloqueo] { LiberarBloqueando(descriptor, resto, plazo, bloqueo); },
                [this] {
                    --m_soltando;
                    Q_EMIT Soltado();
                });
            return;
        }
        ::close(descriptor);
    }
    SoltarBloqueo(bloqueo);
    QMetaObject::invokeMethod(this, &PuertoSerie::Soltado, Qt::QueuedConnection);
}

void PuertoSerie::Cerrar()
{
    if (!Abierto())
        return;
    const qint64 sinEnviar = Pendientes();
    const qint64 descartados = m_descartados;
    if (sinEnviar > 0 || m_drenaje != Drenaje::Terminado) {
        m_salida.clear();
        LineaTerminal::Descartar(m_descriptor);
    }
    qCInfo(RegistroSerie).noquote() << "cerrar el puerto" << NombrePuerto() << "con" << sinEnviar
                                    << "bytes sin enviar y" << descartados << "descartados";
    // What was written may still sit in the UART or the adapter.
    Soltar(!m_escrito);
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
