#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# What each set-up script does when packages are missing, for each kind of
# user: root, a user whom sudo lets in (with or without a password, with or
# without a terminal to ask it on), one whom it would refuse, and one with
# no sudo at all; and when the install is interrupted. Fake sudo, id,
# apt-get and dpkg-query stand in for the real ones, and the terminal is a
# file that opens or one that does not; nothing is installed, and no script
# gets past its packages.
set -u
raiz=$1
temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
falla=0
# The scripts' own look at apt's locks, for the case that holds one.
# shellcheck source=herramientas/dependencias.sh
. "$raiz/herramientas/dependencias.sh"

# The commands the scripts use before they install anything, and the fakes.
# The fakes' own variables are written in single quotes on purpose: they are
# expanded when a fake runs, not here.
# shellcheck disable=SC2016
armar() {
    bin="$temporal/bin-$1"
    mkdir -p "$bin"
    for orden in sh env dirname basename grep tr awk sed cat stat sleep; do
        ln -sf "$(command -v "$orden")" "$bin/$orden"
    done
    # No package is installed.
    printf '#!/bin/sh\nexit 1\n' >"$bin/dpkg-query"
    if [ "$6" = interrumpe ]; then
        # Ctrl-C reaches the script while apt-get installs, and apt-get
        # itself ends as if nothing had happened.
        printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n[ "$1" = satisfy ] && kill -INT $PPID\nexit 0\n' \
            "$temporal/registro" >"$bin/apt-get"
    else
        # Installing is only written down, and then fails: no script goes on.
        printf '#!/bin/sh\necho "apt-get $*" >>"%s"\n[ "$1" = satisfy ] && exit 100\nexit 0\n' \
            "$temporal/registro" >"$bin/apt-get"
    fi
    # What comes after the packages must not start.
    printf '#!/bin/sh\necho "cmake $*" >>"%s"\nexit 1\n' "$temporal/registro" >"$bin/cmake"
    printf '#!/bin/sh\ncase "$1" in -u) echo %s ;; -Gn) echo "%s" ;; *) echo "uid=%s" ;; esac\n' \
        "$2" "$3" "$2" >"$bin/id"
    case $4 in
    ninguno) ;;
    rechaza)
        # A user not in sudoers: a password is asked for, then refused.
        printf '#!/bin/sh\n[ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }\n'"echo \"usuario is not in the sudoers file.\" >&2\nexit 1\n" >"$bin/sudo" ;;
    contrasena)
        printf '#!/bin/sh\n[ "$1" = -n ] && { echo "sudo: a password is required" >&2; exit 1; }\necho "sudo $*" >>"%s"\nexec "$@"\n' \
            "$temporal/registro" >"$bin/sudo" ;;
    libre)
        printf '#!/bin/sh\n[ "$1" = -n ] && exit 0\necho "sudo $*" >>"%s"\nexec "$@"\n' \
            "$temporal/registro" >"$bin/sudo" ;;
    esac
    # The fakes only: the links lead to the system's own programs.
    for falso in dpkg-query apt-get cmake id sudo; do
        [ -e "$bin/$falso" ] && chmod +x "$bin/$falso"
    done
}

