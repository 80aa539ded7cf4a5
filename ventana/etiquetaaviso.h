// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QLabel>
#include <QString>

// A label that a screen reader says by itself when it is told to: to the
// reader it is a notification, read by its text and its description, and
// Mostrar() shows it anew. A label whose text changes is said by no reader
// unless it has the focus, and this one never takes it.
class EtiquetaAviso : public QLabel
{
    Q_OBJECT

public:
    explicit EtiquetaAviso(QWidget *parent = nullptr);

    // Shows `texto`, and a screen reader says it at once. Without a text the
    // label is hidden, which looks the same: a reader then has nothing to
    // say of it when its view comes up.
    void Mostrar(const QString &texto);

    // Its view shows it, or hides it; it shows only with a text.
    void setVisible(bool visible) override;

private:
    bool m_enVista = false;
};
