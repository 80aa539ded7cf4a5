// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QList>

// The connection test page, as the writes that put it on the line, in order.
QList<QByteArray> PaginaPrueba();
