// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "descriptor.h"

#include <unistd.h>

void Descriptor::Cerrar()
{
    if (m_numero >= 0)
        ::close(std::exchange(m_numero, -1));
}
