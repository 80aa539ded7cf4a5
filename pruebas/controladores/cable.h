// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "../terminalprueba.h"

// A guest's serial port is wired to the slave of `terminal`, the cable's
// host end. QEMU's tty backend keeps the slave's output processing on: left
// as a terminal starts, a newline from the guest would reach the master as
// CR LF. This makes it raw.
void EnCrudo(const TerminalPrueba &terminal);
