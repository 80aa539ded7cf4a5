// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QWidget>

class QLabel;

// "Acerca": the version and the maker's contact data. It deletes itself when
// the user closes it.
class Form2 : public QWidget
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

private:
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
};
