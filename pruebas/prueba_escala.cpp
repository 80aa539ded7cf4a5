// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// No caption is cut at the scale this runs under (QT_SCALE_FACTOR): every
// label's, button's and option button's size hint fits its geometry, in both
// groups of the main window and in "Acerca". ctest runs it at 100 %, 150 %
// and 200 %.

#include "capturamensajes.h"
#include "teclado.h"
#include "terminalprueba.h"
#include "ventana/form1.h"
#include "ventana/form2.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

// Measures the captions on screen and fails with the name and size of each one that does not fit.
// For each row, init opens a fresh main window on a test terminal, a view method brings up what is
// to be measured, and Cortados walks its visible controls. A view method returns null when it
// could not get there, and the test then shows the first captured message box.
class PruebaEscala : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void nadaCortado_data();
    void nadaCortado();

private:
    // What the user brings up, and the window it is in.
    QWidget *Configuracion() { return m_ventana.get(); }
    QWidget *Comando();
    QWidget *Acerca();

    // The window is declared last, so it would also be destroyed first, before the terminal it
    // uses and the message capture; cleanup keeps the same order.
    std::unique_ptr<CapturaMensajes> m_mensajes;
    std::unique_ptr<TerminalPrueba> m_linea;
    std::unique_ptr<Form1> m_ventana;
};

namespace {

// The room the style gives a button's caption, and the caption's size.
bool CabeElTexto(QAbstractButton *boton)
{
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    opcion.text = boton->text();
    // An option button's caption shares the width with its round mark, so the style is asked for a
    // different part than for a push button.
    const QStyle::SubElement parte = qobject_cast<QRadioButton *>(boton) ? QStyle::SE_RadioButtonContents
                                                                         : QStyle::SE_PushButtonContents;
    const QRect lugar = boton->style()->subElementRect(parte, &opcion, boton);
    // With TextShowMnemonic the "&" that marks a shortcut is not counted as a drawn character.
    const QSize texto = boton->fontMetrics().size(Qt::TextShowMnemonic, boton->text());
    return texto.width() <= lugar.width() && texto.height() <= lugar.height();
}

QStringList Cortados(QWidget *ventana)
{
    QStringList cortados;
    const QList<QWidget *> controles = ventana->findChildren<QWidget *>();
    for (QWidget *control : controles) {
        // The main window has two groups, and controls that are not on show are not measured.
        if (!control->isVisible())
            continue;
        if (auto *boton = qobject_cast<QAbstractButton *>(control)) {
            if (!CabeElTexto(boton))
                cortados << u"%1 («%2» en %3×%4)"_s.arg(boton->objectName(), boton->text())
                                .arg(boton->width())
                                .arg(boton->height());
            continue;
        }
        auto *etiqueta = qobject_cast<QLabel *>(control);
        if (!etiqueta)
            continue;
        // A wrapped label's height depends on the width it was given, so its need is worked out at
        // that width; only the height can then be too small.
        const QSize pista = etiqueta->wordWrap()
            ? QSize(etiqueta->width(), etiqueta->heightForWidth(etiqueta->width()))
            : etiqueta->sizeHint();
        if (pista.width() > etiqueta->width() || pista.height() > etiqueta->height())
            cortados << u"%1 (%2×%3 en %4×%5)"_s.arg(etiqueta->objectName())
                            .arg(pista.width())
                            .arg(pista.height())
                            .arg(etiqueta->width())
                            .arg(etiqueta->height());
    }
    return cortados;
}

} // namespace

void PruebaEscala::init()
{
    m_mensajes = std::make_unique<CapturaMensajes>();
    m_linea = std::make_unique<TerminalPrueba>();
    // The window is given a list with the test terminal as its only device, which makes it
    // position 0 in CmbPuerto. The lambda keeps its own copy of the device.
    m_ventana = std::make_unique<Form1>(
        [dispositivo = m_linea->Dispositivo()] { return QList<DispositivoSerie>{dispositivo}; });
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
}

void PruebaEscala::cleanup()
{
    m_ventana.reset();
    m_linea.reset();
    m_mensajes.reset();
    // Catches a window or dialog that outlived the main window and would carry over into the next
    // row.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

using Vista = QWidget *(PruebaEscala::*)();
// Lets a data column and QFETCH carry a pointer to a view method.
Q_DECLARE_METATYPE(Vista)

QWidget *PruebaEscala::Comando()
{
    // 9600, 8 data bits, no parity, 1 stop bit, picked with the arrow keys.
    const QList<std::pair<const char *, int>> elegidos{{"CmbPuerto", 0},
                                                       {"CmbVelocidad", 4},
                                                       {"CmbBitsDatos", 4},
                                                       {"CmbParidad", 2},
                                                       {"CmbBitParada", 0}};
    for (const auto &[nombre, posicion] : elegidos)
        ElegirConFlechas(m_ventana->findChild<QComboBox *>(QLatin1StringView(nombre)), posicion);
    QTest::mouseClick(m_ventana->findChild<QPushButton *>(u"BtnAceptarConfiguracion"_s), Qt::LeftButton);
    // Without an open port there is no command group to measure, so null makes the test fail
    // instead of measuring the wrong group.
    if (!m_ventana->Estado().PuertoAbierto)
        return nullptr;
    // A command is typed and accepted so that the label that shows it has text to measure.
    QTest::keyClicks(m_ventana->findChild<QLineEdit *>(u"TxtIngresoComando"_s), u"27 64"_s);
    QTest::mouseClick(m_ventana->findChild<QPushButton *>(u"BtnAceptar"_s), Qt::LeftButton);
    return m_ventana.get();
}

QWidget *PruebaEscala::Acerca()
{
    m_ventana->findChild<QAction *>(u"BtnM1Acerca"_s)->trigger();
    Form2 *acerca = m_ventana->findChild<Form2 *>();
    // Waits for the dialog to be on screen, since its controls need their final geometry before
    // they are measured.
    return acerca && QTest::qWaitForWindowExposed(acerca) ? acerca : nullptr;
}

void PruebaEscala::nadaCortado_data()
{
    QTest::addColumn<Vista>("vista");
    QTest::newRow("configuracion") << &PruebaEscala::Configuracion;
    QTest::newRow("comando") << &PruebaEscala::Comando;
    QTest::newRow("acerca") << &PruebaEscala::Acerca;
}

void PruebaEscala::nadaCortado()
{
    QFETCH(Vista, vista);
    QWidget *ventana = (this->*vista)();
    // value(0) gives an empty pair when no message was captured, where indexing an empty list
    // would not be valid.
    QVERIFY2(ventana, qPrintable(m_mensajes->mensajes.value(0).first));
    const QStringList cortados = Cortados(ventana);
    // The scale goes into the failure text because the same rows are run at several scales.
    QVERIFY2(cortados.isEmpty(),
             qPrintable(u"a %1×: "_s.arg(qgetenv("QT_SCALE_FACTOR").constData()) + cortados.join(u", ")));
}

QTEST_MAIN(PruebaEscala)
#include "prueba_escala.moc"
