// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QDialog>

class QLabel;

// "Acerca": the version and the maker's contact data. A dialog, which a
// screen reader reads whole when it opens; not modal. It deletes itself when
// the user closes it, with Esc too.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

private:
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
};
