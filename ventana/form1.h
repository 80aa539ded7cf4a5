// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

// TQX's main window. A command goes from what the user types to the line:
//
//   TxtIngresoComando ─BtnAceptar─▶ CodificarComando ─▶ ComandoPendiente
//        (text, ModoComando)          (bytes or why not)   (shown in LblComando)
//                                                                │ BtnEnviar
//                                                                ▼
//                                              MSComm1.Escribir ─▶ serial line
//
// The configuration group chooses the line (ParametrosSerie) and opens
// MSComm1; the command group, in the same place, prepares and sends.

#include "serie/parametrosserie.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>

class Form2;
class ListaEditable;
class ListaPuertos;
class PuertoSerie;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
enum class ModoComando;

class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // Configuration group.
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

    // Command group.
    QLabel *LblIngresoComando;
    QLineEdit *TxtIngresoComando;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    QLabel *LblComandoEnviar;
    QLabel *LblComando;
    QPushButton *BtnEnviar;
    QGroupBox *FrmModo;
    QRadioButton *OptDecimal;
    QRadioButton *OptTexto;
    QRadioButton *OptHex;

    QAction *BtnMConfiguracion;
    QMenu *BtnMTest;
    QAction *BtnM1Probar;
    QMenu *BtnMAyuda;
    QAction *BtnM1Acerca;

    PuertoSerie *MSComm1;

    QByteArray ComandoPendiente;
    ParametrosSerie Parametros;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void CrearControles();
    void CrearMenus();
    void Conectar();
    void Form_Load();

    void BtnAceptarConfiguracion_Click();
    void BtnMConfiguracion_Click();
    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void BtnEnviar_Click();
    void BtnM1Probar_Click();
    void BtnM1Acerca_Click();
    void MSComm1_PuertoPerdido(const QString &descripcion);

    void CerrarPuerto();
    void VolverAConfiguracion();
    void MostrarComando();
    ModoComando ModoSeleccionado() const;

    QPointer<Form2> m_acerca;
};
