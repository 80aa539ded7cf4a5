// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "form2.h"

#include "comun/fabricante.h"
#include "ventana/estilo/fuentes.h"
#include "ventana/estilo/twips.h"

#include <QLabel>

namespace {

// Builds a fixed-size window from three labels placed in twips, each sized to its text as it is
// made. The width comes last, because it is measured from the finished labels.
QLabel *Etiqueta(QWidget *padre, const char *nombre, const QString &texto, int izquierda, int arriba)
{
    auto *etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(QLatin1StringView(nombre));
    etiqueta->move(Twips(izquierda), Twips(arriba));
    etiqueta->adjustSize();
    return etiqueta;
}

} // namespace

Form2::Form2(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Acerca"));
    setFont(FuenteEstandar());
    Label1 = Etiqueta(this, "Label1", QStringLiteral("TQX v. 101"), 720, 240);
    Label2 = Etiqueta(this, "Label2", QString(DireccionWeb), 360, 600);
    // A screen reader reads a dialog's labels of three words or more as it
    // opens; a bare address is one.
    Label2->setAccessibleName(QStringLiteral("Página web: ") + DireccionWeb);
    Label3 = Etiqueta(this, "Label3", QStringLiteral("Soporte Técnico: ") + TelefonoSoporte, 240, 1080);
    // A font wider than the original one widens the window rather than cut
    // the maker's data short.
    int ancho = Twips(2565);
    for (const QLabel *etiqueta : {Label1, Label2, Label3})
        ancho = qMax(ancho, etiqueta->geometry().right() + 1 + Twips(240));
    setFixedSize(ancho, Twips(1605));
}
