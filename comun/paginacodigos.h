// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// TQX turns every text for the line into bytes with one single-byte code
// page, Windows-1252, chosen here and nowhere else.
namespace PaginaCodigos {

// The first character of `texto` that the code page has no byte for.
std::optional<QString> PrimerCaracterNoRepresentable(QStringView texto);

// One byte per character. Only for texts whose characters are all
// representable (the program's own texts, or checked ones).
QByteArray Codificar(QStringView texto);

QString Decodificar(const QByteArray &bytes);

} // namespace PaginaCodigos
