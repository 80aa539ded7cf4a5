// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "dialogovaciado.h"

#include "serie/puertoserie.h"

#include <QProgressDialog>
#include <QTimer>

namespace {

// What an ordinary close waits without showing anything.
constexpr int EsperaSinCuadro = 200;
constexpr int Intervalo = 50;

QString Texto(qint64 pendientes)
{
    return QStringLiteral("Enviando %1 bytes pendientes…").arg(pendientes);
}

} // namespace

void EsperarEnvioPendiente(PuertoSerie &puerto, QWidget *ventana)
{
    if (puerto.EsperarSalida(EsperaSinCuadro))
        return;

    const qint64 total = puerto.Pendientes();
    QProgressDialog dialogo(Texto(total), QStringLiteral("Descartar"), 0, 100, ventana);
    dialogo.setObjectName(QStringLiteral("DlgEnvioPendiente"));
    dialogo.setWindowTitle(QStringLiteral("Cerrando el puerto"));
    dialogo.setWindowModality(Qt::ApplicationModal);
    dialogo.setAutoReset(false);
    dialogo.setAutoClose(false);
    // The silent wait is already over, so the box skips Qt's usual delay.
    dialogo.setMinimumDuration(0);

    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, &dialogo, [&] {
        const qint64 pendientes = puerto.Pendientes();
        // Running out of time ends the box too, even with bytes still queued.
        if (pendientes == 0 || puerto.PlazoVencido()) {
            dialogo.accept();
            return;
        }
        dialogo.setLabelText(Texto(pendientes));
        // Measured against the queue as the box was made: 400 bytes then and 100 now give 300 *
        // 100 / 400 = 75. A queue grown past that total counts as 0, not negative.
        dialogo.setValue(int(qMax<qint64>(0, total - pendientes) * 100 / total));
    });
    QObject::connect(&dialogo, &QProgressDialog::canceled, &dialogo, [&] { puerto.Descartar(); });
    reloj.start(Intervalo);
    // The timer's handler runs inside this nested event loop and uses this function's locals by
    // reference.
    dialogo.exec();
}
