// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// SIGTERM, SIGINT and SIGHUP: how a logout or a shutdown, Ctrl-C and a
// closed terminal ask the program to end. The first of them comes as
// Pedido() from the event loop, so that the program ends as when its window
// is closed, sending what is still queued; a second one ends it at once, as
// the signal would. One at a time; the signals are handled as before once
// it goes.
class AvisoDeTerminar : public QObject
{
    Q_OBJECT

public:
    explicit AvisoDeTerminar(QObject *parent = nullptr);
    ~AvisoDeTerminar() override;

Q_SIGNALS:
    void Pedido();

private:
    std::unique_ptr<QSocketNotifier> m_aviso;
};

// The part that runs in the signal handler, without Qt: the descriptor that
// becomes readable at the first signal. -1 if it cannot be set up.
int InstalarSenalesDeTerminar();
void QuitarSenalesDeTerminar();
