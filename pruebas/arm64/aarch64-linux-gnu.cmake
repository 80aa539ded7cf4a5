# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Cía. Zarvel
# TQX for arm64, cross-built on an amd64 Debian with Debian's own cross
# compiler (crossbuild-essential-arm64) and Qt for both: the arm64 Qt
# libraries (qt6-base-dev:arm64) to link with, the host's moc, rcc and uic
# (qt6-base-dev-tools) to run.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's multiarch folders: find_package looks in lib/aarch64-linux-gnu.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(QT_HOST_PATH /usr)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
