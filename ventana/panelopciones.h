// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QWidget>

// The plain panel that a frame's option buttons stand on. A screen reader
// hears no name of its own for it, only the frame's, the one on the screen.
class PanelOpciones : public QWidget
{
    Q_OBJECT

public:
    explicit PanelOpciones(QWidget *parent = nullptr);
};