# One case: its name, the script, uid, groups, sudo, whether there is a
# terminal (0) or not (1), and what must show. `espera` is "mensaje" (the
# su -c advice on stderr, nothing installed), "sudo" (installs through
# sudo), "directo" (installs as root), "interrumpe" (installs as root,
# is interrupted, and stops there) or "ocupado" (another apt holds its
# lock: the script says it waits, and does).
caso() {
    nombre=$1 script=$2 uid=$3 grupos=$4 sudo=$5 terminal=$6 espera=$7
    rm -f "$temporal/registro"
    armar "$nombre" "$uid" "$grupos" "$sudo" "$terminal" "$espera"
    # A terminal that opens, or none, whatever standard input is.
    terminal_sudo=/dev/null
    [ "$terminal" -eq 0 ] || terminal_sudo="$temporal/sin-terminal"
    if [ "$espera" = ocupado ]; then
        # Another apt holds its lock until the test lets it go, once the
        # script has said that it waits.
        rm -f "$temporal/candado" "$temporal/suelta" "$temporal/liberado"
        : >"$temporal/candado"
        mkfifo "$temporal/suelta"
        flock "$temporal/candado" cat "$temporal/suelta" >/dev/null &
        until CANDADOS_APT="$temporal/candado" apt_ocupado; do sleep 0.1; done
        (cd "$raiz" && CANDADOS_APT="$temporal/candado" PATH="$temporal/bin-$nombre" \
            TERMINAL_SUDO="$terminal_sudo" sh "herramientas/$script" \
            >"$temporal/salida" 2>"$temporal/error" </dev/null) &
        script_pid=$!
        until grep -q "se espera" "$temporal/salida" 2>/dev/null || ! kill -0 "$script_pid" 2>/dev/null; do
            sleep 0.1
        done
        [ -s "$temporal/registro" ] || echo liberado >"$temporal/liberado"
        echo >"$temporal/suelta"
        wait "$script_pid"
        estado=$?
        wait
    else
        (cd "$raiz" && PATH="$temporal/bin-$nombre" TERMINAL_SUDO="$terminal_sudo" sh "herramientas/$script" \
            >"$temporal/salida" 2>"$temporal/error" </dev/null)
        estado=$?
    fi
    registro=$(cat "$temporal/registro" 2>/dev/null || true)
    salida=$(cat "$temporal/salida")
    error=$(cat "$temporal/error")
    mal=""
    [ "$estado" -ne 0 ] || mal="$mal; terminó con 0"
    if grep -qi -e sudoers -e "password is required" "$temporal/error"; then
        mal="$mal; muestra el rechazo de sudo en inglés"
    fi
    case $espera in
    mensaje)
        [ -z "$registro" ] || mal="$mal; instaló: $registro"
        grep -q "Instalando" "$temporal/salida" && mal="$mal; dijo «Instalando» sin poder"
        grep -q "Este usuario no puede usar sudo" "$temporal/error" || mal="$mal; no dice que no puede usar sudo"
        grep -qF "su -c \"apt-get update && apt-get satisfy --no-install-recommends '" "$temporal/error" \
            || mal="$mal; sin la orden su -c"
        # Each missing package once, and no more than the script needs; an
        # alternative whole, for apt to choose.
        lista=$(sed -n 's/^Faltan paquetes de Debian: //p' "$temporal/error" | tr ',' '\n' | sed 's/^ *//')
        [ "$(printf '%s\n' "$lista" | sort | uniq -d)" = "" ] || mal="$mal; repite paquetes: $lista"
        printf '%s\n' "$lista" | grep -qx 'fonts-liberation-sans-narrow' \
            && mal="$mal; eligió la letra por su cuenta, sin dejársela a apt: $lista"
        if [ "$script" = ejecutar.sh ]; then
            printf '%s\n' "$lista" | grep -qx qemu-system-x86 && mal="$mal; pide lo de las pruebas para abrir el programa"
        fi
        ;;
    interrumpe)
        printf '%s\n' "$registro" | grep -q "^cmake" && mal="$mal; siguió después de la interrupción"
        grep -q "Se interrumpió la instalación" "$temporal/error" || mal="$mal; no dice que se interrumpió"
        ;;
    sudo)
        printf '%s\n' "$registro" | grep -q "^sudo apt-get update" || mal="$mal; no actualizó con sudo"
        printf '%s\n' "$registro" | grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get satisfy -y -q --no-install-recommends " \
            || mal="$mal; no instaló con sudo"
        ;;
    directo)
        printf '%s\n' "$registro" | grep -q "^sudo" && mal="$mal; usó sudo como root"
        printf '%s\n' "$registro" | grep -q "^apt-get satisfy -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 " \
            || mal="$mal; no instaló, o no espera a otro apt"
        ;;
    ocupado)
        # Another apt had its lock when the script began: it said so, and
        # waited for it before apt-get update.
        grep -q "se espera a que termine" "$temporal/salida" || mal="$mal; no dijo que espera"
        [ -s "$temporal/liberado" ] || mal="$mal; no esperó a que se soltara el bloqueo"
        head -n 1 "$temporal/registro" | grep -q "^apt-get update" || mal="$mal; no actualizó después"
        ;;
    esac
    if [ -n "$mal" ]; then
        echo "FALLA: $nombre$mal"
        echo "  salida: $salida"
        echo "  error: $error"
        falla=1
    else
        echo "bien: $nombre"
    fi
}

for script in dependencias.sh ejecutar.sh probar.sh paquete.sh capturas.sh arranque.sh; do
    caso "sudo-rechaza-$script" "$script" 1000 "usuario" rechaza 0 mensaje
done
caso sin-sudo dependencias.sh 1000 "usuario" ninguno 0 mensaje
caso sin-sudo-ejecutar ejecutar.sh 1000 "usuario" ninguno 0 mensaje
caso sudo-del-grupo probar.sh 1000 "usuario sudo" contrasena 0 sudo
# sudo would ask for the password where nobody can type it.
caso sudo-del-grupo-sin-terminal probar.sh 1000 "usuario sudo" contrasena 1 mensaje
# Not a group that Debian's sudoers lets in.
caso grupo-wheel probar.sh 1000 "usuario wheel" rechaza 0 mensaje
caso sudo-sin-contrasena probar.sh 1000 "usuario" libre 1 sudo
caso root probar.sh 0 "root" ninguno 1 directo
caso root-con-sudo ejecutar.sh 0 "root" libre 1 directo
caso interrumpida ejecutar.sh 0 "root" ninguno 1 interrumpe
caso otro-apt-instalando dependencias.sh 0 "root" ninguno 1 ocupado
# What a script does not take is refused with its usage, before it
# installs or builds anything.
for llamada in "dependencias.sh --help" "probar.sh x" "ejecutar.sh -h" "capturas.sh 1" "arranque.sh dos" \
    "arranque.sh 0" "esperas.sh 3 4"; do
    # shellcheck disable=SC2086 # the script, then its arguments
    set -- $llamada
    script=$1
    shift
    estado=0
    error=$(sh "$raiz/herramientas/$script" "$@" 2>&1 >/dev/null) || estado=$?
    if [ "$estado" -ne 2 ] || ! echo "$error" | grep -q "^Uso: sh herramientas/$script"; then
        echo "FALLA: $llamada: estado $estado, $error"
        falla=1
    else
        echo "bien: $llamada"
    fi
done
exit "$falla"
