// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX's window with nothing of TQX: the same controls in the same places,
// the same fonts (TQX's own choice of them, its one source), both groups
// and the menus, in plain Qt widgets and with no logic. What TQX takes to
// start beyond this is its own code's. herramientas/arranque.sh builds it
// by itself, with Qt and that one file.

#include "ventana/estilo/fuentes.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

namespace {

// Shows a main window of plain Qt widgets at fixed positions and runs the event loop, with no
// signal connected to any handler. Positions and sizes are written in twips and divided by 15,
// which is 96 pixels to the inch: 360 becomes 24. The helpers build each control as a child of the
// widget it sits on, which then owns it. main() places the configuration controls first, then the
// command controls over the same area, and hides the latter before the window is shown.
int Px(int twips)
{
    return twips / 15;
}

// Coordinates are relative to `padre`: a radio button at 120, 720 lands at 8, 48 pixels inside its
// group box. Without a width and height the control is 0 by 0, so the caller must size it, as the
// labels do with adjustSize().
template <typename T>
T *En(QWidget *padre, int x, int y, int ancho = 0, int alto = 0)
{
    auto *control = new T(padre);
    control->setGeometry(Px(x), Px(y), Px(ancho), Px(alto));
    return control;
}

QLabel *Titulo(QWidget *area, const char *texto, int x, int y)
{
    auto *titulo = En<QLabel>(area, x, y);
    titulo->setText(QString::fromUtf8(texto));
    titulo->setFont(FuenteSans(9.75, true));
    // Measures the label with its text and font, so it comes after both.
    titulo->adjustSize();
    return titulo;
}

void Lista(QWidget *area, const QString &texto, const QStringList &items, int x, int y, int ancho)
{
    auto *lista = En<QComboBox>(area, x, y, ancho, 315);
    lista->setEditable(true);
    lista->addItems(items);
    // Adding items to an empty list selects the first one; -1 undoes that.
    lista->setCurrentIndex(-1);
    // Comes last, because changing the index rewrites the edit field, to empty for -1. It needs
    // the list to be editable.
    lista->setEditText(texto);
}

QPushButton *Boton(QWidget *area, const char *texto, int x, int y, int ancho, int alto)
{
    auto *boton = En<QPushButton>(area, x, y, ancho, alto);
    boton->setText(QString::fromUtf8(texto));
    return boton;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    // Declared after the application, so the window and its children are destroyed before it.
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("TQX 1.1"));
    ventana.setFont(FuenteEstandar());
    ventana.menuBar()->addAction(QStringLiteral("&Configuración"))->setEnabled(false);
    QMenu *prueba = ventana.menuBar()->addMenu(QStringLiteral("&Test"));
    prueba->addAction(QStringLiteral("Probar Conexión"));
    // menuAction() is the menu's entry in the bar, so this greys out the entry itself. Both
    // disabled entries match what EnEstadoConfiguracion() checks in TQX's window while no port is
    // open.
    prueba->menuAction()->setEnabled(false);
    ventana.menuBar()->addMenu(QStringLiteral("&Ayuda"))->addAction(QStringLiteral("Acerca de TQX"));

    auto *area = new QWidget(&ventana);
    // 573 by 171 pixels.
    area->setFixedSize(Px(8595), Px(2565));
    ventana.setCentralWidget(area);
    // The window keeps to its size hint, the fixed area plus the menu bar, and the user cannot
    // resize it.
    ventana.layout()->setSizeConstraint(QLayout::SetFixedSize);

    Titulo(area, "Puerto", 360, 360);
    // The five lists hold 9, 11, 5, 3 and 3 items, the counts that ListasComoAlEmpezar() expects
    // of TQX; a change there belongs here too.
    Lista(area, QStringLiteral("Puerto"), {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 2040, 360, 1335);
    Titulo(area, "Velocidad", 360, 960);
    Lista(area, QStringLiteral("Velocidad"),
          {"1200", "2400", "4800", "7200", "9600", "14400", "19200", "38400", "57600", "115200", "128000"},
          2040, 960, 1335);
    Titulo(area, "Bits de Datos", 360, 1560);
    Lista(area, QStringLiteral("Bits de datos"), {"4", "5", "6", "7", "8"}, 2040, 1560, 1335);
    Titulo(area, "Paridad", 3840, 360);
    Lista(area, QStringLiteral("Paridad"), {"Par", "Impar", "Ninguno"}, 5640, 360, 1455);
    Titulo(area, "Bits de Parada", 3840, 960);
    Lista(area, QStringLiteral("Bits de parada"), {"1", "1.5", "2"}, 5640, 960, 1455);
    Boton(area, "Aceptar", 4920, 1560, 1095, 375);

    // The command group, hidden, as TQX has it until a port opens.
    QList<QWidget *> comando;
    auto *rotulo = En<QLabel>(area, 360, 480);
    rotulo->setText(QStringLiteral("Comando:"));
    rotulo->adjustSize();
    comando << rotulo << En<QLineEdit>(area, 1200, 360, 3855, 375)
            << Boton(area, "Aceptar", 1680, 960, 855, 375) << Boton(area, "Cancelar", 3240, 960, 855, 375);
    auto *leyenda = En<QLabel>(area, 120, 1320, 1005, 435);
    leyenda->setText(QStringLiteral("Comando a enviar:"));
    // The text is wrapped to fit a width of 67 pixels.
    leyenda->setWordWrap(true);
    auto *roja = En<QLabel>(area, 1200, 1440, 5130, 300);
    roja->setFont(FuenteSans(8.25, true));
    // A copy of the label's palette: changing the one role and setting it back leaves the other
    // colours alone.
    QPalette rojo = roja->palette();
    rojo.setColor(QPalette::WindowText, QColor(255, 0, 0));
    roja->setPalette(rojo);
    comando << leyenda << roja << Boton(area, "Enviar", 2400, 1920, 975, 375);
    auto *marco = En<QGroupBox>(area, 6480, 240, 1935, 1335);
    marco->setTitle(QStringLiteral("Modo Comando"));
    auto *decimal = En<QRadioButton>(marco, 120, 240, 1215, 375);
    decimal->setText(QStringLiteral("Decimal"));
    // Radio buttons with the same parent exclude each other, so the two created next in `marco`
    // stay unchecked.
    decimal->setChecked(true);
    En<QRadioButton>(marco, 120, 720, 735, 195)->setText(QStringLiteral("Texto"));
    En<QRadioButton>(marco, 120, 1080, 1215, 195)->setText(QStringLiteral("Hexadecimal"));
    // Hiding the group box hides its radio buttons with it, so they need no place in the list.
    comando << marco;
    // A child hidden explicitly stays hidden when its window is shown, so this can run before
    // show().
    for (QWidget *control : comando)
        control->hide();

    ventana.show();
    return QApplication::exec();
}
