// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "form1.h"

#include "comando/codificarcomando.h"
#include "comando/textoetiqueta.h"
#include "caracteresenteros.h"
#include "comun/mensaje.h"
#include "dialogovaciado.h"
#include "form2.h"
#include "fuentes.h"
#include "funciones.h"
#include "listaeditable.h"
#include "listapuertos.h"
#include "paginaprueba.h"
#include "serie/errorpuerto.h"
#include "serie/puertoserie.h"
#include "twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

template <typename Control>
Control *Crear(QWidget *padre, const char *nombre, int izquierda, int arriba, int ancho, int alto)
{
    auto *control = new Control(padre);
    control->setObjectName(QLatin1StringView(nombre));
    control->setGeometry(Twips(izquierda), Twips(arriba), Twips(ancho), Twips(alto));
    return control;
}

// A label sized to its caption.
QLabel *Etiqueta(QWidget *padre, const char *nombre, const QString &texto, int izquierda, int arriba,
                 const QFont &fuente)
{
    auto *etiqueta = new QLabel(texto, padre);
    etiqueta->setObjectName(QLatin1StringView(nombre));
    etiqueta->setFont(fuente);
    etiqueta->move(Twips(izquierda), Twips(arriba));
    etiqueta->adjustSize();
    return etiqueta;
}

QPushButton *Boton(QPushButton *boton, const QString &texto)
{
    boton->setText(texto);
    // Enter and Esc press nothing.
    boton->setAutoDefault(false);
    boton->setDefault(false);
    return boton;
}

// Option buttons keep their place; a font wider than the original one may
// need a little more room for the caption.
QRadioButton *Opcion(QRadioButton *opcion, const QString &texto)
{
    opcion->setText(texto);
    opcion->resize(opcion->size().expandedTo(opcion->sizeHint()));
    return opcion;
}

// Runs operations on the port; a failure reaches the user as one "Error" box
// and goes no further. Returns whether all of it went through.
template <typename Operacion>
bool IntentarEnPuerto(Operacion operacion)
{
    try {
        operacion();
        return true;
    } catch (const ErrorPuerto &error) {
        MostrarMensaje(error.Descripcion(), QStringLiteral("Error"));
        return false;
    }
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
    , MSComm1(new PuertoSerie(this))
{
    setObjectName(QStringLiteral("Form1"));
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    setWindowTitle(QStringLiteral("TQX 1.1"));
    setFont(FuenteEstandar());
    CrearControles();
    CrearMenus();
    Conectar();
    Form_Load();
}

void Form1::CrearControles()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("Area"));
    area->setFixedSize(Twips(8595), Twips(2565));
    setCentralWidget(area);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QFont titulos = FuenteSans(9.75, true);
    LblPuerto = Etiqueta(area, "LblPuerto", QStringLiteral("Puerto"), 360, 360, titulos);
    CmbPuerto = Crear<ListaPuertos>(area, "CmbPuerto", 2040, 360, 1335, 315);
    LblVelocidad = Etiqueta(area, "LblVelocidad", QStringLiteral("Velocidad"), 360, 960, titulos);
    CmbVelocidad = Crear<ListaEditable>(area, "CmbVelocidad", 2040, 960, 1335, 315);
    LblBitsDatos = Etiqueta(area, "LblBitsDatos", QStringLiteral("Bits de Datos"), 360, 1560, titulos);
    CmbBitsDatos = Crear<ListaEditable>(area, "CmbBitsDatos", 2040, 1560, 1335, 315);
    LblParidad = Etiqueta(area, "LblParidad", QStringLiteral("Paridad"), 3840, 360, titulos);
    CmbParidad = Crear<ListaEditable>(area, "CmbParidad", 5640, 360, 1455, 315);
    LblBitParada = Etiqueta(area, "LblBitParada", QStringLiteral("Bits de Parada"), 3840, 960, titulos);
    CmbBitParada = Crear<ListaEditable>(area, "CmbBitParada", 5640, 960, 1455, 315);
    BtnAceptarConfiguracion = Boton(
        Crear<QPushButton>(area, "BtnAceptarConfiguracion", 4920, 1560, 1095, 375),
        QStringLiteral("Aceptar"));
    // The lists start empty, showing the texts they get back when emptied.
    LimpiarListas(*this);

    LblIngresoComando = Etiqueta(area, "LblIngresoComando", QStringLiteral("Comando:"), 360, 480, font());
    TxtIngresoComando = Crear<QLineEdit>(area, "TxtIngresoComando", 1200, 360, 3855, 375);
    TxtIngresoComando->setMaxLength(35);
    TxtIngresoComando->setValidator(new CaracteresEnteros(TxtIngresoComando));
    BtnAceptar = Boton(Crear<QPushButton>(area, "BtnAceptar", 1680, 960, 855, 375),
                       QStringLiteral("Aceptar"));
    BtnCancelar = Boton(Crear<QPushButton>(area, "BtnCancelar", 3240, 960, 855, 375),
                        QStringLiteral("Cancelar"));
    LblComandoEnviar = Crear<QLabel>(area, "LblComandoEnviar", 120, 1320, 1005, 435);
    LblComandoEnviar->setText(QStringLiteral("Comando a enviar:"));
    LblComandoEnviar->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LblComandoEnviar->setWordWrap(true);
    LblComando = Crear<QLabel>(area, "LblComando", 1200, 1440, 5130, 300);
    // What the user typed is shown as it is, never read as markup.
    LblComando->setTextFormat(Qt::PlainText);
    LblComando->setFont(FuenteSans(8.25, true));
    QPalette rojo = LblComando->palette();
    rojo.setColor(QPalette::WindowText, QColor(255, 0, 0));
    LblComando->setPalette(rojo);
    BtnEnviar = Boton(Crear<QPushButton>(area, "BtnEnviar", 2400, 1920, 975, 375),
                      QStringLiteral("Enviar"));
    FrmModo = Crear<QGroupBox>(area, "FrmModo", 6480, 240, 1935, 1335);
    FrmModo->setTitle(QStringLiteral("Modo Comando"));
    FrmModo->hide();
    OptDecimal = Opcion(Crear<QRadioButton>(FrmModo, "OptDecimal", 120, 240, 1215, 375),
                        QStringLiteral("Decimal"));
    OptTexto = Opcion(Crear<QRadioButton>(FrmModo, "OptTexto", 120, 720, 735, 195),
                      QStringLiteral("Texto"));
    OptHex = Opcion(Crear<QRadioButton>(FrmModo, "OptHex", 120, 1080, 1215, 195),
                    QStringLiteral("Hexadecimal"));

    // Labels and the frame take no focus; hidden controls are skipped.
    const std::array<QWidget *, 13> orden{
        TxtIngresoComando, BtnAceptar,   BtnCancelar,  OptDecimal, OptHex,       BtnEnviar,
        OptTexto,          CmbPuerto,    CmbVelocidad, CmbBitsDatos, CmbParidad, CmbBitParada,
        BtnAceptarConfiguracion};
    for (std::size_t i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);
}

