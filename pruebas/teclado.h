// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QComboBox>
#include <QTest>

// Picks the item at `posicion` as a user does with the keyboard: the arrow
// keys on the closed list, which has the focus.
inline void ElegirConFlechas(QComboBox *lista, int posicion)
{
    lista->setFocus();
    while (lista->currentIndex() < posicion)
        QTest::keyClick(lista, Qt::Key_Down);
    while (lista->currentIndex() > posicion)
        QTest::keyClick(lista, Qt::Key_Up);
}
