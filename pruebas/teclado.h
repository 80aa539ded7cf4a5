// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QComboBox>
#include <QLatin1StringView>
#include <QTest>
#include <QWidget>

#include <functional>
#include <utility>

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

// The line the tests pick, each list's item by its place: port 1, 9600
// baud, 8 data bits, no parity, 1 stop bit.
struct LineaDePrueba {
    int puerto = 0;
    int velocidad = 4;
    int bitsDatos = 4;
    int paridad = 2;
    int parada = 0;
};
// The first speed of the list: a slow line, where bytes take their time.
inline constexpr int Velocidad1200 = 0;

// Picks `linea` in the window's lists, in the order it shows them, with the
// keyboard unless `elegir` is another way; nothing else.
inline void ElegirLinea(QWidget *ventana, const LineaDePrueba &linea = {},
                        const std::function<void(QComboBox *, int)> &elegir = ElegirConFlechas)
{
    const std::pair<const char *, int> listas[]{{"CmbPuerto", linea.puerto},
                                                {"CmbVelocidad", linea.velocidad},
                                                {"CmbBitsDatos", linea.bitsDatos},
                                                {"CmbParidad", linea.paridad},
                                                {"CmbBitParada", linea.parada}};
    for (const auto &[nombre, posicion] : listas)
        elegir(ventana->findChild<QComboBox *>(QLatin1StringView(nombre)), posicion);
}