void Form1::CrearMenus()
{
    BtnMConfiguracion = menuBar()->addAction(QStringLiteral("&Configuración"));
    BtnMConfiguracion->setObjectName(QStringLiteral("BtnMConfiguracion"));
    BtnMTest = menuBar()->addMenu(QStringLiteral("&Test"));
    BtnMTest->setObjectName(QStringLiteral("BtnMTest"));
    BtnM1Probar = BtnMTest->addAction(QStringLiteral("Probar Conexión"));
    BtnM1Probar->setObjectName(QStringLiteral("BtnM1Probar"));
    BtnMAyuda = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    BtnMAyuda->setObjectName(QStringLiteral("BtnMAyuda"));
    BtnM1Acerca = BtnMAyuda->addAction(QStringLiteral("Acerca de TQX"));
    BtnM1Acerca->setObjectName(QStringLiteral("BtnM1Acerca"));
}

void Form1::Conectar()
{
    // Only a pick by the user reaches the settings: filling or emptying a
    // list, or typing over its text, does not.
    const auto elegir = [this](ListaEditable *lista, ListaSerie tipo) {
        connect(lista, &QComboBox::activated, this, [this, tipo](int posicion) {
            ElegirItem(Parametros, tipo, static_cast<qint16>(posicion));
        });
    };
    elegir(CmbPuerto, ListaSerie::Puerto);
    elegir(CmbVelocidad, ListaSerie::Velocidad);
    elegir(CmbBitsDatos, ListaSerie::BitsDatos);
    elegir(CmbParidad, ListaSerie::Paridad);
    elegir(CmbBitParada, ListaSerie::BitParada);

    CmbPuerto->FijarDescripcion([this](int cantidad) {
        const QList<DispositivoSerie> dispositivos = MSComm1->Dispositivos();
        QStringList descripciones;
        for (int numero = 1; numero <= cantidad; ++numero)
            descripciones << (numero <= dispositivos.size()
                                  ? DescribirDispositivo(dispositivos.at(numero - 1))
                                  : QStringLiteral("Este sistema no tiene un puerto serie %1").arg(numero));
        return descripciones;
    });

    connect(BtnAceptarConfiguracion, &QPushButton::clicked, this, &Form1::BtnAceptarConfiguracion_Click);
    connect(BtnMConfiguracion, &QAction::triggered, this, &Form1::BtnMConfiguracion_Click);
    connect(BtnAceptar, &QPushButton::clicked, this, &Form1::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &Form1::BtnCancelar_Click);
    connect(BtnEnviar, &QPushButton::clicked, this, &Form1::BtnEnviar_Click);
    connect(BtnM1Probar, &QAction::triggered, this, &Form1::BtnM1Probar_Click);
    connect(BtnM1Acerca, &QAction::triggered, this, &Form1::BtnM1Acerca_Click);
    for (QRadioButton *opcion : {OptDecimal, OptTexto, OptHex}) {
        connect(opcion, &QRadioButton::toggled, this, [this](bool elegida) {
            if (elegida)
                LimpiarComando(*this, ComandoPendiente);
        });
    }
    connect(MSComm1, &PuertoSerie::PuertoPerdido, this, &Form1::MSComm1_PuertoPerdido);
}

