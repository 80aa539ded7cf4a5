#include "funciones.h"

#include "form1.h"
#include "listapuertos.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <array>
#include <utility>

void MostrarModoComando(Form1 &ventana, bool visible)
{
    const std::array<QWidget *, 8> controles{
        ventana.LblIngresoComando, ventana.TxtIngresoComando, ventana.BtnAceptar,
        ventana.BtnCancelar,       ventana.LblComandoEnviar,  ventana.LblComando,
        ventana.BtnEnviar,         ventana.FrmModo};
    for (QWidget *control : controles)
        control->setVisible(visible);
}

void MostrarModoConfiguracion(Form1 &ventana, bool visible)
{
    const std::array<QWidget *, 11> controles{
        ventana.LblPuerto,    ventana.CmbPuerto,    ventana.LblVelocidad,
        ventana.CmbVelocidad, ventana.LblBitsDatos, ventana.CmbBitsDatos,
        ventana.LblParidad,   ventana.CmbParidad,   ventana.LblBitParada,
        ventana.CmbBitParada, ventana.BtnAceptarConfiguracion};
    for (QWidget *control : controles)
        control->setVisible(visible);
    ventana.BtnMConfiguracion->setEnabled(!visible);
    ventana.BtnMTest->menuAction()->setEnabled(!visible);
}

void CargarListas(Form1 &ventana)
{
    const std::array<std::pair<QComboBox *, ListaSerie>, 5> listas{{
        {ventana.CmbPuerto, ListaSerie::Puerto},
        {ventana.CmbVelocidad, ListaSerie::Velocidad},
        {ventana.CmbBitsDatos, ListaSerie::BitsDatos},
        {ventana.CmbParidad, ListaSerie::Paridad},
        {ventana.CmbBitParada, ListaSerie::BitParada},
    }};
    for (const auto &[lista, tipo] : listas) {
        // QComboBox selects the first item that reaches an empty list; filling
        // is no choice, so what was shown is put back.
        const int posicion = lista->currentIndex();
        const QString texto = lista->currentText();
        lista->addItems(ItemsLista(tipo));
        lista->setCurrentIndex(posicion);
        MostrarTexto(lista, texto);
    }
}

void LimpiarListas(Form1 &ventana)
{
    const std::array<QComboBox *, 5> listas{ventana.CmbBitParada, ventana.CmbBitsDatos,
                                            ventana.CmbParidad, ventana.CmbPuerto,
                                            ventana.CmbVelocidad};
    for (QComboBox *lista : listas)
        lista->clear();
    MostrarTexto(ventana.CmbBitsDatos, QStringLiteral("Bits de datos"));
    MostrarTexto(ventana.CmbParidad, QStringLiteral("Paridad"));
    MostrarTexto(ventana.CmbPuerto, QStringLiteral("Puerto"));
    MostrarTexto(ventana.CmbVelocidad, QStringLiteral("Velocidad"));
    MostrarTexto(ventana.CmbBitParada, QStringLiteral("Bits de parada"));
}

void MostrarTexto(QComboBox *lista, const QString &texto)
{
    lista->setEditText(texto);
    // From its start: a text wider than the box still shows its beginning.
    lista->lineEdit()->setCursorPosition(0);
}

void LimpiarComando(Form1 &ventana, QByteArray &comando)
{
    comando.clear();
    ventana.LblComando->clear();
    ventana.LblComando->setToolTip(QString());
}
