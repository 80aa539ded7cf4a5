// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <variant>

// TQX turns every text for the line into bytes with one single-byte code
// page, Windows-1252, chosen here and nowhere else.
namespace PaginaCodigos {

// One byte per character, in one pass; or the first character that the
// code page has no byte for.
std::variant<QByteArray, QString> CodificarExacto(QStringView texto);

// One byte per character, for the program's own texts, which all have one.
QByteArray Codificar(QStringView texto);

QString Decodificar(const QByteArray &bytes);

} // namespace PaginaCodigos
