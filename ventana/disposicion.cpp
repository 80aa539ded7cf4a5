// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "disposicion.h"

#include "etiquetaaviso.h"
#include "listaeditable.h"
#include "listapuertos.h"
#include "panelopciones.h"
#include "ventana/estilo/fuentes.h"
#include "ventana/estilo/twips.h"

#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLatin1StringView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace {

// A control's place and size, in twips; a label sized to its caption has
// no size.
struct Lugar {
    int izquierda;
    int arriba;
    int ancho = 0;
    int alto = 0;
};

template <typename T>
T *Nuevo(QWidget *padre, const char *nombre, const Lugar &lugar)
{
    auto *creado = new T(padre);
    creado->setObjectName(QLatin1StringView(nombre));
    creado->setGeometry(Twips(lugar.izquierda), Twips(lugar.arriba), Twips(lugar.ancho), Twips(lugar.alto));
    return creado;
}

// With its caption, in UTF-8.
template <typename T>
T *ConTexto(QWidget *padre, const char *nombre, const char *texto, const Lugar &lugar)
{
    auto *control = Nuevo<T>(padre, nombre, lugar);
    control->setText(QString::fromUtf8(texto));
    return control;
}

// A label in the window's font, sized to its caption.
QLabel *Etiqueta(QWidget *padre, const char *nombre, const char *texto, const Lugar &lugar)
{
    auto *etiqueta = ConTexto<QLabel>(padre, nombre, texto, lugar);
    etiqueta->adjustSize();
    return etiqueta;
}

// A label of the configuration group: bold, sized to its caption.
QLabel *Titulo(QWidget *padre, const char *nombre, const char *texto, const Lugar &lugar)
{
    auto *titulo = ConTexto<QLabel>(padre, nombre, texto, lugar);
    titulo->setFont(FuenteSans(9.75, true));
    titulo->adjustSize();
    return titulo;
}

// A label of fixed size whose caption wraps, centred.
QLabel *Leyenda(QWidget *padre, const char *nombre, const char *texto, const Lugar &lugar)
{
    auto *leyenda = ConTexto<QLabel>(padre, nombre, texto, lugar);
    leyenda->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    leyenda->setWordWrap(true);
    return leyenda;
}

// The red label that shows the pending command.
EtiquetaAviso *EtiquetaComando(QWidget *padre, const char *nombre, const Lugar &lugar)
{
    auto *etiqueta = Nuevo<EtiquetaAviso>(padre, nombre, lugar);
    // What the user typed is shown as it is, never read as markup.
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setFont(FuenteSans(8.25, true));
    QPalette rojo = etiqueta->palette();
    rojo.setColor(QPalette::WindowText, QColor(255, 0, 0));
    etiqueta->setPalette(rojo);
    return etiqueta;
}

QPushButton *Boton(QWidget *padre, const char *nombre, const char *texto, const Lugar &lugar)
{
    auto *boton = ConTexto<QPushButton>(padre, nombre, texto, lugar);
    // Enter and Esc press nothing.
    boton->setAutoDefault(false);
    boton->setDefault(false);
    return boton;
}

QGroupBox *Marco(QWidget *padre, const char *nombre, const char *texto, const Lugar &lugar)
{
    auto *marco = Nuevo<QGroupBox>(padre, nombre, lugar);
    marco->setTitle(QString::fromUtf8(texto));
    marco->hide();
    return marco;
}

QRadioButton *Opcion(QWidget *padre, const char *nombre, const char *texto, const Lugar &lugar)
{
    // Option buttons keep their place; a font wider than the original one
    // may need a little more room for the caption.
    auto *opcion = ConTexto<QRadioButton>(padre, nombre, texto, lugar);
    opcion->resize(opcion->size().expandedTo(opcion->sizeHint()));
    return opcion;
}

} // namespace

ControlesForm1 CrearControlesForm1(QWidget *area)
{
    // In the order of creation, which the order of Tab follows.
    ControlesForm1 controles{};
    GrupoConfiguracion &cf = controles.configuracion;
    cf.LblPuerto = Titulo(area, "LblPuerto", "Puerto", {360, 360});
    cf.CmbPuerto = Nuevo<ListaPuertos>(area, "CmbPuerto", {2040, 360, 1335, 315});
    cf.LblVelocidad = Titulo(area, "LblVelocidad", "Velocidad", {360, 960});
    cf.CmbVelocidad = Nuevo<ListaEditable>(area, "CmbVelocidad", {2040, 960, 1335, 315});
    cf.LblBitsDatos = Titulo(area, "LblBitsDatos", "Bits de Datos", {360, 1560});
    cf.CmbBitsDatos = Nuevo<ListaEditable>(area, "CmbBitsDatos", {2040, 1560, 1335, 315});
    cf.LblParidad = Titulo(area, "LblParidad", "Paridad", {3840, 360});
    cf.CmbParidad = Nuevo<ListaEditable>(area, "CmbParidad", {5640, 360, 1455, 315});
    cf.LblBitParada = Titulo(area, "LblBitParada", "Bits de Parada", {3840, 960});
    cf.CmbBitParada = Nuevo<ListaEditable>(area, "CmbBitParada", {5640, 960, 1455, 315});
    cf.BtnAceptarConfiguracion = Boton(area, "BtnAceptarConfiguracion", "Aceptar", {4920, 1560, 1095, 375});

    GrupoComando &cm = controles.comando;
    cm.LblIngresoComando = Etiqueta(area, "LblIngresoComando", "Comando:", {360, 480});
    cm.TxtIngresoComando = Nuevo<QLineEdit>(area, "TxtIngresoComando", {1200, 360, 3855, 375});
    cm.BtnAceptar = Boton(area, "BtnAceptar", "Aceptar", {1680, 960, 855, 375});
    cm.BtnCancelar = Boton(area, "BtnCancelar", "Cancelar", {3240, 960, 855, 375});
    cm.LblComandoEnviar = Leyenda(area, "LblComandoEnviar", "Comando a enviar:", {120, 1320, 1005, 435});
    cm.LblComando = EtiquetaComando(area, "LblComando", {1200, 1440, 5130, 300});
    cm.BtnEnviar = Boton(area, "BtnEnviar", "Enviar", {2400, 1920, 975, 375});
    cm.FrmModo = Marco(area, "FrmModo", "Modo Comando", {6480, 240, 1935, 1335});
    // Qt names each button of a titled frame by the frame's title too, and
    // a screen reader would say it twice, with the frame's: the buttons
    // stand on a plain panel that covers the frame, with no name of its own.
    auto *opciones = new PanelOpciones(cm.FrmModo);
    opciones->setObjectName(QStringLiteral("OpcionesModo"));
    opciones->setGeometry(cm.FrmModo->rect());
    cm.OptDecimal = Opcion(opciones, "OptDecimal", "Decimal", {120, 240, 1215, 375});
    cm.OptTexto = Opcion(opciones, "OptTexto", "Texto", {120, 720, 735, 195});
    cm.OptHex = Opcion(opciones, "OptHex", "Hexadecimal", {120, 1080, 1215, 195});
    return controles;
}
