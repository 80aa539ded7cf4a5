// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "mensaje.h"

#include <QMessageBox>

#include <utility>

namespace {

// Hands each message to the installed receiver, or to a modal box while that is empty. The
// receiver is a function static, built on first use.
ReceptorMensajes &Receptor()
{
    static ReceptorMensajes receptor;
    return receptor;
}

} // namespace

void FijarReceptorMensajes(ReceptorMensajes receptor)
{
    Receptor() = std::move(receptor);
}

void MostrarMensaje(const QString &mensaje, const QString &titulo)
{
    if (Receptor()) {
        Receptor()(mensaje, titulo);
        return;
    }
    QMessageBox caja(QMessageBox::NoIcon, titulo, mensaje, QMessageBox::Ok);
    caja.setWindowModality(Qt::ApplicationModal);
    // Text that looks like HTML is shown literally.
    caja.setTextFormat(Qt::PlainText);
    caja.exec();
}
