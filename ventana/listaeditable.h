// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QComboBox>
#include <QString>

class QFocusEvent;
class QKeyEvent;

// An editable list whose text tells only what was picked. Typed text is no
// pick: when the user leaves the list (Tab, Enter, a click elsewhere), it
// shows the item in force again, before Qt would take a text that matches
// an item for a pick.
class ListaEditable : public QComboBox
{
    Q_OBJECT

public:
    explicit ListaEditable(QWidget *parent = nullptr);

    // The text shown while nothing is picked; shows it.
    void FijarTextoInicial(const QString &texto);
    // Sets the text of the edit box from its start, as no pick.
    void MostrarTexto(const QString &texto);
    // The picked item's text, or the initial one when nothing is picked.
    void MostrarElegido();
    // Its accessible name and its edit box's. On Linux, Qt reads an editable
    // list by its text and finds its name through the label whose buddy it is.
    void NombrarPara(const QString &nombre);

protected:
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QString m_textoInicial;
};
