// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class DialogoVaciado;
class PuertoSerie;
class QWidget;

// Lets what is queued on the port go out before it closes, from the event
// loop: the windows keep painting and nothing waits. When that takes more
// than a moment (a device that stopped reading), a box beside `ventana`
// shows how much is left and offers to drop it. `Terminada` comes once
// nothing is left, the time limit is over, the user chose "Descartar", or
// the device went away; closing the port then says what did not go out.
class EsperaSalida : public QObject
{
    Q_OBJECT

public:
    EsperaSalida(PuertoSerie &puerto, QWidget *ventana);
    ~EsperaSalida() override;

    void Empezar();

Q_SIGNALS:
    void Terminada();

private:
    void Mirar();

    PuertoSerie &m_puerto;
    QWidget *m_ventana;
    QTimer m_reloj;
    QElapsedTimer m_desde;
    QPointer<DialogoVaciado> m_dialogo;
};
