// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QComboBox>
#include <QString>
#include <QStringView>

class QFocusEvent;
class QKeyEvent;

// An editable list whose text tells only what was picked. Typed text is no
// pick: when the user leaves the list (Tab, Enter, a click elsewhere), it
// shows the item in force again, before Qt would take a text that matches
// an item for a pick. While nothing is picked its text is the list's
// initial text, real text that the user may edit; a screen reader hears
// "sin elegir" as its value, not the initial text as if it were one.
class ListaEditable : public QComboBox
{
    Q_OBJECT

public:
    explicit ListaEditable(QWidget *parent = nullptr);

    // The word a screen reader says for a list with nothing picked.
    static constexpr QStringView kSinElegir = u"sin elegir";

    // The text shown while nothing is picked; shows it.
    void FijarTextoInicial(const QString &texto);
    // Sets the text of the edit box from its start, as no pick.
    void MostrarTexto(const QString &texto);
    // The picked item's text, or the initial text when nothing is picked.
    void MostrarElegido();
    // Nothing picked, and the initial text shown, not one the user typed.
    bool SinElegir() const;
    // Its accessible name, and its edit box's. On Linux, Qt finds an
    // editable list's name through the label whose buddy it is.
    void NombrarPara(const QString &nombre);

    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QString m_textoInicial;
};
