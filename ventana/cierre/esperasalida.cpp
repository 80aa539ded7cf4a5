// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "esperasalida.h"

#include "dialogovaciado.h"
#include "serie/puertoserie.h"

#include <QWidget>

namespace {

// What an ordinary close waits without showing anything.
constexpr int EsperaSinCuadro = 200;
// The driver's queue says nothing when it empties: it is looked at.
constexpr int Intervalo = 10;

} // namespace

EsperaSalida::EsperaSalida(PuertoSerie &puerto, QWidget *ventana)
    : QObject(ventana)
    , m_puerto(puerto)
    , m_ventana(ventana)
{
    m_reloj.setInterval(Intervalo);
    connect(&m_reloj, &QTimer::timeout, this, &EsperaSalida::Mirar);
}

EsperaSalida::~EsperaSalida()
{
    delete m_dialogo;
}

void EsperaSalida::Empezar()
{
    m_desde.start();
    m_reloj.start();
}

void EsperaSalida::Mirar()
{
    if (m_puerto.SalidaTerminada()) {
        m_reloj.stop();
        if (m_dialogo) {
            m_dialogo->hide();
            m_dialogo->deleteLater();
        }
        Q_EMIT Terminada();
        return;
    }
    if (!m_dialogo && m_desde.elapsed() >= EsperaSinCuadro) {
        m_dialogo = new DialogoVaciado(m_puerto.Pendientes(), m_ventana);
        connect(m_dialogo, &DialogoVaciado::Descartar, this, [this] { m_puerto.Descartar(); });
        m_dialogo->show();
    }
    if (m_dialogo)
        m_dialogo->MostrarPendientes(m_puerto.Pendientes());
}
