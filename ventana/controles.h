// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QList>

// The main window's controls, in the groups that the procedures of
// Funciones show, hide and fill. Form1 owns them; each is named as its member.

class EtiquetaAviso;
class ListaEditable;
class ListaPuertos;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

struct GrupoConfiguracion {
    QLabel *LblPuerto;
    ListaPuertos *CmbPuerto;
    QLabel *LblVelocidad;
    ListaEditable *CmbVelocidad;
    QLabel *LblBitsDatos;
    ListaEditable *CmbBitsDatos;
    QLabel *LblParidad;
    ListaEditable *CmbParidad;
    QLabel *LblBitParada;
    ListaEditable *CmbBitParada;
    QPushButton *BtnAceptarConfiguracion;
};

struct GrupoComando {
    QLabel *LblIngresoComando;
    QLineEdit *TxtIngresoComando;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    QLabel *LblComandoEnviar;
    EtiquetaAviso *LblComando;
    QPushButton *BtnEnviar;
    QGroupBox *FrmModo;
    QRadioButton *OptDecimal;
    QRadioButton *OptTexto;
    QRadioButton *OptHex;
};

struct MenusForm1 {
    QAction *BtnMConfiguracion;
    QMenu *BtnMTest;
    QAction *BtnM1Probar;
    QAction *BtnM1Acerca;
};

// Each group's controls that show and hide together, in the order they are
// made; the option buttons go with their frame.
QList<QWidget *> Controles(const GrupoConfiguracion &grupo);
QList<QWidget *> Controles(const GrupoComando &grupo);
