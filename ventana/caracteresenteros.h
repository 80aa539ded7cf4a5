// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QValidator>

// Keeps a text box from holding half a character. Its maximum length counts
// UTF-16 units, and an emoji typed or pasted at the limit would be cut to a
// lone surrogate; the box refuses such an edit whole instead.
class CaracteresEnteros : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &texto, int &posicion) const override;
};
