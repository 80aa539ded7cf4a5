// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "form1.h"

#include "comando/codificarcomando.h"
#include "comando/paginaprueba.h"
#include "comando/textoetiqueta.h"
#include "ventana/estilo/ajusteestilo.h"
#include "caracteresenteros.h"
#include "mensaje.h"
#include "disposicion.h"
#include "ventana/cierre/dialogovaciado.h"
#include "form2.h"
#include "ventana/estilo/fuentes.h"
#include "eleccionlinea.h"
#include "etiquetaaviso.h"
#include "funciones.h"
#include "listaeditable.h"
#include "listapuertos.h"
#include "serie/errorpuerto.h"
#include "serie/puertoserie.h"
#include "ventana/estilo/twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <array>
#include <utility>
#include <variant>

namespace {

// Runs operations on the port; a failure reaches the user as one "Error" box
// and goes no further. Returns whether all of it went through.
template <typename Operacion>
bool IntentarEnPuerto(Operacion operacion)
{
    try {
        operacion();
        return true;
    } catch (const ErrorPuerto &error) {
        MostrarFalla(error.Motivo());
        return false;
    }
}

// How long an open, or the end, waits for the device closed a moment ago;
// past it, the user is told that it is still closing. By then what was sent
// has left the UART and the adapter, or was dropped: the kernel's last close
// has little to wait for.
constexpr int kEsperaSoltarMs = 2000;
// What an ordinary close waits without showing anything.
constexpr int kAntesDelCuadroMs = 200;

} // namespace

Form1::Form1(FuenteDispositivos fuente, QStringList carpetasBloqueo, QWidget *parent)
    : QMainWindow(parent)
    , MSComm1(new PuertoSerie(std::move(fuente), std::move(carpetasBloqueo), this))
    , m_antesDelCuadro(new QTimer(this))
    , m_esperaSoltar(new QTimer(this))
{
    setObjectName(QStringLiteral("Form1"));
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    m_antesDelCuadro->setSingleShot(true);
    m_antesDelCuadro->setInterval(kAntesDelCuadroMs);
    m_esperaSoltar->setSingleShot(true);
    m_esperaSoltar->setInterval(kEsperaSoltarMs);
    // The caption is the window's own text, as «v. 101» is the About box's:
    // neither follows the release's number.
    setWindowTitle(QStringLiteral("TQX 1.1"));
    setFont(FuenteEstandar());
    CrearControles();
    CrearMenus();
    Conectar();
    Form_Load();
    // With the lists filled, the style in force may need more room.
    AjustarAlEstilo(centralWidget(), {Controles(m_configuracion), Controles(m_comando)});
}

