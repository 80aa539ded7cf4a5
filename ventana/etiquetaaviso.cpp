// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "etiquetaaviso.h"

#include "fabricaaccesible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class AccesibleAviso : public QAccessibleWidget
{
public:
    explicit AccesibleAviso(QLabel *etiqueta)
        : QAccessibleWidget(etiqueta, QAccessible::Notification)
    {}

    QString text(QAccessible::Text tipo) const override
    {
        const QString texto = QAccessibleWidget::text(tipo);
        if (tipo == QAccessible::Name && texto.isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return texto;
    }
};

} // namespace

EtiquetaAviso::EtiquetaAviso(QWidget *parent)
    : QLabel(parent)
{
    InstalarAccesible<EtiquetaAviso, AccesibleAviso>();
}

// Orca says a notification when it comes to show; Qt tells that for a
// widget that is shown, and this one already is.
void EtiquetaAviso::Avisar()
{
    QAccessibleEvent evento(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&evento);
}
