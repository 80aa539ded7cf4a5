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

#include <QThread>

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// How much one wake of the read notifier takes before the event loop gets
// its turn again: a device that never stops talking may not hold up the
// window.
constexpr int kLecturasPorAviso = 16;

bool Pasajero(int codigo)
{
    return codigo == EAGAIN || codigo == EWOULDBLOCK || codigo == EINTR;
}

// Where the driver's queue is looked at while a port closes: it says
// nothing when it empties.
constexpr int kMiradaMs = 10;

// Sends `resto` within `plazo`, waiting here, and then for the driver's
// queue to empty; drops what is still there when the time is over, and
// says how much that was. For a program that ends without its event loop.
qint64 EnviarAqui(const DispositivoAbierto &dispositivo, QByteArray resto, const QDeadlineTimer &plazo)
{
    while (!resto.isEmpty() && !plazo.hasExpired()) {
        pollfd listo{dispositivo.Numero(), POLLOUT, 0};
        const int espera = int(qBound(qint64(1), plazo.remainingTime(), qint64(1000)));
        if (::poll(&listo, 1, espera) < 0 && errno != EINTR)
            break;
        if (listo.revents & (POLLHUP | POLLERR | POLLNVAL))
            return resto.size();
        const ssize_t escritos = ::write(dispositivo.Numero(), resto.constData(), size_t(resto.size()));
        if (escritos > 0)
            resto.remove(0, escritos);
        else if (escritos < 0 && !Pasajero(errno))
            return resto.size();
    }
    // The driver's queue says nothing when it empties: it is looked at.
    while (resto.isEmpty() && dispositivo.BytesEnSalida() > 0 && !plazo.hasExpired())
        ::poll(nullptr, 0, kMiradaMs);
    const qint64 quedan = resto.size() + qMax(0, dispositivo.BytesEnSalida());
    if (quedan > 0)
        dispositivo.Descartar();
    return quedan;
}

// The ports of this process, for a program that ends without returning
// from its event loop: Qt's X11 platform calls exit() when the display
// goes, and a port must still send what it can and remove its lock file.
QList<PuertoSerie *> &Puertos()
{
    static QList<PuertoSerie *> puertos;
    return puertos;
}

void SoltarAlTerminar()
{
    for (PuertoSerie *puerto : std::as_const(Puertos())) {
        // exit() from another thread than the port's would race with it.
        if (puerto->thread() != QThread::currentThread()
            || puerto->EtapaActual() == PuertoSerie::Etapa::Suelto)
            continue;
        const std::optional<Falla> falla = puerto->SoltarSinEsperarEventos();
        std::fprintf(stderr, "tqx: el programa termina sin su ventana. %s\n",
                     falla ? qPrintable(falla->descripcion) : "Se envió todo lo pendiente.");
    }
}

} // namespace

PuertoSerie::PuertoSerie(FuenteDispositivos fuente, QStringList carpetasBloqueo, QObject *parent)
    : QObject(parent)
    , m_fuente(std::move(fuente))
    , m_carpetasBloqueo(std::move(carpetasBloqueo))
    , m_mirada(new QTimer(this))
    , m_vencimiento(new QTimer(this))
{
    m_mirada->setInterval(kMiradaMs);
    connect(m_mirada, &QTimer::timeout, this, &PuertoSerie::Mirar);
    m_vencimiento->setSingleShot(true);
    connect(m_vencimiento, &QTimer::timeout, this, &PuertoSerie::Mirar);
    // The list is made before the handler is registered, so that it goes
    // after the handler has run.
    Puertos().append(this);
    static const bool alTerminar = std::atexit(SoltarAlTerminar) == 0;
    Q_UNUSED(alTerminar);
}

