// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QLatin1StringView>

// The maker's contact data, printed on the test page and shown in "Acerca".
inline constexpr QLatin1StringView DireccionWeb{"www.zarvel.com.ar"};
inline constexpr QLatin1StringView TelefonoSoporte{"(011) 4555-7321"};