void Form1::CrearControles()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("Area"));
    area->setFixedSize(Twips(8595), Twips(2565));
    setCentralWidget(area);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    const ControlesForm1 controles = CrearControlesForm1(area);
    m_configuracion = controles.configuracion;
    m_comando = controles.comando;
    const GrupoConfiguracion &cf = m_configuracion;
    const GrupoComando &cm = m_comando;

    // A screen reader reads each list by the label beside it.
    for (const auto &[etiqueta, lista, tipo, textoInicial] : ListasDeLinea(cf)) {
        etiqueta->setBuddy(lista);
        lista->NombrarPara(etiqueta->text());
    }
    // The lists start empty, showing the texts they get back when emptied.
    LimpiarListas(cf);

    // The 35 characters are counted once a pasted accent is composed with its
    // letter: Qt's own maximum length would cut the text as pasted, first.
    cm.TxtIngresoComando->setValidator(new CaracteresEnteros(35, cm.TxtIngresoComando));
    cm.LblIngresoComando->setBuddy(cm.TxtIngresoComando);
    cm.TxtIngresoComando->setAccessibleName(QStringLiteral("Comando"));
    DescribirBytes(cm, {});

    // Labels and the frame take no focus; hidden controls are skipped. Tab
    // stops only at the chosen option button, so the three stand together:
    // whichever format is chosen, the format comes before "Enviar".
    const std::array<QWidget *, 13> orden{cm.TxtIngresoComando,
                                          cm.BtnAceptar,
                                          cm.BtnCancelar,
                                          cm.OptDecimal,
                                          cm.OptTexto,
                                          cm.OptHex,
                                          cm.BtnEnviar,
                                          cf.CmbPuerto,
                                          cf.CmbVelocidad,
                                          cf.CmbBitsDatos,
                                          cf.CmbParidad,
                                          cf.CmbBitParada,
                                          cf.BtnAceptarConfiguracion};
    for (std::size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void Form1::CrearMenus()
{
    m_menus.BtnMConfiguracion = menuBar()->addAction(QStringLiteral("&Configuración"));
    m_menus.BtnMConfiguracion->setObjectName(QStringLiteral("BtnMConfiguracion"));
    m_menus.BtnMTest = menuBar()->addMenu(QStringLiteral("&Test"));
    m_menus.BtnMTest->setObjectName(QStringLiteral("BtnMTest"));
    m_menus.BtnM1Probar = m_menus.BtnMTest->addAction(QStringLiteral("Probar Conexión"));
    m_menus.BtnM1Probar->setObjectName(QStringLiteral("BtnM1Probar"));
    // Always usable: no procedure of the window reaches for it again.
    QMenu *BtnMAyuda = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    BtnMAyuda->setObjectName(QStringLiteral("BtnMAyuda"));
    m_menus.BtnM1Acerca = BtnMAyuda->addAction(QStringLiteral("Acerca de TQX"));
    m_menus.BtnM1Acerca->setObjectName(QStringLiteral("BtnM1Acerca"));
}

void Form1::Conectar()
{
    // Only a pick by the user reaches the settings: filling or emptying a
    // list, or typing over its text, does not.
    for (const auto &[etiqueta, lista, tipo, textoInicial] : ListasDeLinea(m_configuracion)) {
        connect(lista, &QComboBox::activated, this, [this, tipo = tipo](int posicion) {
            ElegirItem(Parametros, tipo, static_cast<qint16>(posicion));
        });
    }

    m_configuracion.CmbPuerto->FijarDescripcion([this](int cantidad) {
        const QList<DispositivoSerie> dispositivos = MSComm1->Dispositivos();
        QStringList descripciones;
        for (int numero = 1; numero <= cantidad; ++numero)
            descripciones << (numero <= dispositivos.size()
                                  ? DescribirDispositivo(dispositivos.at(numero - 1))
                                  : QStringLiteral("Este sistema no tiene un puerto serie %1").arg(numero));
        return descripciones;
    });

    connect(m_configuracion.BtnAceptarConfiguracion, &QPushButton::clicked, this,
            &Form1::BtnAceptarConfiguracion_Click);
    connect(m_menus.BtnMConfiguracion, &QAction::triggered, this, &Form1::BtnMConfiguracion_Click);
    connect(m_comando.BtnAceptar, &QPushButton::clicked, this, &Form1::BtnAceptar_Click);
    connect(m_comando.BtnCancelar, &QPushButton::clicked, this, &Form1::BtnCancelar_Click);
    connect(m_comando.BtnEnviar, &QPushButton::clicked, this, &Form1::BtnEnviar_Click);
    connect(m_menus.BtnM1Probar, &QAction::triggered, this, &Form1::BtnM1Probar_Click);
    connect(m_menus.BtnM1Acerca, &QAction::triggered, this, &Form1::BtnM1Acerca_Click);
    for (QRadioButton *opcion : {m_comando.OptDecimal, m_comando.OptTexto, m_comando.OptHex}) {
        connect(opcion, &QRadioButton::toggled, this, [this](bool elegida) {
            if (elegida)
                LimpiarComando(ComandoPendiente, m_comando);
        });
    }
    connect(MSComm1, &PuertoSerie::PuertoPerdido, this, &Form1::MSComm1_PuertoPerdido);
    connect(MSComm1, &PuertoSerie::Enviando, this, &Form1::MSComm1_Enviando);
    connect(MSComm1, &PuertoSerie::Enviado, this, &Form1::MSComm1_Enviado);
    connect(MSComm1, &PuertoSerie::Soltado, this, &Form1::MSComm1_Soltado);
    connect(m_antesDelCuadro, &QTimer::timeout, this, &Form1::MostrarVaciado);
    connect(m_esperaSoltar, &QTimer::timeout, this, &Form1::SoltarTarda);
}

Form1::Vista Form1::Estado() const
{
    return {Parametros, ComandoPendiente, MSComm1->Abierto()};
}

void Form1::Form_Load()
{
    m_comando.OptDecimal->setChecked(true);
    MostrarModoComando(m_comando, false);
    MostrarModoConfiguracion(m_configuracion, m_menus, true);
    CargarListas(m_configuracion);
    m_configuracion.CmbPuerto->setFocus();
}

ModoComando Form1::ModoSeleccionado() const
{
    if (m_comando.OptDecimal->isChecked())
        return ModoComando::Decimal;
    if (m_comando.OptTexto->isChecked())
        return ModoComando::Texto;
    return ModoComando::Hexadecimal;
}

void Form1::BtnAceptarConfiguracion_Click()
{
    if (m_esperaSoltar->isActive())
        return;
    if (!ValidarParametros(Parametros))
        return;
    // The device may still be finishing its close on its thread: the open
    // follows as soon as it has, or says why if that takes long.
    if (MSComm1->Soltando()) {
        m_esperaSoltar->start();
        return;
    }
    AbrirPuertoElegido();
}

void Form1::AbrirPuertoElegido()
{
    m_esperaSoltar->stop();
    const bool abierto = IntentarEnPuerto([this] {
        MSComm1->FijarConfiguracion(ArmarSettings(Parametros));
        MSComm1->FijarPuerto(Parametros.Puerto);
        MSComm1->Abrir();
    });
    if (abierto) {
        MostrarComando();
    } else {
        VolverAConfiguracion();
    }
}

void Form1::MostrarComando()
{
    MostrarModoConfiguracion(m_configuracion, m_menus, false);
    MostrarModoComando(m_comando, true);
    m_comando.TxtIngresoComando->setFocus();
}

void Form1::VolverAConfiguracion()
{
    LimpiarListas(m_configuracion);
    CargarListas(m_configuracion);
    MostrarModoConfiguracion(m_configuracion, m_menus, true);
    // The focus goes to the lists before the command's controls hide: else
    // it passes through each of them as they do, and a screen reader reads
    // them all.
    m_configuracion.CmbPuerto->setFocus();
    MostrarModoComando(m_comando, false);
    ReiniciarParametros(Parametros);
}

void Form1::CerrarPuerto(void (Form1::*despues)())
{
    if (!MSComm1->Abierto())
        return;
    // Nothing the user does may add to the line while it empties.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    m_despues = despues;
    m_cerrando = true;
    m_antesDelCuadro->start();
    MSComm1->Cerrar();
}

void Form1::MostrarVaciado()
{
    if (!m_cerrando || m_vaciado)
        return;
    m_vaciado = new DialogoVaciado(MSComm1->Pendientes(), this);
    connect(m_vaciado, &DialogoVaciado::Descartar, MSComm1, &PuertoSerie::Descartar);
    m_vaciado->show();
}

void Form1::MSComm1_Enviando(qint64 pendientes)
{
    if (m_vaciado)
        m_vaciado->MostrarPendientes(pendientes);
}

void Form1::MSComm1_Enviado(const std::optional<Falla> &falla)
{
    // A close that the window did not ask for (a test's) is none of its own.
    if (!std::exchange(m_cerrando, false))
        return;
    m_antesDelCuadro->stop();
    if (m_vaciado) {
        m_vaciado->hide();
        m_vaciado->deleteLater();
        m_vaciado.clear();
    }
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
    // The window is where it goes before a box shows: the focus comes back
    // from the box to a control that stays, and a screen reader reads none
    // that is about to hide.
    if (const auto despues = std::exchange(m_despues, nullptr))
        (this->*despues)();
    // The user learns what did not go out; the device is being let go
    // meanwhile.
    if (falla) {
        m_avisando = true;
        MostrarFalla(*falla);
        m_avisando = false;
    }
    if (m_salir)
        SalirAlSoltar();
}

void Form1::SalirAlSoltar()
{
    if (m_cerrando || m_avisando)
        return;
    if (!MSComm1->Soltando()) {
        Salir();
        return;
    }
    if (!m_esperaSoltar->isActive())
        m_esperaSoltar->start();
}

void Form1::Salir()
{
    m_esperaSoltar->stop();
    // Whatever box is still open says something that no longer holds.
    TerminarMensajes();
    close();
}

void Form1::MSComm1_Soltado()
{
    if (MSComm1->Soltando())
        return;
    if (m_salir) {
        SalirAlSoltar();
        return;
    }
    if (m_esperaSoltar->isActive())
        AbrirPuertoElegido();
}

void Form1::SoltarTarda()
{
    if (!m_salir) {
        // It says that the port is still closing.
        AbrirPuertoElegido();
        return;
    }
    // The box goes, and TQX with it, once the device is let go; the window
    // takes nothing more meanwhile.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    MostrarMensaje(QStringLiteral("El puerto todavía no terminó de cerrarse: el sistema no suelta su "
                                  "dispositivo. TQX termina en cuanto lo suelte."),
                   QStringLiteral("Error"));
}