PuertoSerie::~PuertoSerie()
{
    Puertos().removeOne(this);
    if (const std::optional<Falla> falla = SoltarSinEsperarEventos())
        qCInfo(RegistroSerie).noquote() << "al terminar:" << falla->descripcion;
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

void PuertoSerie::ExigirCerrado() const
{
    // The line is chosen and set up only while it is closed; a close names
    // the port it closes until all has gone out.
    if (Abierto())
        throw ErrorPuerto(YaAbierto());
    if (m_etapa == Etapa::Enviando)
        throw ErrorPuerto(TodaviaSeCierra(NombrePuerto()));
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
    if (m_etapa != Etapa::Suelto)
        throw ErrorPuerto(TodaviaSeCierra(NombrePuerto()));
    if (!m_configuracion)
        throw ErrorPuerto(SinLinea());
    if (!m_dispositivo)
        throw ErrorPuerto(SinPuerto());
    const ConfiguracionLinea &linea = *m_configuracion;

    // Linux has no 4-bit characters.
    if (linea.bitsDatos == 4)
        throw ErrorPuerto(SinCuatroBits(NombrePuerto()));

    // What the port's chip cannot send is refused from its driver's row,
    // before the device is touched: some drivers take a size their adapter
    // does not send, and say so nowhere that could be read back; others
    // change the line silently.
    if (std::optional<Falla> rechazo = RechazoDeDatos(linea, m_dispositivo->controlador, NombrePuerto()))
        throw ErrorPuerto(std::move(*rechazo));
    if (std::optional<Falla> rechazo = RechazoDeParidad(linea, m_dispositivo->controlador, NombrePuerto()))
        throw ErrorPuerto(std::move(*rechazo));

    // Termios asks for more than one stop bit with one flag; whether the
    // driver then sends 1.5 or 2 with 5 data bits depends on the driver.
    if (std::optional<Falla> rechazo = RechazoDeParada(linea, m_dispositivo->controlador, NombrePuerto()))
        throw ErrorPuerto(std::move(*rechazo));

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
        SoltarAhora();
        throw;
    }
    m_lectura = new QSocketNotifier(m_abierto.Numero(), QSocketNotifier::Read, this);
    connect(m_lectura, &QSocketNotifier::activated, this, &PuertoSerie::Leer);
    m_escritura = new QSocketNotifier(m_abierto.Numero(), QSocketNotifier::Write, this);
    m_escritura->setEnabled(false);
    connect(m_escritura, &QSocketNotifier::activated, this, &PuertoSerie::Enviar);
    m_escrito = false;
    m_etapa = Etapa::Abierto;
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
    const Controlador *fila = BuscarControlador(m_dispositivo->controlador);
    const std::optional<QString> diferencias
        = DiferenciasDeLinea(pedida, leida, fila ? fila->velocidad : VelocidadDelChip::Informada);
    if (!diferencias)
        return;
    throw ErrorPuerto(LineaNoAceptada(NombrePuerto(), pedida.texto, *diferencias));
}

void PuertoSerie::Escribir(const QByteArray &bytes)
{
    if (!Abierto())
        throw ErrorPuerto(NoAbierto());
    if (bytes.isEmpty())
        return;
    m_salida += bytes;
    m_escrito = true;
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
    for (int lectura = 0; lectura < kLecturasPorAviso; ++lectura) {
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
    if (m_etapa != Etapa::Abierto && (m_etapa != Etapa::Enviando || m_enviado))
        return;
    const qint64 perdidos = Pendientes();
    m_salida.clear();
    qCInfo(RegistroSerie).noquote() << "el dispositivo del puerto" << NombrePuerto() << "ya no responde;"
                                    << perdidos << "bytes no salieron";
    const Falla falla = ConexionPerdida(NombrePuerto(), perdidos);
    if (m_etapa == Etapa::Enviando) {
        // A hung-up device's drain ends at once, and so does its close.
        Terminar(falla);
        return;
    }
    // A hung-up device lets go at once.
    SoltarAhora();
    QMetaObject::invokeMethod(this, &PuertoSerie::Soltado, Qt::QueuedConnection);
    Q_EMIT PuertoPerdido(falla);
}

qint64 PuertoSerie::Pendientes() const
{
    if (!m_abierto.Abierto())
        return 0;
    return m_salida.size() + qMax(0, m_abierto.BytesEnSalida());
}

void PuertoSerie::Cerrar()
{
    if (!Abierto())
        return;
    qCInfo(RegistroSerie).noquote() << "cerrar el puerto" << NombrePuerto() << "con" << Pendientes()
                                    << "bytes pendientes";
    ++m_vuelta;
    m_enviado = false;
    m_dichos = -1;
    if (!m_escrito) {
        // Nothing written since it opened: nothing to wait for.
        SoltarAhora();
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT Enviado(std::nullopt);
                Q_EMIT Soltado();
            },
            Qt::QueuedConnection);
        return;
    }
    m_etapa = Etapa::Enviando;
    m_plazo = QDeadlineTimer(PlazoVaciadoMs(Pendientes(), *m_configuracion));
    m_vencimiento->start(int(m_plazo->remainingTime()));
    m_mirada->start();
    Mirar();
}

void PuertoSerie::Mirar()
{
    if (m_etapa != Etapa::Enviando || m_enviado)
        return;
    if (m_plazo->hasExpired()) {
        const qint64 perdidos = Vaciar();
        Terminar(perdidos > 0 ? std::optional(NoEnviados(NombrePuerto(), perdidos)) : std::nullopt);
        return;
    }
    const qint64 pendientes = Pendientes();
    if (pendientes != m_dichos) {
        m_dichos = pendientes;
        Q_EMIT Enviando(pendientes);
    }
    if (pendientes > 0 || m_drenaje)
        return;
    m_mirada->stop();
    EmpezarDrenaje();
}

