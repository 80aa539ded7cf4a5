// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "dialogovaciado.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Texto(qint64 pendientes)
{
    return QStringLiteral("Enviando %1 bytes pendientes…").arg(pendientes);
}

} // namespace

// The total is kept at 1 or more because MostrarPendientes divides by it; the label still shows
// the figure as given.
DialogoVaciado::DialogoVaciado(qint64 total, QWidget *parent)
    : QDialog(parent)
    , m_total(qMax<qint64>(1, total))
    , m_texto(new QLabel(Texto(total), this))
    , m_avance(new QProgressBar(this))
{
    setObjectName(QStringLiteral("DlgEnvioPendiente"));
    setWindowTitle(QStringLiteral("Cerrando el puerto"));
    m_texto->setObjectName(QStringLiteral("LblPendientes"));
    m_avance->setObjectName(QStringLiteral("BarAvance"));
    m_avance->setRange(0, 100);
    m_avance->setValue(0);
    auto *descartar = new QPushButton(QStringLiteral("Descartar"), this);
    descartar->setObjectName(QStringLiteral("BtnDescartar"));
    // Enter presses no button here either.
    descartar->setAutoDefault(false);
    descartar->setDefault(false);
    // The click is only passed on as a signal: the box stays up until its owner hides it.
    connect(descartar, &QPushButton::clicked, this, &DialogoVaciado::Descartar);

    auto *botones = new QDialogButtonBox(this);
    botones->addButton(descartar, QDialogButtonBox::RejectRole);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(m_texto);
    columna->addWidget(m_avance);
    columna->addWidget(botones);
}

void DialogoVaciado::MostrarPendientes(qint64 pendientes)
{
    m_texto->setText(Texto(pendientes));
    // With a total of 200 and 50 left, 150 * 100 / 200 gives 75. If more is pending than at the
    // start, the bar stays at 0.
    m_avance->setValue(int(qBound<qint64>(0, m_total - pendientes, m_total) * 100 / m_total));
}

// QDialog would take Esc as reject(), which hides the box without passing through closeEvent, so
// that key has to be stopped here as well.
void DialogoVaciado::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        evento->accept();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

// Ignoring the event keeps the box on screen. The owner's hide() sends no close event, so it still
// works.
void DialogoVaciado::closeEvent(QCloseEvent *evento)
{
    // It goes when the port has closed, never before.
    evento->ignore();
}
