// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "ventanaprueba.h"

#include "ventana/arranque/traduccionqt.h"
#include "ventana/listaeditable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>

#include <utility>

using namespace Qt::StringLiterals;

// Builds a fresh window on two pseudo-terminals for each test, operates it with mouse and keys,
// and reports which state it is in. Qt Test runs initTestCase() once, then init() and cleanup()
// around every test function. The window depends on both lines, so it is created after them and
// destroyed before them. Tests usually go through Configurar() to open a port, then Preparar() and
// a click on the send button.
void VentanaPrueba::initTestCase()
{
    CargarTextosDeQt(*QCoreApplication::instance());
}

void VentanaPrueba::init()
{
    // Made before the window, so that a box shown during its creation is caught too.
    m_mensajes = std::make_unique<CapturaMensajes>();
    m_linea1 = std::make_unique<TerminalPrueba>();
    m_linea2 = std::make_unique<TerminalPrueba>();
    CrearVentana();
}

void VentanaPrueba::CrearVentana()
{
    // Without this, the old window would live until the assignment below, and two windows would
    // share the same lines for a while.
    m_ventana.reset();
    DispositivoSerie dos = m_linea2->Dispositivo();
    // This driver is in RechazoDeParada()'s table: with 5 data bits, port 2 accepts 1.5 stop bits
    // and refuses 2.
    dos.controlador = u"pl2303"_s;
    dos.fabricante = u"Prolific Technology Inc."_s;
    dos.producto = u"USB-Serial Controller"_s;
    dos.numeroSerie = u"A1B2"_s;
    dos.idVendedor = u"067b"_s;
    dos.idProducto = u"2303"_s;
    // The devices are captured by value, and their order gives the port numbers: `uno` is port 1,
    // `dos` port 2.
    const auto sistema = [uno = m_linea1->Dispositivo(), dos] { return QList<DispositivoSerie>{uno, dos}; };
    m_ventana = std::make_unique<Form1>(sistema, m_linea1->CarpetasBloqueo());
    m_ventana->show();
    m_ventana->activateWindow();
    // Keys go to the active window. A failed QVERIFY leaves just this function; its caller runs
    // on.
    QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
}

void VentanaPrueba::cleanup()
{
    // The window goes first, while the lines its port may have open still exist.
    m_ventana.reset();
    m_linea1.reset();
    m_linea2.reset();
    m_mensajes.reset();
    // A window or box left open by a test fails that test here instead of disturbing the next.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void VentanaPrueba::ElegirConRaton(QComboBox *lista, int posicion)
{
    lista->showPopup();
    QAbstractItemView *vista = lista->view();
    QVERIFY(QTest::qWaitForWindowExposed(vista->window()));
    const QModelIndex item = vista->model()->index(posicion, 0);
    // An item scrolled out of sight has its rectangle outside the viewport, where the click would
    // miss it.
    vista->scrollTo(item);
    const QRect celda = vista->visualRect(item);
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // view.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, celda.center());
    QTRY_VERIFY(!vista->isVisible());
}

void VentanaPrueba::Configurar(int puerto, int velocidad)
{
    // The fields not named keep their defaults: 8 data bits, no parity, 1 stop bit.
    ElegirLinea(m_ventana.get(), {.puerto = puerto, .velocidad = velocidad},
                [this](QComboBox *lista, int posicion) { ElegirConRaton(lista, posicion); });
    Clic("BtnAceptarConfiguracion");
}

void VentanaPrueba::Preparar(const QString &texto)
{
    QLineEdit *entrada = Control<QLineEdit>("TxtIngresoComando");
    entrada->clear();
    QTest::keyClicks(entrada, texto);
    Clic("BtnAceptar");
}

QByteArray VentanaPrueba::AntesDeUnaMarca()
{
    const QByteArray marca = "#F#";
    // The mark's character codes in decimal, 35 for # and 70 for F, so the window must be in
    // decimal mode with port 1 open.
    Preparar(u"35 70 35"_s);
    Clic("BtnEnviar");
    const QByteArray leidos = m_linea1->LeerHasta(marca);
    // "ab#F#" gives "ab", and the mark alone gives an empty result: nothing was sent before it. If
    // the mark never came, the added text makes a comparison with the expected bytes fail, even
    // when they are none.
    return leidos.endsWith(marca) ? leidos.chopped(marca.size()) : leidos + " (sin la marca)";
}

bool VentanaPrueba::EnEstadoComando() const
{
    return Boton("BtnEnviar")->isVisible() && Control<QGroupBox>("FrmModo")->isVisible()
        && !Lista("CmbPuerto")->isVisible() && Accion("BtnMConfiguracion")->isEnabled()
        && Control<QMenu>("BtnMTest")->menuAction()->isEnabled() && m_ventana->Estado().PuertoAbierto;
}

// Not the negation of EnEstadoComando(): a window that changed halfway fails both, so a test
// should ask for the state it expects.
bool VentanaPrueba::EnEstadoConfiguracion() const
{
    return !Boton("BtnEnviar")->isVisible() && !Control<QGroupBox>("FrmModo")->isVisible()
        && Lista("CmbPuerto")->isVisible() && Boton("BtnAceptarConfiguracion")->isVisible()
        && !Accion("BtnMConfiguracion")->isEnabled() && !Control<QMenu>("BtnMTest")->menuAction()->isEnabled()
        && !m_ventana->Estado().PuertoAbierto;
}

QString VentanaPrueba::ListasComoAlEmpezar() const
{
    const QList<std::pair<const char *, int>> listas{{"CmbPuerto", 9},
                                                     {"CmbVelocidad", 11},
                                                     {"CmbBitsDatos", 5},
                                                     {"CmbParidad", 3},
                                                     {"CmbBitParada", 3}};
    // Paired with `listas` by index, so both must keep the same order.
    const QStringList textos{"Puerto", "Velocidad", "Bits de datos", "Paridad", "Bits de parada"};
    for (qsizetype i = 0; i < listas.size(); ++i) {
        auto *lista = qobject_cast<ListaEditable *>(Lista(listas[i].first));
        // The count reveals items added twice: 18 ports instead of 9, for example. The first list
        // that differs is the one reported.
        if (lista->count() != listas[i].second || lista->currentIndex() != -1
            || lista->currentText() != textos[i])
            return u"%1: %2 elementos, el %3 elegido, «%4»"_s.arg(QLatin1StringView(listas[i].first))
                .arg(lista->count())
                .arg(lista->currentIndex())
                .arg(lista->currentText());
    }
    return {};
}
