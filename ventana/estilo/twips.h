// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

// The window's layout is given in twips; 15 make one device-independent
// pixel, so Qt's scaling keeps the proportions on HiDPI screens.
constexpr int Twips(int twips)
{
    return twips / 15;
}
