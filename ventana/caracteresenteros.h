// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QValidator>

// Keeps a text box to at most `maximo` characters, each of them whole. A
// letter pasted as a letter and a combining accent is composed (NFC) first,
// so that it counts once and is never cut from its accent; then what is past
// the limit is cut from the end of what was typed or pasted, a whole
// character at a time. The limit counts UTF-16 units, as Qt does: an emoji
// counts two and either fits or goes. However much is pasted, only what
// could fit is looked at.
class CaracteresEnteros : public QValidator
{
    Q_OBJECT

public:
    CaracteresEnteros(int maximo, QObject *parent);

    State validate(QString &texto, int &posicion) const override;

private:
    int m_maximo;
};