void Form1::PedirFin()
{
    TerminarMensajes();
    close();
}

void Form1::BtnMConfiguracion_Click()
{
    CerrarPuerto(&Form1::VolverAConfiguracion);
}

void Form1::BtnAceptar_Click()
{
    EtiquetaAviso *etiqueta = m_comando.LblComando;
    const ResultadoComando resultado
        = CodificarComando(m_comando.TxtIngresoComando->text(), ModoSeleccionado());
    if (std::holds_alternative<Vacio>(resultado)) {
        MostrarMensaje(QStringLiteral("Campo de texto vacío"), QStringLiteral("Error texto"));
    } else if (const auto *bytes = std::get_if<QByteArray>(&resultado)) {
        ComandoPendiente = *bytes;
        // The one thing to check before «Enviar», heard as soon as it shows.
        etiqueta->Mostrar(TextoEtiqueta(ComandoPendiente));
        DescribirBytes(m_comando, ComandoPendiente);
    } else {
        MostrarFalla(std::get<Falla>(resultado));
        ComandoPendiente.clear();
        // The label keeps its text, but its bytes are no longer what would go out.
        DescribirBytes(m_comando, ComandoPendiente);
    }
}

void Form1::BtnCancelar_Click()
{
    m_comando.TxtIngresoComando->clear();
    LimpiarComando(ComandoPendiente, m_comando);
}

