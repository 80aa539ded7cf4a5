// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "serie/errorpuerto.h"
#include "serie/puertoserie.h"
#include "terminalprueba.h"

#include <QByteArray>
#include <QEventLoop>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QTimer>

#include <time.h>

#include <functional>
#include <memory>
#include <optional>

// What the tests of the port share: ports whose devices are the tests' own
// lines, and what an operation threw.

inline FuenteDispositivos Fuente(QList<DispositivoSerie> dispositivos)
{
    return [dispositivos] { return dispositivos; };
}

inline DispositivoSerie Dispositivo(const QString &ruta, const QString &controlador = {})
{
    DispositivoSerie dispositivo;
    dispositivo.ruta = ruta;
    dispositivo.controlador = controlador;
    return dispositivo;
}

// A port whose only device is `terminal`, with `settings`, as port 1; and
// the same, open.
inline std::unique_ptr<PuertoSerie> Preparado(const TerminalPrueba &terminal,
                                              const QString &settings = QStringLiteral("9600, n, 8, 1"),
                                              const QString &controlador = {})
{
    auto puerto = std::make_unique<PuertoSerie>(Fuente({Dispositivo(terminal.Esclavo(), controlador)}),
                                                terminal.CarpetasBloqueo());
    puerto->FijarConfiguracion(settings);
    puerto->FijarPuerto(1);
    return puerto;
}

inline std::unique_ptr<PuertoSerie> Abierto(const TerminalPrueba &terminal,
                                            const QString &settings = QStringLiteral("9600, n, 8, 1"))
{
    auto puerto = Preparado(terminal, settings);
    puerto->Abrir();
    return puerto;
}

// What `operacion` threw; nothing when it went through.
inline std::optional<ErrorPuerto> FallaDe(const std::function<void()> &operacion)
{
    try {
        operacion();
    } catch (const ErrorPuerto &error) {
        return error;
    }
    return std::nullopt;
}

// How a port's close ended: what Enviado() said, and whether Soltado()
// came after it.
struct Cierre {
    bool enviado = false;
    std::optional<Falla> falla;
    bool soltado = false;
};

// Closes `puerto` and runs the event loop until it has been let go, or
// until `ms` passed, which only a failure reaches; meanwhile `mientras`
// runs once the close has started (the device reads again, say).
inline Cierre Cerrado(PuertoSerie &puerto, const std::function<void()> &mientras = {}, int ms = 30000)
{
    Cierre cierre;
    QEventLoop bucle;
    QObject::connect(&puerto, &PuertoSerie::Enviado, &bucle, [&cierre](const std::optional<Falla> &falla) {
        cierre.enviado = true;
        cierre.falla = falla;
    });
    QObject::connect(&puerto, &PuertoSerie::Soltado, &bucle, [&cierre, &bucle] {
        cierre.soltado = cierre.enviado;
        bucle.quit();
    });
    puerto.Cerrar();
    if (mientras)
        mientras();
    if (!cierre.soltado) {
        QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return cierre;
}

// What a failure said, for a test's message; empty when there was none.
inline QString Descripcion(const std::optional<ErrorPuerto> &falla)
{
    return falla ? falla->Descripcion() : QString();
}

// A failure's kind as QTest prints it, or "ninguna".
inline const char *NombreDeTipo(const std::optional<ErrorPuerto> &falla)
{
    if (!falla)
        return "ninguna";
    switch (falla->Tipo()) {
    case TipoFalla::FueraDeLista:
        return "FueraDeLista";
    case TipoFalla::SinElegir:
        return "SinElegir";
    case TipoFalla::NoEsNumero:
        return "NoEsNumero";
    case TipoFalla::Desbordamiento:
        return "Desbordamiento";
    case TipoFalla::ArgumentoInvalido:
        return "ArgumentoInvalido";
    case TipoFalla::CaracterInvalido:
        return "CaracterInvalido";
    case TipoFalla::ConfiguracionInvalida:
        return "ConfiguracionInvalida";
    case TipoFalla::NoPreparado:
        return "NoPreparado";
    case TipoFalla::NoExiste:
        return "NoExiste";
    case TipoFalla::SinPermiso:
        return "SinPermiso";
    case TipoFalla::EnUso:
        return "EnUso";
    case TipoFalla::Bloqueado:
        return "Bloqueado";
    case TipoFalla::SinBloqueo:
        return "SinBloqueo";
    case TipoFalla::LineaNoAdmitida:
        return "LineaNoAdmitida";
    case TipoFalla::LineaRechazada:
        return "LineaRechazada";
    case TipoFalla::Cerrandose:
        return "Cerrandose";
    case TipoFalla::Sistema:
        return "Sistema";
    case TipoFalla::NoAbierto:
        return "NoAbierto";
    case TipoFalla::Perdido:
        return "Perdido";
    case TipoFalla::NoEnviado:
        return "NoEnviado";
    case TipoFalla::Descartado:
        return "Descartado";
    }
    return "?";
}

// Whether `operacion` threw a failure of kind `tipo`; when not, what it did,
// for the test's message.
#define QVERIFY_FALLA(operacion, tipo)                                                                       \
    do {                                                                                                     \
        const std::optional<ErrorPuerto> falla_ = FallaDe([&] { operacion; });                               \
        QVERIFY2(falla_ && falla_->Tipo() == (tipo),                                                         \
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1StringView(NombreDeTipo(falla_)),            \
                                                         Descripcion(falla_))));                             \
    } while (false)

// Milliseconds of processor time that this thread spent on `hacer`: time
// waiting for a processor is not counted, so a busy machine does not add.
inline qint64 TiempoDeProcesador(const std::function<void()> &hacer)
{
    const auto ahora = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 antes = ahora();
    hacer();
    return ahora() - antes;
}
