// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QList>

class QWidget;

// Where the style in force needs more room than the twips give (a larger
// indicator, a frame's margin, a list's padding), each control grows as far
// as its text needs and no further. Its place in twips is kept as the least:
// the controls after it in its group, to its right or below, move only as
// far as they must, a label stays level with the control it names, and
// frames and `area` grow to hold what they hold. Under
// a style where everything fits, nothing moves. `grupos` are the groups that
// share `area` without showing together, so never push each other.
void AjustarAlEstilo(QWidget *area, const QList<QList<QWidget *>> &grupos);
