// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The window once the port is open: the command typed and checked, sent,
// cancelled, its format changed, the 35-character box, a line that fails,
// and the test page.

#include "latido.h"
#include "ventanaprueba.h"
#include "comando/paginaprueba.h"
#include "serie/puertoserie.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

using namespace Qt::StringLiterals;

class PruebaComando : public VentanaPrueba
{
    Q_OBJECT

private Q_SLOTS:
    void enviarDosVeces();
    void enterYEscNoPulsanNada();
    void menuDelComandoEnCastellano();
    void cancelar();
    void cambioDeModo();
    void falloTrasExito();
    void limiteDeTreintaYCinco_data();
    void limiteDeTreintaYCinco();
    void escribirFalla();
    void campoVacio();
    void paginaDePrueba();
};

void PruebaComando::enviarDosVeces()
{
    Configurar();
    QVERIFY(EnEstadoComando());
    Preparar(u"27 64"_s);
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"^[@"_s);
    Clic("BtnEnviar");
    QCOMPARE(m_linea1->Leer(2).toHex(' '), QByteArray("1b 40"));
    Clic("BtnEnviar");
    QCOMPARE(m_linea1->Leer(2).toHex(' '), QByteArray("1b 40"));
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaComando::enterYEscNoPulsanNada()
{
    Configurar();
    QLineEdit *entrada = Control<QLineEdit>("TxtIngresoComando");
    QTest::keyClicks(entrada, u"65"_s);
    QTest::keyClick(entrada, Qt::Key_Return);
    QTest::keyClick(entrada, Qt::Key_Escape);
    QVERIFY(m_ventana->Estado().ComandoPendiente.isEmpty());
    QCOMPARE(entrada->text(), u"65"_s);
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaComando::menuDelComandoEnCastellano()
{
    Configurar();
    std::unique_ptr<QMenu> menu(Control<QLineEdit>("TxtIngresoComando")->createStandardContextMenu());
    QStringList textos;
    for (const QAction *accion : menu->actions())
        textos << accion->text().remove(u'&').section(u'\t', 0, 0);
    QVERIFY2(textos.contains(u"Pegar"_s), qPrintable(textos.join(u", ")));
    QVERIFY(!textos.contains(u"Paste"_s));
}

void PruebaComando::cancelar()
{
    Configurar();
    Preparar(u"65 66"_s);
    Clic("BtnCancelar");
    QVERIFY(Control<QLineEdit>("TxtIngresoComando")->text().isEmpty());
    QVERIFY(Control<QLabel>("LblComando")->text().isEmpty());
    QVERIFY(m_ventana->Estado().ComandoPendiente.isEmpty());
    Clic("BtnEnviar");
    QCOMPARE(AntesDeUnaMarca(), QByteArray());
}

void PruebaComando::cambioDeModo()
{
    Configurar();
    Preparar(u"65"_s);
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"A"_s);
    QTest::mouseClick(Control<QRadioButton>("OptTexto"), Qt::LeftButton);
    QVERIFY(Control<QRadioButton>("OptTexto")->isChecked());
    QVERIFY(Control<QLabel>("LblComando")->text().isEmpty());
    QVERIFY(m_ventana->Estado().ComandoPendiente.isEmpty());
    QCOMPARE(Control<QLineEdit>("TxtIngresoComando")->text(), u"65"_s);
    Clic("BtnAceptar");
    QCOMPARE(m_ventana->Estado().ComandoPendiente, QByteArray("65"));

    // Hexadecimal by keyboard.
    Control<QRadioButton>("OptTexto")->setFocus();
    QTest::keyClick(Control<QRadioButton>("OptTexto"), Qt::Key_Down);
    QVERIFY(Control<QRadioButton>("OptHex")->isChecked());
    QVERIFY(m_ventana->Estado().ComandoPendiente.isEmpty());
    Clic("BtnAceptar");
    QCOMPARE(m_ventana->Estado().ComandoPendiente.toHex(), QByteArray("65"));
}

void PruebaComando::falloTrasExito()
{
    Configurar();
    Preparar(u"65"_s);
    QCOMPARE(Control<QLabel>("LblComando")->toolTip(), u"41"_s);
    Preparar(u"65 300"_s);
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QCOMPARE(m_mensajes->mensajes[0].second, u"Error"_s);
    QVERIFY(m_mensajes->mensajes[0].first.contains(u"300"_s));
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"A"_s);
    // Nothing would go out, and the tooltip does not say otherwise.
    QVERIFY(Control<QLabel>("LblComando")->toolTip().isEmpty());
    QVERIFY(m_ventana->Estado().ComandoPendiente.isEmpty());
    Clic("BtnEnviar");
    QCOMPARE(AntesDeUnaMarca(), QByteArray());
}

