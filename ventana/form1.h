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

#include "controles.h"
#include "serie/bloqueo.h"
#include "serie/dispositivosserie.h"
#include "serie/parametrosserie.h"

#include <QStringList>
#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class EsperaSalida;
class Form2;
class PuertoSerie;
enum class ModoComando;

class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // `fuente` lists the ports that numbers 1 to 9 stand for: the system's,
    // or a test's pseudo-terminals; `carpetasBloqueo` is where lock files are.
    explicit Form1(FuenteDispositivos fuente, QStringList carpetasBloqueo = CarpetasBloqueoQt(),
                   QWidget *parent = nullptr);

    // What the window holds, to read; controls are reached by object name.
    struct Vista {
        const ParametrosSerie &Parametros;
        const QByteArray &ComandoPendiente;
        bool PuertoAbierto;
    };
    Vista Estado() const;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void CrearControles();
    void CrearMenus();
    void Conectar();
    void Form_Load();

    void BtnAceptarConfiguracion_Click();
    void AbrirPuertoElegido();
    void BtnMConfiguracion_Click();
    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void BtnEnviar_Click();
    void BtnM1Probar_Click();
    void BtnM1Acerca_Click();
    void MSComm1_PuertoPerdido(const QString &descripcion);
    void MSComm1_Soltado();
    void SoltarTarda();

    // Closes the port once what was sent has gone out, then runs `despues`;
    // the window takes no input meanwhile. A close of the window asked for
    // meanwhile comes once the device has been let go.
    void CerrarPuerto(void (Form1::*despues)());
    void TerminarCierre(void (Form1::*despues)());
    void VolverAConfiguracion();
    void MostrarComando();
    ModoComando ModoSeleccionado() const;

    GrupoConfiguracion m_configuracion{};
    GrupoComando m_comando{};
    MenusForm1 m_menus{};
    PuertoSerie *MSComm1;
    QByteArray ComandoPendiente;
    ParametrosSerie Parametros;
    QPointer<Form2> m_acerca;
    QPointer<EsperaSalida> m_espera;
    // Where the port is on its way from the command group to closed.
    enum class Cierre {
        Abierto,  // the command group uses it
        Vaciando, // what was sent is going out, with the box if that takes long
        Soltando, // closed; the device is being let go on its thread
        Cerrado,  // let go: another program, or the next open, may have it
    };
    Cierre m_cierre = Cierre::Cerrado;
    // The wait for the device to be let go, before an open or the end:
    // past it, the user is told.
    QTimer *m_esperaSoltar;
    // The window was asked to close: it does once the port is Cerrado.
    bool m_salir = false;
};