void PuertoSerie::EmpezarDrenaje()
{
    // The driver's queue is empty, but the UART's FIFO or the adapter's chip
    // may still hold bytes, and nothing tells when they are gone but a
    // tcdrain(), which blocks. It blocks on a copy of the descriptor, on a
    // thread of its own; the copy is closed before the device is let go.
    Descriptor copia = m_abierto.Copia();
    if (!copia.Valido()) {
        Terminar(std::nullopt);
        return;
    }
    m_drenaje = std::make_unique<TareaEnHilo>(
        this,
        [copia = std::move(copia)]() mutable {
            DrenarDispositivo(copia.Numero());
            copia.Cerrar();
        },
        [this, vuelta = m_vuelta] {
            if (vuelta == m_vuelta)
                DrenajeTerminado();
        });
}

void PuertoSerie::DrenajeTerminado()
{
    if (!m_drenaje)
        return;
    m_drenaje.reset();
    if (!m_enviado)
        Terminar(std::nullopt);
    else if (m_etapa == Etapa::Enviando)
        EmpezarSoltar();
}

qint64 PuertoSerie::Vaciar()
{
    const qint64 perdidos = Pendientes();
    m_salida.clear();
    if (m_escritura)
        m_escritura->setEnabled(false);
    // A drain under way ends once the driver has nothing more.
    m_abierto.Descartar();
    return perdidos;
}

void PuertoSerie::Descartar()
{
    // The device may have gone while the user looked at the box.
    if (m_etapa != Etapa::Enviando || m_enviado)
        return;
    const qint64 descartados = Vaciar();
    Terminar(descartados > 0 ? std::optional(Descartados(NombrePuerto(), descartados)) : std::nullopt);
}

void PuertoSerie::Terminar(std::optional<Falla> falla)
{
    m_enviado = true;
    m_plazo.reset();
    m_mirada->stop();
    m_vencimiento->stop();
    DejarDeAvisar();
    qCInfo(RegistroSerie).noquote() << "puerto" << NombrePuerto() << "cerrado:"
                                    << (falla ? falla->descripcion : QStringLiteral("todo salió"));
    // Letting go starts before anyone hears of it: a box shown meanwhile
    // does not keep the device.
    if (!m_drenaje)
        EmpezarSoltar();
    Q_EMIT Enviado(falla);
}

void PuertoSerie::DejarDeAvisar()
{
    for (QSocketNotifier *aviso : {m_lectura.data(), m_escritura.data()}) {
        if (aviso) {
            aviso->setEnabled(false);
            aviso->deleteLater();
        }
    }
    m_lectura.clear();
    m_escritura.clear();
}

void PuertoSerie::EmpezarSoltar()
{
    m_etapa = Etapa::Soltando;
    // The kernel's last close waits until the UART or the adapter has sent
    // what it holds, or gives up after a while: here it waits on a thread
    // of its own. The device goes before its lock.
    m_soltar = std::make_unique<TareaEnHilo>(
        this,
        [dispositivo = std::exchange(m_abierto, {}), bloqueo = std::exchange(m_bloqueo, {})]() mutable {
            dispositivo.Soltar();
            bloqueo.Soltar();
        },
        [this, vuelta = m_vuelta] {
            if (vuelta != m_vuelta || !m_soltar)
                return;
            m_soltar.reset();
            m_etapa = Etapa::Suelto;
            qCInfo(RegistroSerie).noquote() << "puerto" << NombrePuerto() << "soltado";
            Q_EMIT Soltado();
        });
}

void PuertoSerie::SoltarAhora()
{
    DejarDeAvisar();
    m_salida.clear();
    m_abierto.Soltar();
    m_bloqueo.Soltar();
    m_etapa = Etapa::Suelto;
}

std::optional<Falla> PuertoSerie::SoltarSinEsperarEventos()
{
    qint64 perdidos = 0;
    if (m_etapa == Etapa::Abierto || (m_etapa == Etapa::Enviando && !m_enviado)) {
        if (!m_plazo)
            m_plazo = QDeadlineTimer(PlazoVaciadoMs(Pendientes(), *m_configuracion));
        DejarDeAvisar();
        perdidos = EnviarAqui(m_abierto, std::exchange(m_salida, {}), *m_plazo);
        m_plazo.reset();
    }
    m_mirada->stop();
    m_vencimiento->stop();
    // What was dropped, if anything, ended the drain.
    if (m_drenaje)
        m_drenaje->Esperar();
    m_drenaje.reset();
    if (m_soltar)
        m_soltar->Esperar();
    m_soltar.reset();
    ++m_vuelta;
    m_enviado = true;
    const QString nombre = NombrePuerto();
    // A device that was let go on its thread is already closed here.
    SoltarAhora();
    if (perdidos == 0)
        return std::nullopt;
    return NoEnviados(nombre, perdidos);
}
