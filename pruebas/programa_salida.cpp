// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX as it runs, on a test's pseudo-terminal as port 1, with the lock
// folder the test names: the same window and the same ending as the
// program's. What a user does at it comes one line at a time on standard
// input; each step done is said on standard output:
//     abrir    the line is chosen and the port opened    -> «abierto»
//     enviar   a command is sent ten times               -> «enviado»
//     cerrar   the window is closed, as a window manager closes it
//
//     tqx-prueba-salida /dev/pts/N carpeta-de-bloqueos

#include "teclado.h"
#include "serie/dispositivosserie.h"
#include "ventana/arranque/programa.h"
#include "ventana/form1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <cstdio>

namespace {

Form1 *Ventana()
{
    for (QWidget *ventana : QApplication::topLevelWidgets()) {
        if (auto *form1 = qobject_cast<Form1 *>(ventana))
            return form1;
    }
    return nullptr;
}

void Decir(const char *hecho)
{
    std::printf("%s\n", hecho);
    std::fflush(stdout);
}

void Hacer(const QByteArray &paso)
{
    Form1 *ventana = Ventana();
    if (!ventana)
        qFatal("no hay ventana");
    const auto boton = [ventana](const char *nombre) {
        return ventana->findChild<QPushButton *>(QLatin1StringView(nombre));
    };
    if (paso == "abrir") {
        ElegirLinea(ventana);
        QTest::mouseClick(boton("BtnAceptarConfiguracion"), Qt::LeftButton);
        if (!ventana->Estado().PuertoAbierto)
            qFatal("no se abrió el puerto");
        Decir("abierto");
    } else if (paso == "enviar") {
        QTest::keyClicks(ventana->findChild<QLineEdit *>(QStringLiteral("TxtIngresoComando")),
                         QStringLiteral("65 66 67 68 69 70 71 72 73 74"));
        QTest::mouseClick(boton("BtnAceptar"), Qt::LeftButton);
        for (int i = 0; i < 10; ++i)
            QTest::mouseClick(boton("BtnEnviar"), Qt::LeftButton);
        Decir("enviado");
    } else if (paso == "cerrar") {
        ventana->windowHandle()->close();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    if (argc != 3)
        qFatal("uso: tqx-prueba-salida /dev/pts/N carpeta-de-bloqueos");
    DispositivoSerie linea;
    linea.ruta = QString::fromLocal8Bit(argv[1]);
    const QStringList carpetas{QString::fromLocal8Bit(argv[2])};

    QByteArray entrada;
    QSocketNotifier pasos(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&pasos, &QSocketNotifier::activated, [&entrada, &pasos] {
        char bloque[256];
        const ssize_t leidos = ::read(STDIN_FILENO, bloque, sizeof bloque);
        if (leidos <= 0) {
            pasos.setEnabled(false);
            return;
        }
        entrada.append(bloque, leidos);
        for (qsizetype fin; (fin = entrada.indexOf('\n')) >= 0;) {
            Hacer(entrada.left(fin));
            entrada.remove(0, fin + 1);
        }
    });
    return CorrerVentana([linea] { return QList<DispositivoSerie>{linea}; }, carpetas);
}
