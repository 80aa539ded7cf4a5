// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "capturamensajes.h"
#include "ventana/mensaje.h"
#include "ventana/eleccionlinea.h"
#include "ventana/arranque/traduccionqt.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// cajaReal opens a real modal box and inspects it from a timer while the call blocks. The other
// two tests open none: one sets its own receiver for the messages, the other collects them in a
// CapturaMensajes and compares the list.
class PruebaMensaje : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's own texts have to be loaded before cajaReal runs, since it expects the standard OK
    // button to read "Aceptar".
    void initTestCase() { CargarTextosDeQt(*QCoreApplication::instance()); }
    void cajaReal();
    void receptorRecibeEnOrden();
    void eleccionMuestraLoQueDiceElNucleo();
};

void PruebaMensaje::cajaReal()
{
    using namespace Qt::StringLiterals;
    // Inspected and closed from inside its own event loop, so the test never
    // waits on a box.
    QString titulo, texto;
    // The starting values differ from the expected ones (-1 against 1 button, Warning against
    // NoIcon, NonModal against ApplicationModal), so a property that was not read fails its check.
    int botones = -1;
    QString boton;
    QString nombreAccesible;
    QStringList textosAccesibles;
    QMessageBox::Icon icono = QMessageBox::Warning;
    Qt::WindowModality modalidad = Qt::NonModal;
    bool cerrada = false;
    // The timer is due at once but fires only when an event loop runs, and the first to run is the
    // one inside MostrarMensaje.
    QTimer::singleShot(0, [&] {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Returning here leaves cerrada false, which the first check after the call reports.
        if (!caja)
            return;
        titulo = caja->windowTitle();
        texto = caja->text();
        icono = caja->icon();
        botones = int(caja->buttons().size());
        boton = caja->button(QMessageBox::Ok)->text();
        // What a screen reader reads: the title, and the prompt as text.
        QAccessibleInterface *interfaz = QAccessible::queryAccessibleInterface(caja);
        nombreAccesible = interfaz->text(QAccessible::Name);
        for (int i = 0; i < interfaz->childCount(); ++i) {
            if (interfaz->child(i)->role() == QAccessible::StaticText)
                textosAccesibles << interfaz->child(i)->text(QAccessible::Name);
        }
        modalidad = caja->windowModality();
        QTest::mouseClick(caja->button(QMessageBox::Ok), Qt::LeftButton);
        cerrada = true;
    });
    // If the first timer did not close the box, this one does after 5 seconds, and the test fails
    // instead of hanging.
    QTimer guardia;
    guardia.setSingleShot(true);
    guardia.callOnTimeout([] {
        if (QWidget *caja = QApplication::activeModalWidget())
            caja->close();
    });
    guardia.start(5000);

    // The "<b>" must come out as typed, both in text() and in what a screen reader is given, and
    // not be taken as markup.
    MostrarMensaje(u"No se configuro el Puerto <b>"_s, u"Error Puerto"_s);

    QVERIFY(cerrada);
    QCOMPARE(titulo, u"Error Puerto"_s);
    QCOMPARE(texto, u"No se configuro el Puerto <b>"_s);
    QCOMPARE(icono, QMessageBox::NoIcon);
    QCOMPARE(botones, 1);
    // Qt's own text, in Spanish as on a Spanish desktop.
    QCOMPARE(boton, u"Aceptar"_s);
    QCOMPARE(nombreAccesible, u"Error Puerto"_s);
    QVERIFY2(textosAccesibles.contains(u"No se configuro el Puerto <b>"_s),
             qPrintable(textosAccesibles.join(u"|")));
    QCOMPARE(modalidad, Qt::ApplicationModal);
    QVERIFY(!QApplication::activeModalWidget());
}

void PruebaMensaje::receptorRecibeEnOrden()
{
    QStringList recibidos;
    // The receiver holds a reference to the local list, so it must be taken away again before this
    // function returns.
    FijarReceptorMensajes([&](const QString &mensaje, const QString &titulo) {
        recibidos << titulo + QLatin1Char('|') + mensaje;
    });
    MostrarMensaje("uno", "A");
    MostrarMensaje("dos", "B");
    FijarReceptorMensajes({});
    QCOMPARE(recibidos, (QStringList{"A|uno", "B|dos"}));
}

void PruebaMensaje::eleccionMuestraLoQueDiceElNucleo()
{
    // The window's two checks show the core's message, and only then.
    CapturaMensajes captura;
    ParametrosSerie parametros;
    QVERIFY(!ValidarParametros(parametros));
    ElegirItem(parametros, ListaSerie::Puerto, 0);
    // Position -1 means nothing is selected and gives the second message; position 0 above is
    // stored as 1 and gives none.
    ElegirItem(parametros, ListaSerie::Paridad, -1);
    QCOMPARE(parametros.Puerto, qint16(1));
    QCOMPARE(captura.mensajes,
             (QList<Mensaje>{{"No se configuro el Puerto", "Error Puerto"},
                             {"Error Carga de Paridad", "Error Fatal"}}));
    // With these four chosen no field is zero, so validation passes and the count of messages
    // stays at 2.
    for (ListaSerie lista :
         {ListaSerie::Velocidad, ListaSerie::BitsDatos, ListaSerie::Paridad, ListaSerie::BitParada})
        ElegirItem(parametros, lista, 0);
    QVERIFY(ValidarParametros(parametros));
    QCOMPARE(captura.mensajes.size(), 2);
}

QTEST_MAIN(PruebaMensaje)
#include "prueba_mensaje.moc"
