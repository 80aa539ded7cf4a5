#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Measures how fast TQX starts and how much memory it holds then, against the
# floor that any Qt 6 program pays (a QMainWindow with a menu bar and a
# label), and against its own window in plain Qt widgets with no logic
# (pruebas/ventanallana.cpp): what TQX takes beyond that is its own code's.
# Usage: sh herramientas/arranque.sh [veces]
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
veces=${1:-30}
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
a_lo_sumo_veces "$@"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION pkg-config xvfb xauth python3 python3-xlib

carpeta="$raiz/construccion/arranque"
cmake -S "$raiz" -B "$carpeta/tqx" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$carpeta/tqx" --parallel "$(nproc)" --target tqx >/dev/null

cat >"$carpeta/piso.cpp" <<'FIN'
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QMainWindow ventana;
    ventana.menuBar()->addMenu(QStringLiteral("&Archivo"));
    ventana.setCentralWidget(new QLabel(QStringLiteral("Hola"), &ventana));
    ventana.show();
    return QApplication::exec();
}
FIN
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC "$carpeta/piso.cpp" -o "$carpeta/piso" $(pkg-config --cflags --libs Qt6Widgets)

# shellcheck disable=SC2046
g++ -std=c++20 -O2 -fPIC -I"$raiz" "$raiz/pruebas/ventanallana.cpp" "$raiz/ventana/estilo/fuentes.cpp" -o "$carpeta/llana" \
    $(pkg-config --cflags --libs Qt6Widgets)

xvfb-run -a -s "-screen 0 1024x768x24" \
    /usr/bin/python3 "$raiz/herramientas/arranque.py" "$veces" "$carpeta/tqx/tqx" "$carpeta/piso" "$carpeta/llana"
