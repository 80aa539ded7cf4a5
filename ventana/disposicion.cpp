// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "disposicion.h"

#include "ventana/estilo/fuentes.h"
#include "listaeditable.h"
#include "listapuertos.h"
#include "ventana/estilo/twips.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

enum class Clase {
    Titulo,          // a label of the configuration group: bold, sized to its caption
    Etiqueta,        // a label in the window's font, sized to its caption
    Leyenda,         // a label of fixed size whose caption wraps, centred
    EtiquetaComando, // the red label that shows the pending command
    Lista,
    ListaDePuertos,
    Boton,
    Texto,
    Marco,
    Opcion,
};

enum class Grupo { Configuracion, Comando, ModoComando };

struct Control {
    const char *nombre;
    Clase clase;
    const char *texto;                  // UTF-8
    int izquierda, arriba, ancho, alto; // twips; no size for a label sized to its caption
    Grupo grupo;
};

// In the order of creation, which the order of Tab follows.
constexpr std::array<Control, 22> Controles{{
    {"LblPuerto", Clase::Titulo, "Puerto", 360, 360, 0, 0, Grupo::Configuracion},
    {"CmbPuerto", Clase::ListaDePuertos, "", 2040, 360, 1335, 315, Grupo::Configuracion},
    {"LblVelocidad", Clase::Titulo, "Velocidad", 360, 960, 0, 0, Grupo::Configuracion},
    {"CmbVelocidad", Clase::Lista, "", 2040, 960, 1335, 315, Grupo::Configuracion},
    {"LblBitsDatos", Clase::Titulo, "Bits de Datos", 360, 1560, 0, 0, Grupo::Configuracion},
    {"CmbBitsDatos", Clase::Lista, "", 2040, 1560, 1335, 315, Grupo::Configuracion},
    {"LblParidad", Clase::Titulo, "Paridad", 3840, 360, 0, 0, Grupo::Configuracion},
    {"CmbParidad", Clase::Lista, "", 5640, 360, 1455, 315, Grupo::Configuracion},
    {"LblBitParada", Clase::Titulo, "Bits de Parada", 3840, 960, 0, 0, Grupo::Configuracion},
    {"CmbBitParada", Clase::Lista, "", 5640, 960, 1455, 315, Grupo::Configuracion},
    {"BtnAceptarConfiguracion", Clase::Boton, "Aceptar", 4920, 1560, 1095, 375, Grupo::Configuracion},
    {"LblIngresoComando", Clase::Etiqueta, "Comando:", 360, 480, 0, 0, Grupo::Comando},
    {"TxtIngresoComando", Clase::Texto, "", 1200, 360, 3855, 375, Grupo::Comando},
    {"BtnAceptar", Clase::Boton, "Aceptar", 1680, 960, 855, 375, Grupo::Comando},
    {"BtnCancelar", Clase::Boton, "Cancelar", 3240, 960, 855, 375, Grupo::Comando},
    {"LblComandoEnviar", Clase::Leyenda, "Comando a enviar:", 120, 1320, 1005, 435, Grupo::Comando},
    {"LblComando", Clase::EtiquetaComando, "", 1200, 1440, 5130, 300, Grupo::Comando},
    {"BtnEnviar", Clase::Boton, "Enviar", 2400, 1920, 975, 375, Grupo::Comando},
    {"FrmModo", Clase::Marco, "Modo Comando", 6480, 240, 1935, 1335, Grupo::Comando},
    {"OptDecimal", Clase::Opcion, "Decimal", 120, 240, 1215, 375, Grupo::ModoComando},
    {"OptTexto", Clase::Opcion, "Texto", 120, 720, 735, 195, Grupo::ModoComando},
    {"OptHex", Clase::Opcion, "Hexadecimal", 120, 1080, 1215, 195, Grupo::ModoComando},
}};

template <typename T>
T *Nuevo(QWidget *padre, const Control &control)
{
    auto *creado = new T(padre);
    creado->setGeometry(Twips(control.izquierda), Twips(control.arriba), Twips(control.ancho),
                        Twips(control.alto));
    return creado;
}

