// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "puertoserie.h"

#include "controladores.h"
#include "comprobacionlinea.h"
#include "diagnostico.h"
#include "errorpuerto.h"
#include "fallaspuerto.h"
#include "politicabloqueo.h"
#include "registro.h"
#include "tareaenhilo.h"
#include "vaciado.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// How much one wake of the read notifier takes before the event loop gets
// its turn again: a device that never stops talking may not hold up the
// window.
constexpr int LecturasPorAviso = 16;

bool Pasajero(int codigo)
{
    return codigo == EAGAIN || codigo == EWOULDBLOCK || codigo == EINTR;
}

// Sends `resto` within `plazo`, and drops what could not go: the kernel's
// last close then has nothing of TQX's to wait for but what the UART or the
// adapter holds. On a worker thread.
void EnviarResto(const DispositivoAbierto &dispositivo, QByteArray resto, QDeadlineTimer plazo)
{
    while (!resto.isEmpty() && !plazo.hasExpired()) {
        pollfd listo{dispositivo.Numero(), POLLOUT, 0};
        const int espera = int(qBound(qint64(1), plazo.remainingTime(), qint64(1000)));
        if (::poll(&listo, 1, espera) < 0 && errno != EINTR)
            break;
        if (listo.revents & (POLLHUP | POLLERR | POLLNVAL))
            break;
        const ssize_t escritos = ::write(dispositivo.Numero(), resto.constData(), size_t(resto.size()));
        if (escritos > 0)
            resto.remove(0, escritos);
        else if (escritos < 0 && !Pasajero(errno))
            break;
    }
    if (!resto.isEmpty() || plazo.hasExpired())
        dispositivo.Descartar();
}

} // namespace

PuertoSerie::PuertoSerie(FuenteDispositivos fuente, QStringList carpetasBloqueo, QObject *parent)
    : QObject(parent)
    , m_fuente(std::move(fuente))
    , m_carpetasBloqueo(std::move(carpetasBloqueo))
{}

PuertoSerie::~PuertoSerie()
{
    if (Abierto()) {
        // Taken while TQX's own queue still counts in it.
        const QDeadlineTimer plazo = Plazo();
        Soltar(false, std::exchange(m_salida, {}), plazo);
    }
    // The tasks, children of this port, are joined as they go with it.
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
        throw ErrorPuerto(NoExistePuerto(numero, dispositivos));
    m_numero = numero;
    m_dispositivo = dispositivo;
}

QList<DispositivoSerie> PuertoSerie::Dispositivos() const
{
    return m_fuente();
}

bool PuertoSerie::Abierto() const
{
    return m_abierto.Abierto();
}

void PuertoSerie::ExigirCerrado() const
{
    // The line is chosen and set up only while it is closed.
    if (Abierto())
        throw ErrorPuerto(YaAbierto());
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
    qCInfo(RegistroSerie).noquote() << "abierto, bloqueo" << m_bloqueo.Archivo();
}

