// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "funciones.h"

#include "form1.h"
#include "listaeditable.h"
#include "listapuertos.h"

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
    const std::array<std::pair<ListaEditable *, ListaSerie>, 5> listas{{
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
        lista->MostrarTexto(texto);
    }
}

void LimpiarListas(Form1 &ventana)
{
    const std::array<ListaEditable *, 5> listas{ventana.CmbBitParada, ventana.CmbBitsDatos,
                                                ventana.CmbParidad, ventana.CmbPuerto,
                                                ventana.CmbVelocidad};
    for (ListaEditable *lista : listas)
        lista->clear();
    ventana.CmbBitsDatos->FijarTextoInicial(QStringLiteral("Bits de datos"));
    ventana.CmbParidad->FijarTextoInicial(QStringLiteral("Paridad"));
    ventana.CmbPuerto->FijarTextoInicial(QStringLiteral("Puerto"));
    ventana.CmbVelocidad->FijarTextoInicial(QStringLiteral("Velocidad"));
    ventana.CmbBitParada->FijarTextoInicial(QStringLiteral("Bits de parada"));
}

void LimpiarComando(Form1 &ventana, QByteArray &comando)
{
    comando.clear();
    ventana.LblComando->clear();
    ventana.LblComando->setToolTip(QString());
}