QWidget *Crear(const Control &control, QWidget *padre)
{
    const QString texto = QString::fromUtf8(control.texto);
    switch (control.clase) {
    case Clase::Titulo:
    case Clase::Etiqueta: {
        auto *etiqueta = new QLabel(texto, padre);
        if (control.clase == Clase::Titulo)
            etiqueta->setFont(FuenteSans(9.75, true));
        etiqueta->move(Twips(control.izquierda), Twips(control.arriba));
        etiqueta->adjustSize();
        return etiqueta;
    }
    case Clase::Leyenda: {
        auto *leyenda = Nuevo<QLabel>(padre, control);
        leyenda->setText(texto);
        leyenda->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        leyenda->setWordWrap(true);
        return leyenda;
    }
    case Clase::EtiquetaComando: {
        auto *etiqueta = Nuevo<QLabel>(padre, control);
        // What the user typed is shown as it is, never read as markup.
        etiqueta->setTextFormat(Qt::PlainText);
        etiqueta->setFont(FuenteSans(8.25, true));
        QPalette rojo = etiqueta->palette();
        rojo.setColor(QPalette::WindowText, QColor(255, 0, 0));
        etiqueta->setPalette(rojo);
        return etiqueta;
    }
    case Clase::Lista:
        return Nuevo<ListaEditable>(padre, control);
    case Clase::ListaDePuertos:
        return Nuevo<ListaPuertos>(padre, control);
    case Clase::Boton: {
        auto *boton = Nuevo<QPushButton>(padre, control);
        boton->setText(texto);
        // Enter and Esc press nothing.
        boton->setAutoDefault(false);
        boton->setDefault(false);
        return boton;
    }
    case Clase::Texto:
        return Nuevo<QLineEdit>(padre, control);
    case Clase::Marco: {
        auto *marco = Nuevo<QGroupBox>(padre, control);
        marco->setTitle(texto);
        marco->hide();
        return marco;
    }
    case Clase::Opcion: {
        // Option buttons keep their place; a font wider than the original
        // one may need a little more room for the caption.
        auto *opcion = Nuevo<QRadioButton>(padre, control);
        opcion->setText(texto);
        opcion->resize(opcion->size().expandedTo(opcion->sizeHint()));
        return opcion;
    }
    }
    return nullptr;
}

} // namespace

ControlesForm1 CrearControlesForm1(QWidget *area)
{
    QHash<QString, QWidget *> creados;
    for (const Control &control : Controles) {
        QWidget *padre
            = control.grupo == Grupo::ModoComando ? creados.value(QStringLiteral("FrmModo")) : area;
        QWidget *creado = Crear(control, padre);
        creado->setObjectName(QLatin1StringView(control.nombre));
        creados.insert(creado->objectName(), creado);
    }
    const auto tomar = [&creados](const char *nombre) { return creados.value(QLatin1StringView(nombre)); };
    const auto etiqueta = [&tomar](const char *nombre) { return static_cast<QLabel *>(tomar(nombre)); };
    const auto lista = [&tomar](const char *nombre) { return static_cast<ListaEditable *>(tomar(nombre)); };
    const auto boton = [&tomar](const char *nombre) { return static_cast<QPushButton *>(tomar(nombre)); };
    const auto opcion = [&tomar](const char *nombre) { return static_cast<QRadioButton *>(tomar(nombre)); };
    return {
        {etiqueta("LblPuerto"), static_cast<ListaPuertos *>(tomar("CmbPuerto")), etiqueta("LblVelocidad"),
         lista("CmbVelocidad"), etiqueta("LblBitsDatos"), lista("CmbBitsDatos"), etiqueta("LblParidad"),
         lista("CmbParidad"), etiqueta("LblBitParada"), lista("CmbBitParada"),
         boton("BtnAceptarConfiguracion")},
        {etiqueta("LblIngresoComando"), static_cast<QLineEdit *>(tomar("TxtIngresoComando")),
         boton("BtnAceptar"), boton("BtnCancelar"), etiqueta("LblComandoEnviar"), etiqueta("LblComando"),
         boton("BtnEnviar"), static_cast<QGroupBox *>(tomar("FrmModo")), opcion("OptDecimal"),
         opcion("OptTexto"), opcion("OptHex")},
    };
}