void Form1::Form_Load()
{
    OptDecimal->setChecked(true);
    MostrarModoComando(*this, false);
    MostrarModoConfiguracion(*this, true);
    CargarListas(*this);
    CmbPuerto->setFocus();
}

ModoComando Form1::ModoSeleccionado() const
{
    if (OptDecimal->isChecked())
        return ModoComando::Decimal;
    if (OptTexto->isChecked())
        return ModoComando::Texto;
    return ModoComando::Hexadecimal;
}

void Form1::BtnAceptarConfiguracion_Click()
{
    if (!ValidarParametros(Parametros))
        return;
    const bool abierto = IntentarEnPuerto([this] {
        MSComm1->FijarConfiguracion(ArmarSettings(Parametros));
        MSComm1->FijarPuerto(Parametros.Puerto);
        MSComm1->Abrir();
    });
    if (abierto)
        MostrarComando();
    else
        VolverAConfiguracion();
}

void Form1::MostrarComando()
{
    MostrarModoConfiguracion(*this, false);
    MostrarModoComando(*this, true);
    TxtIngresoComando->setFocus();
}

void Form1::VolverAConfiguracion()
{
    LimpiarListas(*this);
    CargarListas(*this);
    MostrarModoConfiguracion(*this, true);
    MostrarModoComando(*this, false);
    ReiniciarParametros(Parametros);
    CmbPuerto->setFocus();
}

void Form1::CerrarPuerto()
{
    // The port is closed even when it fails; the user learns what did not go out.
    EsperarEnvioPendiente(*MSComm1, this);
    IntentarEnPuerto([this] { MSComm1->Cerrar(); });
}

void Form1::BtnMConfiguracion_Click()
{
    CerrarPuerto();
    VolverAConfiguracion();
}

void Form1::BtnAceptar_Click()
{
    const ResultadoComando resultado = CodificarComando(TxtIngresoComando->text(), ModoSeleccionado());
    switch (resultado.estado) {
    case ResultadoComando::Estado::Vacio:
        MostrarMensaje(QStringLiteral("Campo de texto vacío"), QStringLiteral("Error texto"));
        break;
    case ResultadoComando::Estado::Correcto:
        ComandoPendiente = resultado.bytes;
        LblComando->setText(TextoEtiqueta(ComandoPendiente));
        LblComando->setToolTip(QString::fromLatin1(ComandoPendiente.toHex(' ').toUpper()));
        break;
    case ResultadoComando::Estado::Fallo:
        MostrarMensaje(resultado.descripcion, QStringLiteral("Error"));
        ComandoPendiente.clear();
        // The label keeps its text, but its bytes are no longer what would go out.
        LblComando->setToolTip(QString());
        break;
    }
}

void Form1::BtnCancelar_Click()
{
    TxtIngresoComando->clear();
    LimpiarComando(*this, ComandoPendiente);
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

void Form1::MSComm1_PuertoPerdido(const QString &descripcion)
{
    MostrarMensaje(descripcion, QStringLiteral("Error"));
    VolverAConfiguracion();
}

void Form1::closeEvent(QCloseEvent *evento)
{
    // What the user sent still goes out before the port is let go.
    CerrarPuerto();
    if (m_acerca)
        m_acerca->close();
    evento->accept();
}
