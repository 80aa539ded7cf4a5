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
#include "serie/errorpuerto.h"
#include "serie/parametrosserie.h"

#include <QStringList>
#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <optional>

class DialogoVaciado;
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

    // A logout, a shutdown or Ctrl-C: the message boxes close as if OK were
    // pressed, what TQX says from then on goes to standard error, and the
    // window closes as the user closes it, so that what is queued still
    // goes out. The box that shows while the port closes is left alone:
    // only «Descartar» drops anything.
    void PedirFin();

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
    void MSComm1_PuertoPerdido(const Falla &falla);
    void MSComm1_Enviando(qint64 pendientes);
    void MSComm1_Enviado(const std::optional<Falla> &falla);
    void MSComm1_Soltado();
    void SoltarTarda();

    // Closes the port, then runs `despues` once all has gone out; the
    // window takes no input meanwhile, and a box shows if that takes long.
    void CerrarPuerto(void (Form1::*despues)());
    void MostrarVaciado();
    // Once the window was asked to close: it does when the port is let go.
    void SalirAlSoltar();
    void Salir();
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
    QPointer<DialogoVaciado> m_vaciado;
    // What the window does once the port it closes has sent all; set while
    // it waits for that.
    void (Form1::*m_despues)() = nullptr;
    bool m_cerrando = false;
    // An ordinary close shows nothing for a moment before its box.
    QTimer *m_antesDelCuadro;
    // The wait for the device to be let go, before an open or the end:
    // past it, the user is told.
    QTimer *m_esperaSoltar;
    // The window was asked to close: it does once the port is let go.
    bool m_salir = false;
    // The close's own message is open: the end waits for it.
    bool m_avisando = false;
};