void PruebaComando::limiteDeTreintaYCinco_data()
{
    QTest::addColumn<int>("antes"); // 'a's already typed
    QTest::addColumn<QString>("agregado");
    QTest::addColumn<bool>("pegado");      // pasted from the clipboard, else typed
    QTest::addColumn<QString>("esperado"); // the box's text afterwards
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString a = u"a"_s;
    QTest::newRow("35 entran") << 34 << "b" << false << a.repeated(34) + u"b"_s;
    QTest::newRow("el 36 no") << 35 << "b" << false << a.repeated(35);
    QTest::newRow("emoji que entra entero") << 33 << emoji << false << a.repeated(33) + emoji;
    QTest::newRow("emoji tecleado en el lugar 35") << 34 << emoji << false << a.repeated(34);
    QTest::newRow("emoji pegado en el lugar 35") << 34 << emoji << true << a.repeated(34);
    QTest::newRow("texto pegado cuyo emoji no entra")
        << 31 << "abc" + emoji << true << a.repeated(31) + u"abc"_s;
    // Letters that another program pasted as a letter and a combining accent
    // count once, composed, and are never cut from their accent.
    QTest::newRow("veinte acentos descompuestos")
        << 0 << u"a\u0301"_s.repeated(20) << true << u"á"_s.repeated(20);
    QTest::newRow("frase de 35 con un acento descompuesto")
        << 0 << u"Configuracio\u0301n de la impresora ABCDE"_s << true
        << u"Configuración de la impresora ABCDE"_s;
    QTest::newRow("acento descompuesto en el lugar 35")
        << 34 << u"o\u0301"_s << true << a.repeated(34) + u"ó"_s;
    QTest::newRow("acento tecleado tras su letra") << 34 << u"\u0301"_s << false << a.repeated(33) + u"á"_s;
    // No character of its own for a "d" with an acute: the two go together.
    QTest::newRow("pegado largo cortado a 35")
        << 30 << u"bcd\u0301efgh"_s << true << a.repeated(30) + u"bcd\u0301e"_s;
    QTest::newRow("letra y acento que no entran juntos")
        << 32 << u"bcd\u0301e"_s << true << a.repeated(32) + u"bc"_s;
    // Far more than the box keeps: only what can fit is looked at.
    QTest::newRow("pegado de 5 MB") << 0 << u"b"_s.repeated(5'000'000) << true << u"b"_s.repeated(35);
    QTest::newRow("letra con cien mil acentos")
        << 34 << u"b"_s + u"\u0301"_s.repeated(100'000) << true << a.repeated(34);
}

void PruebaComando::limiteDeTreintaYCinco()
{
    QFETCH(int, antes);
    QFETCH(QString, agregado);
    QFETCH(bool, pegado);
    QFETCH(QString, esperado);
    Configurar();
    QLineEdit *entrada = Control<QLineEdit>("TxtIngresoComando");
    QTest::keyClicks(entrada, QString(antes, u'a'));
    if (pegado) {
        QApplication::clipboard()->setText(agregado);
        // The window's thread is not kept busy by the size of a paste.
        const qint64 antesDePegar = LeerPlanificacion().corrio;
        QTest::keyClick(entrada, Qt::Key_V, Qt::ControlModifier);
        const qint64 ms = (LeerPlanificacion().corrio - antesDePegar) / 1000000;
        QVERIFY2(ms < 1000, qPrintable(u"%1 ms de procesador"_s.arg(ms)));
    } else {
        // One key event for the whole character, as a keyboard or an input
        // method gives it.
        QTest::sendKeyEvent(QTest::Click, entrada, Qt::Key_unknown, agregado, Qt::NoModifier);
    }
    QCOMPARE(entrada->text(), esperado);
    QCOMPARE(entrada->cursorPosition(), int(esperado.size()));
}

void PruebaComando::escribirFalla()
{
    // The line goes from under the window: "Enviar" says so in one box, and
    // the window stays as it was.
    Configurar();
    Preparar(u"27 64"_s);
    m_ventana->findChild<PuertoSerie *>(u"MSComm1"_s)->Cerrar();
    Clic("BtnEnviar");
    QCOMPARE(m_mensajes->mensajes, (QList<Mensaje>{{u"El puerto no está abierto."_s, u"Error"_s}}));
    QVERIFY(Boton("BtnEnviar")->isVisible());
    QCOMPARE(m_ventana->Estado().ComandoPendiente.toHex(), QByteArray("1b40"));
}

void PruebaComando::campoVacio()
{
    Configurar();
    Preparar(u"66"_s);
    Control<QLineEdit>("TxtIngresoComando")->clear();
    Clic("BtnAceptar");
    QCOMPARE(m_mensajes->mensajes, (QList<Mensaje>{{u"Campo de texto vacío"_s, u"Error texto"_s}}));
    QCOMPARE(m_ventana->Estado().ComandoPendiente, QByteArray("B"));
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"B"_s);
}

void PruebaComando::paginaDePrueba()
{
    Configurar();
    Preparar(u"27 64"_s);
    Accion("BtnM1Probar")->trigger();
    const QByteArray pagina = QByteArray(5, '\n') + "TEST DE COMUNICACION\r\n"
        + "C\xED"
          "a. Zarvel\r\n\n"
        + "www.zarvel.com.ar\r\n" + QByteArray(10, '\n');
    QCOMPARE(m_linea1->Leer(pagina.size()), pagina);
    QCOMPARE(m_ventana->Estado().ComandoPendiente.toHex(), QByteArray("1b40"));
    QVERIFY(EnEstadoComando());
}

QTEST_MAIN(PruebaComando)
#include "prueba_comando.moc"
