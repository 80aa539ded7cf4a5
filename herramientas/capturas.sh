#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# Takes the README's pictures of TQX under Xvfb, into docs/capturas/, at
# 100 %, 125 %, 150 % and 200 % (QT_SCALE_FACTOR; the larger ones end in
# -125, -150, -200), and under GNOME's dark Adwaita style (-adwaita-dark).
# Port 1 is a pseudo-terminal of the picture program, never a real port.
set -eu
raiz=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"
sin_argumentos "$@"
# shellcheck disable=SC2086
instalar_faltantes $PAQUETES_COMPILACION xvfb xauth adwaita-qt6 fonts-liberation

carpeta="$raiz/construccion/capturas"
cmake -S "$raiz" -B "$carpeta" -DCMAKE_BUILD_TYPE=Release
cmake --build "$carpeta" --parallel "$(nproc)" --target tqx-capturas
mkdir -p "$raiz/docs/capturas"
# Each picture: its scale in percent, and the style ("" for Qt's own).
for toma in 100: 125: 150: 200: 100:Adwaita-Dark; do
    escala=${toma%%:*}
    estilo=${toma#*:}
    sufijo=""
    [ "$escala" = 100 ] || sufijo="-$escala"
    [ -z "$estilo" ] || sufijo="$sufijo-$(echo "$estilo" | tr '[:upper:]' '[:lower:]')"
    QT_SCALE_FACTOR=$(echo "$escala" | sed 's/\(.\)\(..\)$/\1.\2/') QT_STYLE_OVERRIDE=$estilo \
        xvfb-run -a -s "-screen 0 1920x1080x24" "$carpeta/pruebas/tqx-capturas" "$raiz/docs/capturas" "$sufijo"
done
echo "Capturas en $raiz/docs/capturas"
