// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include "capturamensajes.h"
#include "teclado.h"
#include "terminalprueba.h"
#include "ventana/form1.h"

#include <QAction>
#include <QComboBox>
#include <QLatin1StringView>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <memory>

// The window as each test of it finds it: shown and active, with two lines,
// port 1 a plain one and port 2 a Prolific adapter, and every box that it
// would show caught instead. What the tests do with it, they do as a user
// does: clicks, keys, the lists opened with the mouse.
class VentanaPrueba : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

protected:
    template <typename T>
    T *Control(const char *nombre) const
    {
        T *control = m_ventana->findChild<T *>(QLatin1StringView(nombre));
        if (!control)
            qFatal("no existe el control %s", nombre);
        return control;
    }
    QComboBox *Lista(const char *nombre) const { return Control<QComboBox>(nombre); }
    QPushButton *Boton(const char *nombre) const { return Control<QPushButton>(nombre); }
    QAction *Accion(const char *nombre) const { return Control<QAction>(nombre); }

    // Picks the item at `posicion` the way a user does, in the open list
    // with the mouse (ElegirConFlechas is the keyboard's way).
    void ElegirConRaton(QComboBox *lista, int posicion);
    // The tests' line, on `puerto` at `velocidad`, picked with the mouse.
    void Configurar(int puerto = 0, int velocidad = LineaDePrueba().velocidad);
    void Preparar(const QString &texto);
    // What line 1 got before a mark that the window sends now: a case in
    // which "Enviar" must send nothing ends with it.
    QByteArray AntesDeUnaMarca();
    void Clic(const char *boton) { QTest::mouseClick(Boton(boton), Qt::LeftButton); }
    // The window made again, under the style in force now.
    void CrearVentana();
    bool EnEstadoComando() const;
    bool EnEstadoConfiguracion() const;
    // Empty when every list is as the window starts: its items once, none
    // chosen, its initial text; else what is not.
    QString ListasComoAlEmpezar() const;

    std::unique_ptr<CapturaMensajes> m_mensajes;
    std::unique_ptr<TerminalPrueba> m_linea1;
    std::unique_ptr<TerminalPrueba> m_linea2;
    std::unique_ptr<Form1> m_ventana;
};
