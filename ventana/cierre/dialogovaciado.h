// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The box that shows how much of what the user sent is still going out
// while the port closes, and offers to drop it. Only "Descartar" itself
// drops it, with a click or Space: Enter, Esc and the window manager's close
// do nothing, since throwing away what was sent is worse than sending it.
class DialogoVaciado : public QDialog
{
    Q_OBJECT

public:
    DialogoVaciado(qint64 total, QWidget *parent);

    void MostrarPendientes(qint64 pendientes);

Q_SIGNALS:
    void Descartar();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    qint64 m_total;
    QLabel *m_texto;
    QProgressBar *m_avance;
};