void PuertoSerie::AbrirLinea()
{
    ExigirCerrado();
    if (m_soltando > 0)
        throw ErrorPuerto(TodaviaSeCierra(NombrePuerto()));
    if (!m_configuracion)
        throw ErrorPuerto(SinLinea());
    if (!m_dispositivo)
        throw ErrorPuerto(SinPuerto());
    const ConfiguracionLinea &linea = *m_configuracion;

    // Linux has no 4-bit characters.
    if (linea.bitsDatos == 4)
        throw ErrorPuerto(SinCuatroBits(NombrePuerto()));

    // Some drivers take a size that their adapter does not send, and say so
    // nowhere that could be read back.
    if (std::optional<Falla> rechazo = RechazoDeDatos(linea, m_dispositivo->controlador, NombrePuerto()))
        throw ErrorPuerto(std::move(*rechazo));

    // Termios asks for more than one stop bit with one flag; whether the
    // driver then sends 1.5 or 2 with 5 data bits depends on the driver.
    if (std::optional<Falla> rechazo = RechazoDeParada(linea, m_dispositivo->controlador, NombrePuerto()))
        throw ErrorPuerto(std::move(*rechazo));

    m_plazo.reset();
    m_descartados = 0;
    // Another program's lock is read before its device is opened, and the
    // device is held before its line is touched: a port that another
    // program has is refused as that program left it. A failure on the way
    // lets go of what was taken, at once: nothing was written.
    TomarBloqueo();
    try {
        m_abierto = DispositivoAbierto::Tomar(m_dispositivo->ruta, NombrePuerto());
        m_abierto.Configurar(linea, NombrePuerto());
        ComprobarLinea();
    } catch (const ErrorPuerto &) {
        Soltar(true);
        throw;
    }
    m_lectura = new QSocketNotifier(m_abierto.Numero(), QSocketNotifier::Read, this);
    connect(m_lectura, &QSocketNotifier::activated, this, &PuertoSerie::Leer);
    m_escritura = new QSocketNotifier(m_abierto.Numero(), QSocketNotifier::Write, this);
    m_escritura->setEnabled(false);
    connect(m_escritura, &QSocketNotifier::activated, this, &PuertoSerie::Enviar);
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
        if (std::optional<Falla> rechazo = RechazoPorBloqueo(bloqueos, archivo, NombrePuerto()))
            throw ErrorPuerto(std::move(*rechazo));
        // A folder where nothing can be made: flock and the exclusive use
        // of the device still keep other programs out.
        if (archivo.isEmpty())
            return;
        for (const Bloqueo &bloqueo : bloqueos) {
            if (bloqueo.archivo == archivo && bloqueo.tipo == Bloqueo::Tipo::Abandonado)
                BorrarAbandonado(bloqueo);
        }
        BloqueoCreado creado = CrearBloqueo(archivo);
        if (creado.bloqueo.Tomado()) {
            m_bloqueo = std::move(creado.bloqueo);
            return;
        }
        if (creado.codigo != EEXIST)
            throw ErrorPuerto(SinBloqueo(creado.codigo, archivo, NombrePuerto()));
    }
    // Something keeps appearing there.
    throw ErrorPuerto(EnUsoPorOtro(NombrePuerto(), std::nullopt));
}

void PuertoSerie::ComprobarLinea()
{
    const ConfiguracionLinea &pedida = *m_configuracion;
    const std::optional<LineaLeida> leida = m_abierto.Linea();
    if (leida)
        qCInfo(RegistroSerie).nospace()
            << "el controlador dejó " << leida->velocidad << " baudios, " << leida->bitsDatos
            << " bits de datos, paridad " << LetraParidad(leida->paridad) << ", "
            << (leida->dosBitsParada ? "más de un" : "un") << " bit de parada";
    const std::optional<QString> diferencias = DiferenciasDeLinea(pedida, leida);
    if (!diferencias)
        return;
    const QString admite = leida && leida->bitsDatos != pedida.bitsDatos
        ? DatosQueAdmite(m_dispositivo->controlador)
        : QString();
    throw ErrorPuerto(
        LineaNoAceptada(NombrePuerto(), pedida.texto, *diferencias, m_dispositivo->controlador, admite));
}

void PuertoSerie::Escribir(const QByteArray &bytes)
{
    if (!Abierto())
        throw ErrorPuerto(NoAbierto());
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
        const ssize_t escritos = ::write(m_abierto.Numero(), m_salida.constData(), size_t(m_salida.size()));
        if (escritos > 0) {
            m_salida.remove(0, escritos);
            continue;
        }
        if (escritos < 0 && errno == EINTR)
            continue;
        if (escritos == 0 || Pasajero(errno)) {
            // The driver is full: the rest goes when it has room.
            m_escritura->setEnabled(true);
            return;
        }
        // EIO: the device hung up. Whoever wrote hears of it from the event loop.
        m_escritura->setEnabled(false);
        QMetaObject::invokeMethod(this, &PuertoSerie::Perder, Qt::QueuedConnection);
        return;
    }
    m_escritura->setEnabled(false);
}

