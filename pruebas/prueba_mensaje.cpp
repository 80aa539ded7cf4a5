// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "comun/mensaje.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class PruebaMensaje : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cajaReal();
    void receptorRecibeEnOrden();
};

void PruebaMensaje::cajaReal()
{
    using namespace Qt::StringLiterals;
    // Inspected and closed from inside its own event loop, so the test never
    // waits on a box.
    QString titulo, texto;
    int botones = -1;
    QMessageBox::Icon icono = QMessageBox::Warning;
    Qt::WindowModality modalidad = Qt::NonModal;
    bool cerrada = false;
    QTimer::singleShot(0, [&] {
        auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!caja)
            return;
        titulo = caja->windowTitle();
        texto = caja->text();
        icono = caja->icon();
        botones = int(caja->buttons().size());
        modalidad = caja->windowModality();
        QTest::mouseClick(caja->button(QMessageBox::Ok), Qt::LeftButton);
        cerrada = true;
    });
    QTimer guardia;
    guardia.setSingleShot(true);
    guardia.callOnTimeout([] {
        if (QWidget *caja = QApplication::activeModalWidget())
            caja->close();
    });
    guardia.start(5000);

    MostrarMensaje(u"No se configuro el Puerto <b>"_s, u"Error Puerto"_s);

    QVERIFY(cerrada);
    QCOMPARE(titulo, u"Error Puerto"_s);
    QCOMPARE(texto, u"No se configuro el Puerto <b>"_s);
    QCOMPARE(icono, QMessageBox::NoIcon);
    QCOMPARE(botones, 1);
    QCOMPARE(modalidad, Qt::ApplicationModal);
    QVERIFY(!QApplication::activeModalWidget());
}

void PruebaMensaje::receptorRecibeEnOrden()
{
    QStringList recibidos;
    FijarReceptorMensajes([&](const QString &mensaje, const QString &titulo) {
        recibidos << titulo + QLatin1Char('|') + mensaje;
    });
    MostrarMensaje("uno", "A");
    MostrarMensaje("dos", "B");
    FijarReceptorMensajes({});
    QCOMPARE(recibidos, (QStringList{"A|uno", "B|dos"}));
}

QTEST_MAIN(PruebaMensaje)
#include "prueba_mensaje.moc"
