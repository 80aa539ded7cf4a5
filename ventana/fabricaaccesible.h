// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QAccessible>
#include <QLatin1StringView>
#include <QObject>
#include <QString>
#include <QtGlobal>

// From the first call on, a screen reader is given an `Interfaz` for each
// widget of class `Control`, in place of the one Qt would give its base
// class. Qt asks its factories by class name, the most derived first.
template <typename Control, typename Interfaz>
void InstalarAccesible()
{
    static const bool instalada = [] {
        QAccessible::installFactory([](const QString &clase, QObject *objeto) -> QAccessibleInterface * {
            if (clase == QLatin1StringView(Control::staticMetaObject.className()) && objeto->isWidgetType())
                return new Interfaz(static_cast<Control *>(objeto));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(instalada);
}