void PuertoSerie::Leer()
{
    // A read notifier wakes for what the device sends and for a hang-up
    // alike: Qt's event loop hands it POLLHUP and POLLERR too. Poll tells
    // them apart: a hung-up tty polls POLLHUP (hung_up_tty_poll() in
    // drivers/tty/tty_io.c), and so does the slave of a pseudo-terminal
    // whose master closed (n_tty_poll()).
    pollfd estado{m_abierto.Numero(), POLLIN, 0};
    if (::poll(&estado, 1, 0) > 0 && (estado.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        Perder();
        return;
    }
    char descarte[4096];
    for (int lectura = 0; lectura < LecturasPorAviso; ++lectura) {
        const ssize_t leidos = ::read(m_abierto.Numero(), descarte, sizeof descarte);
        if (leidos > 0 || (leidos < 0 && errno == EINTR))
            continue;
        // Nothing more now; with VMIN 1, 0 comes only from a device that has
        // just hung up, which the next wake's poll sees.
        if (leidos == 0 || Pasajero(errno))
            return;
        // EIO: the device is gone.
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
    Q_EMIT PuertoPerdido(ConexionPerdida(NombrePuerto(), perdidos).descripcion);
}

qint64 PuertoSerie::Pendientes() const
{
    if (!Abierto())
        return 0;
    return m_salida.size() + qMax(0, m_abierto.BytesEnSalida());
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
    Descriptor copia = m_abierto.Copia();
    if (!copia.Valido()) {
        m_drenaje = Drenaje::Terminado;
        return;
    }
    m_drenaje = Drenaje::EnCurso;
    auto *tarea = new TareaEnHilo([copia = std::move(copia)] { DrenarDispositivo(copia.Numero()); }, this);
    connect(tarea, &TareaEnHilo::Terminada, this, [this, tarea, tanda = m_tanda] {
        tarea->deleteLater();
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
    m_abierto.Descartar();
}

void PuertoSerie::Soltar(bool enseguida, QByteArray resto, QDeadlineTimer plazo)
{
    for (QSocketNotifier *aviso : {m_lectura.data(), m_escritura.data()}) {
        if (aviso) {
            aviso->setEnabled(false);
            aviso->deleteLater();
        }
    }
    m_lectura.clear();
    m_escritura.clear();
    DispositivoAbierto dispositivo = std::exchange(m_abierto, {});
    BloqueoPropio bloqueo = std::exchange(m_bloqueo, {});
    m_plazo.reset();
    m_descartados = 0;
    m_drenaje = Drenaje::Pendiente;
    ++m_tanda;
    if (!std::exchange(m_escrito, false))
        enseguida = true;
    if (dispositivo.Abierto() && !enseguida) {
        // The kernel's last close waits until the UART or the adapter has
        // sent what it holds, or gives up after a while: here it waits on a
        // thread of its own. The device goes before its lock.
        ++m_soltando;
        auto *tarea = new TareaEnHilo(
            [dispositivo = std::move(dispositivo), bloqueo = std::move(bloqueo), resto = std::move(resto),
             plazo]() mutable {
                EnviarResto(dispositivo, std::move(resto), plazo);
                dispositivo.Soltar();
                bloqueo.Soltar();
            },
            this);
        connect(tarea, &TareaEnHilo::Terminada, this, [this, tarea] {
            tarea->deleteLater();
            --m_soltando;
            Q_EMIT Soltado();
        });
        return;
    }
    dispositivo.Soltar();
    bloqueo.Soltar();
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
        m_abierto.Descartar();
    }
    qCInfo(RegistroSerie).noquote() << "cerrar el puerto" << NombrePuerto() << "con" << sinEnviar
                                    << "bytes sin enviar y" << descartados << "descartados";
    // What was written may still sit in the UART or the adapter.
    Soltar(false);
    if (descartados > 0)
        throw ErrorPuerto(Descartados(NombrePuerto(), descartados));
    if (sinEnviar > 0)
        throw ErrorPuerto(NoEnviados(NombrePuerto(), sinEnviar));
}
