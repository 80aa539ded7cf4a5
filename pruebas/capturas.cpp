// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// Takes the README's pictures of TQX in each state. Port 1 is a
// pseudo-terminal: no serial device of the machine is ever opened.

#include "serie/puertoserie.h"
#include "terminalprueba.h"
#include "ventana/form1.h"
#include "ventana/form2.h"
#include "ventana/listapuertos.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

bool Guardar(QWidget *ventana, const QDir &carpeta, const QString &nombre)
{
    QTest::qWait(200);
    const QString archivo = carpeta.filePath(nombre);
    if (!ventana->grab().save(archivo)) {
        qCritical("no se pudo guardar %s", qPrintable(archivo));
        return false;
    }
    return true;
}

void Elegir(QComboBox *lista, int posicion)
{
    lista->setFocus();
    while (lista->currentIndex() < posicion)
        QTest::keyClick(lista, Qt::Key_Down);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tqx/tqx-48.png")));
    const QStringList argumentos = QApplication::arguments();
    const QDir carpeta(argumentos.size() > 1 ? argumentos.at(1) : QStringLiteral("."));

    TerminalPrueba linea;
    Form1 ventana;
    ventana.MSComm1->FijarFuenteDispositivos([dispositivo = linea.Dispositivo()] {
        return QList<DispositivoSerie>{dispositivo};
    });
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return 1;
    bool bien = Guardar(&ventana, carpeta, QStringLiteral("configuracion.png"));

    Elegir(ventana.CmbPuerto, 0);
    Elegir(ventana.CmbVelocidad, 4);
    Elegir(ventana.CmbBitsDatos, 4);
    Elegir(ventana.CmbParidad, 2);
    Elegir(ventana.CmbBitParada, 0);
    QTest::mouseClick(ventana.BtnAceptarConfiguracion, Qt::LeftButton);
    QTest::keyClicks(ventana.TxtIngresoComando, QStringLiteral("27 64"));
    QTest::mouseClick(ventana.BtnAceptar, Qt::LeftButton);
    bien = Guardar(&ventana, carpeta, QStringLiteral("comando.png")) && bien;

    ventana.BtnM1Acerca->trigger();
    Form2 *acerca = ventana.findChild<Form2 *>();
    bien = acerca && QTest::qWaitForWindowExposed(acerca)
        && Guardar(acerca, carpeta, QStringLiteral("acerca.png")) && bien;
    ventana.close();
    return bien ? 0 : 1;
}
