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
    // Empty until it is given a text.
    hide();
}

// Orca says a notification when it comes to show. Qt tells that for a
// widget it shows, and tells nothing more while it stays shown.
void EtiquetaAviso::Mostrar(const QString &texto)
{
    const bool seMostraba = !isHidden();
    setText(texto);
    QLabel::setVisible(m_enVista && !texto.isEmpty());
    if (seMostraba && !isHidden()) {
        QAccessibleEvent evento(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&evento);
    }
}

void EtiquetaAviso::setVisible(bool visible)
{
    m_enVista = visible;
    QLabel::setVisible(visible && !text().isEmpty());
}
