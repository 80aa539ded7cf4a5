// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// Takes the README's pictures of TQX in each state. Port 1 is a
// pseudo-terminal: no serial device of the machine is ever opened.

#include "ventana/mensaje.h"
#include "teclado.h"
#include "terminalprueba.h"
#include "ventana/form1.h"
#include "ventana/form2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

bool Guardar(QWidget *ventana, const QDir &carpeta, const QString &nombre)
{
    // Adwaita fades a button in and out as the pointer comes and goes, by
    // the clock; the picture is taken once that has ended, as a person
    // would see it. Without this the Adwaita pictures change run to run.
    QTest::qWait(200);
    const QString archivo = carpeta.filePath(nombre);
    if (!ventana->grab().save(archivo)) {
        qCritical("no se pudo guardar %s", qPrintable(archivo));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tqx/tqx-48.png")));
    const QStringList argumentos = QApplication::arguments();
    const QDir carpeta(argumentos.size() > 1 ? argumentos.at(1) : QStringLiteral("."));
    // Added to each file's name: the scale, as "-200".
    const QString sufijo = argumentos.size() > 2 ? argumentos.at(2) : QString();

    TerminalPrueba linea;
    Form1 ventana([dispositivo = linea.Dispositivo()] { return QList<DispositivoSerie>{dispositivo}; },
                  linea.CarpetasBloqueo());
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return 1;
    bool bien = Guardar(&ventana, carpeta, QStringLiteral("configuracion") + sufijo + QStringLiteral(".png"));

    const auto control
        = [&ventana](const char *nombre) { return ventana.findChild<QWidget *>(QLatin1StringView(nombre)); };
    ElegirLinea(&ventana);
    QTest::mouseClick(control("BtnAceptarConfiguracion"), Qt::LeftButton);
    QTest::keyClicks(control("TxtIngresoComando"), QStringLiteral("27 64"));
    QTest::mouseClick(control("BtnAceptar"), Qt::LeftButton);
    bien = Guardar(&ventana, carpeta, QStringLiteral("comando") + sufijo + QStringLiteral(".png")) && bien;

    // A device that stopped reading: the box that shows while the port
    // closes. What it says after "Descartar" is no picture.
    FijarReceptorMensajes([](const QString &, const QString &) {});
    linea.DejarDeLeer();
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(control("BtnEnviar"), Qt::LeftButton);
    ventana.findChild<QAction *>(QStringLiteral("BtnMConfiguracion"))->trigger();
    QDialog *cierre = nullptr;
    const bool aparecio = QTest::qWaitFor([&] {
        cierre = ventana.findChild<QDialog *>(QStringLiteral("DlgEnvioPendiente"));
        return cierre && cierre->isVisible();
    });
    bien = aparecio && QTest::qWaitForWindowExposed(cierre)
        && Guardar(cierre, carpeta, QStringLiteral("cierre") + sufijo + QStringLiteral(".png")) && bien;
    if (cierre)
        QTest::mouseClick(cierre->findChild<QWidget *>(QStringLiteral("BtnDescartar")), Qt::LeftButton);
    bien = QTest::qWaitFor([&] { return !ventana.findChild<QDialog *>(QStringLiteral("DlgEnvioPendiente")); })
        && bien;

    ventana.findChild<QAction *>(QStringLiteral("BtnM1Acerca"))->trigger();
    Form2 *acerca = ventana.findChild<Form2 *>();
    bien = acerca && QTest::qWaitForWindowExposed(acerca)
        && Guardar(acerca, carpeta, QStringLiteral("acerca") + sufijo + QStringLiteral(".png")) && bien;
    ventana.close();
    return bien ? 0 : 1;
}