void Form1::BtnEnviar_Click()
{
    IntentarEnPuerto([this] { MSComm1->Escribir(ComandoPendiente); });
}

void Form1::BtnM1Probar_Click()
{
    IntentarEnPuerto([this] {
        for (const QByteArray &escritura : PaginaPrueba())
            MSComm1->Escribir(escritura);
    });
}

void Form1::BtnM1Acerca_Click()
{
    if (!m_acerca)
        m_acerca = new Form2(this);
    m_acerca->show();
    m_acerca->raise();
    m_acerca->activateWindow();
}

void Form1::MSComm1_PuertoPerdido(const Falla &falla)
{
    // The port let its device go at once. Back to the lists first, as after
    // a close: the box's focus then comes back to one of them.
    VolverAConfiguracion();
    MostrarFalla(falla);
}

void Form1::closeEvent(QCloseEvent *evento)
{
    // What the user sent still goes out, and the device is let go, before
    // the window closes, from the event loop.
    if (MSComm1->EtapaActual() == PuertoSerie::Etapa::Suelto && !m_cerrando && !m_avisando) {
        m_esperaSoltar->stop();
        if (m_acerca)
            m_acerca->close();
        evento->accept();
        return;
    }
    evento->ignore();
    if (std::exchange(m_salir, true))
        return;
    if (MSComm1->Abierto())
        CerrarPuerto(nullptr);
    else
        SalirAlSoltar();
}
