// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "controles.h"

#include "etiquetaaviso.h"
#include "listaeditable.h"
#include "listapuertos.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Flattens a group's named pointers into one list of plain QWidget pointers, so that a caller can
// loop over it; the argument's type picks the group.
QList<QWidget *> Controles(const GrupoConfiguracion &grupo)
{
    return {grupo.LblPuerto,
            grupo.CmbPuerto,
            grupo.LblVelocidad,
            grupo.CmbVelocidad,
            grupo.LblBitsDatos,
            grupo.CmbBitsDatos,
            grupo.LblParidad,
            grupo.CmbParidad,
            grupo.LblBitParada,
            grupo.CmbBitParada,
            grupo.BtnAceptarConfiguracion};
}

QList<QWidget *> Controles(const GrupoComando &grupo)
{
    // OptDecimal, OptTexto and OptHex are left out: they are descendants of FrmModo, so Qt shows
    // and hides them with it.
    return {grupo.LblIngresoComando, grupo.TxtIngresoComando, grupo.BtnAceptar, grupo.BtnCancelar,
            grupo.LblComandoEnviar,  grupo.LblComando,        grupo.BtnEnviar,  grupo.FrmModo};
}
