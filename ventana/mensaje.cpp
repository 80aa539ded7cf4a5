// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "mensaje.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <utility>

namespace {

// Sends a message to the receptor if one is set, else to standard error once the program is
// ending, else to a modal box that holds its caller until closed.
ReceptorMensajes &Receptor()
{
    static ReceptorMensajes receptor;
    return receptor;
}

bool &Terminando()
{
    static bool terminando = false;
    return terminando;
}

// One box inside another's loop, at most a few.
QList<QPointer<QMessageBox>> &Abiertas()
{
    static QList<QPointer<QMessageBox>> abiertas;
    return abiertas;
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
    if (Terminando()) {
        std::fprintf(stderr, "tqx: %s: %s\n", qPrintable(titulo), qPrintable(mensaje));
        return;
    }
    QMessageBox caja(QMessageBox::NoIcon, titulo, mensaje, QMessageBox::Ok);
    caja.setWindowModality(Qt::ApplicationModal);
    caja.setTextFormat(Qt::PlainText);
    // exec() runs a nested event loop; TerminarMensajes, called from inside it, finds this box
    // through the list.
    Abiertas().append(&caja);
    caja.exec();
    Abiertas().removeAll(&caja);
}

void MostrarFalla(const Falla &falla)
{
    MostrarMensaje(falla.descripcion, falla.titulo);
}

void TerminarMensajes()
{
    // Set first, so that a message raised while the boxes close opens no new one.
    Terminando() = true;
    // done() only tells a box's loop to end; its entry is removed later, once exec() returns, so
    // the list keeps its size during this walk.
    for (const QPointer<QMessageBox> &caja : std::as_const(Abiertas())) {
        if (caja)
            caja->done(QMessageBox::Ok);
    }
}
