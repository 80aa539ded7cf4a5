// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "panelopciones.h"

#include "fabricaaccesible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QtGlobal>

namespace {

// Qt names a child of a titled frame by the frame's title. Orca 43 (with
// Qt 6.4) then says neither, taking the frame for a mere wrapper of its
// namesake, and says the frame once when it has the only name. Orca 48
// (with Qt 6.8) names the buttons' group by the nearest named panel, and
// says the frame besides: with the frame's name here it says it once.
class AccesiblePanel : public QAccessibleWidget
{
public:
    explicit AccesiblePanel(PanelOpciones *panel)
        : QAccessibleWidget(panel, QAccessible::Client)
    {}

    QString text(QAccessible::Text tipo) const override
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        if (tipo == QAccessible::Name)
            return {};
#endif
        return QAccessibleWidget::text(tipo);
    }
};

} // namespace

PanelOpciones::PanelOpciones(QWidget *parent)
    : QWidget(parent)
{
    InstalarAccesible<PanelOpciones, AccesiblePanel>();
}
