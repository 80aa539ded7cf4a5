#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# The real program, started where no display can be reached: a sentence in
# Spanish and status 1, not Qt's abort. It never gets as far as a window, so
# no port is listed or opened. No Wayland socket can be found either: the
# runtime folder is an empty one, or, with Qt told to use Wayland, there is
# none at all. Nothing in English comes before the sentence, from Qt or from
# libwayland. A platform that fails for another reason is told apart.
set -u
programa=$1
vacia=$(mktemp -d)
trap 'rm -rf "$vacia"' EXIT
chmod 700 "$vacia"
falla=0
pantallas='"" :77'
# Wayland is a display only where Qt has its plugin (qt6-wayland); without
# it, it is a platform that Qt lacks, the case further down.
if dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q "ok installed"; then
    pantallas="$pantallas wayland"
fi
eval "set -- $pantallas"
for pantalla in "$@"; do
    if [ "$pantalla" = wayland ]; then
        salida=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u XDG_RUNTIME_DIR \
                     QT_QPA_PLATFORM=wayland timeout 30 "$programa" 2>&1)
    else
        salida=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
                     XDG_RUNTIME_DIR="$vacia" ${pantalla:+DISPLAY=$pantalla} \
                     timeout 30 "$programa" 2>&1)
    fi
    estado=$?
    if [ "$estado" -ne 1 ]; then
        echo "FALLA: con DISPLAY «$pantalla» terminó con $estado en lugar de 1: $salida" >&2
        falla=1
    fi
    if ! printf '%s' "$salida" | grep -q "TQX necesita una sesión gráfica"; then
        echo "FALLA: con DISPLAY «$pantalla» no dijo qué le falta: $salida" >&2
        falla=1
    fi
    if [ "$(printf '%s\n' "$salida" | wc -l)" -ne 1 ]; then
        echo "FALLA: con DISPLAY «$pantalla» dice más que la frase: $salida" >&2
        falla=1
    fi
    if printf '%s' "$salida" | grep -qi "reinstall"; then
        echo "FALLA: con DISPLAY «$pantalla» repite el consejo de Qt: $salida" >&2
        falla=1
    fi
done
# The display asked for with -display is the one that failed, not DISPLAY's,
# which may well be working.
salida=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$vacia" DISPLAY=:78 \
             timeout 30 "$programa" -display :977 2>&1)
case $salida in
*"la pantalla «:977» no respondió"*) ;;
*)
    echo "FALLA: con -display :977 no nombró esa pantalla: $salida" >&2
    falla=1
    ;;
esac
case $salida in
*":78"*)
    echo "FALLA: con -display :977 nombró DISPLAY, que no se usó: $salida" >&2
    falla=1
    ;;
esac
# A platform that Qt could not start, where a display may well work: Qt's
# reason is given, and the display is not blamed.
salida=$(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$vacia" \
             QT_QPA_PLATFORM=noexiste timeout 30 "$programa" 2>&1)
estado=$?
case $salida in
"TQX no pudo iniciar la plataforma gráfica de Qt: Could not find the Qt platform plugin \"noexiste\""*) ;;
*)
    echo "FALLA: con una plataforma que no existe no dio la razón de Qt: $salida" >&2
    falla=1
    ;;
esac
if [ "$estado" -ne 1 ] || [ "$(printf '%s\n' "$salida" | wc -l)" -ne 1 ]; then
    echo "FALLA: con una plataforma que no existe terminó con $estado, o dijo más de una línea: $salida" >&2
    falla=1
fi
[ "$falla" -eq 0 ] && echo "sin pantalla: un aviso en castellano y estado 1"
exit "$falla"
