// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <utility>

// A file descriptor and its one owner, which closes it when it goes.
class Descriptor
{
public:
    Descriptor() = default;
    explicit Descriptor(int numero)
        : m_numero(numero)
    {}
    ~Descriptor() { Cerrar(); }
    Descriptor(Descriptor &&otro) noexcept
        : m_numero(std::exchange(otro.m_numero, -1))
    {}
    Descriptor &operator=(Descriptor &&otro) noexcept
    {
        if (this != &otro) {
            Cerrar();
            m_numero = std::exchange(otro.m_numero, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int Numero() const { return m_numero; }
    bool Valido() const { return m_numero >= 0; }
    void Cerrar();

private:
    int m_numero = -1;
};
