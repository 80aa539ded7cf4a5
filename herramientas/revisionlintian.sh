#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# lintian on the packages that a .changes names (the source package, the
# program's and its debug symbols), by TQX's rules: no error, warning or
# pedantic tag, and no override that no longer matches (lintian's info tags
# unused-override and mismatched-override), which would hide a tag once it
# came back. A stable release's lintian does not know the policy that the
# package follows, the one that sid's checks: that, and only that, it is not
# asked. With --sid, the release is sid whatever /etc/os-release says (sid's
# names the next stable release). Prints lintian's report, then one line
# «lintian: …»; exits 1 on a fault.
#
#     sh herramientas/revisionlintian.sh [--sid] ARCHIVO.changes
set -eu
sid=no
if [ "${1:-}" = --sid ]; then
    sid=si
    shift
fi
if [ $# -ne 1 ]; then
    echo "uso: sh revisionlintian.sh [--sid] ARCHIVO.changes" >&2
    exit 2
fi
# shellcheck disable=SC1091 # the machine's, not this tree's
[ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != sid ] || sid=si
callar=newer-standards-version
[ "$sid" = no ] || callar=""
estado=0
informe=$(lintian -I --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 \
    ${callar:+--suppress-tags "$callar"} "$1" 2>&1) || estado=$?
printf '%s\n' "$informe"
if [ "$estado" -ne 0 ] || printf '%s\n' "$informe" | grep -q "^No packages selected"; then
    echo "lintian: falló o no revisó nada"
    exit 1
fi
if printf '%s\n' "$informe" | grep -qE "^[A-Z]: tqx.*: (unused|mismatched)-override"; then
    echo "lintian: hay excepciones que ya no corresponden"
    exit 1
fi
echo "lintian: sin observaciones"
