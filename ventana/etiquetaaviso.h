// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QLabel>

// A label that a screen reader says by itself when it is told to: to the
// reader it is a notification, read by its text and its description, and
// Avisar() shows it anew. A label whose text changes is said by no reader
// unless it has the focus, and this one never takes it.
class EtiquetaAviso : public QLabel
{
    Q_OBJECT

public:
    explicit EtiquetaAviso(QWidget *parent = nullptr);

    // A screen reader says it now, as it is.
    void Avisar();
};
