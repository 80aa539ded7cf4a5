#!/bin/sh
# Runs a test program as the unprivileged user "nobody": root opens any
# device and ignores exclusive use, so the permission and busy-port paths
# only show as another user. Skipped (77) where that user cannot reach it.
set -eu
programa=$1
if ! id nobody >/dev/null 2>&1 || ! command -v runuser >/dev/null 2>&1 \
    || ! runuser -u nobody -- test -x "$programa"; then
    echo "nobody no puede correr $programa: se omite"
    exit 77
fi
exec runuser -u nobody -- env HOME=/tmp QT_QPA_PLATFORM=offscreen "$programa"
