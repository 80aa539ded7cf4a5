// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The port closing: at once again, with bytes still queued and the box that
// waits for them (by "&Configuración", the window's close or a signal), a
// device that goes away, and what was queued when the window closes.

#include "ventanaprueba.h"
#include "ventana/arranque/terminacion.h"
#include "comando/paginaprueba.h"
#include "serie/puertoserie.h"
#include "ventana/form2.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

#include <signal.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What the user does to the box that shows while the port closes, or to the
// window behind it.
using AccionEnCaja = std::function<void(QDialog *caja, QWidget *ventana)>;
Q_DECLARE_METATYPE(AccionEnCaja)

// How the port is asked to close: "&Configuración", the window's close, or a
// signal that asks the program to end, as a logout sends.
enum class PedidoDeCierre { Configuracion, Ventana, Senal };
Q_DECLARE_METATYPE(PedidoDeCierre)

class PruebaCierre : public VentanaPrueba
{
    Q_OBJECT

private Q_SLOTS:
    void reabrirEnseguida();
    void cerrarConEnvioPendiente_data();
    void cerrarConEnvioPendiente();
    void puertoDesaparece();
    void cerrarEntregaLoEncolado();
};

void PruebaCierre::reabrirEnseguida()
{
    // The same line chosen again the moment the lists are back after
    // "&Configuración", before the device has been let go: it opens once it
    // has, with no box.
    Configurar();
    Preparar(u"65 66"_s);
    Clic("BtnEnviar");
    struct AlVolver : QObject {
        std::function<void()> hacer;
        bool eventFilter(QObject *, QEvent *evento) override
        {
            if (evento->type() == QEvent::Show && hacer)
                std::exchange(hacer, nullptr)();
            return false;
        }
    } alVolver;
    bool elegido = false;
    alVolver.hacer = [this, &elegido] {
        // Once the lists are ready, in the very next turn of the loop.
        QTimer::singleShot(0, this, [this, &elegido] {
            ElegirLinea(m_ventana.get());
            Clic("BtnAceptarConfiguracion");
            elegido = true;
        });
    };
    Lista("CmbPuerto")->installEventFilter(&alVolver);
    QTest::keyClick(m_ventana.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(elegido);
    QTRY_VERIFY2(m_ventana->Estado().PuertoAbierto, qPrintable(m_mensajes->mensajes.value(0).first));
    Lista("CmbPuerto")->removeEventFilter(&alVolver);
    QVERIFY2(m_mensajes->mensajes.isEmpty(), qPrintable(m_mensajes->mensajes.value(0).first));
    QVERIFY(EnEstadoComando());
    Preparar(u"67"_s);
    Clic("BtnEnviar");
    QCOMPARE(m_linea1->Leer(3), QByteArray("ABC"));
}

void PruebaCierre::cerrarConEnvioPendiente_data()
{
    QTest::addColumn<bool>("lleno");          // the device stopped reading
    QTest::addColumn<AccionEnCaja>("accion"); // what the user does once the box shows
    QTest::addColumn<bool>("leer");           // then the device reads again
    QTest::addColumn<PedidoDeCierre>("pedido");
    QTest::addColumn<bool>("cerrada");    // the window has closed in the end
    QTest::addColumn<QString>("mensaje"); // the box after closing; empty: none
    using enum PedidoDeCierre;
    const AccionEnCaja nada;
    const AccionEnCaja descartar = [](QDialog *caja, QWidget *) {
        QTest::mouseClick(caja->findChild<QPushButton *>(u"BtnDescartar"_s), Qt::LeftButton);
    };
    const auto tecla = [](Qt::Key cual) {
        return AccionEnCaja([cual](QDialog *caja, QWidget *) {
            // On the button that has the focus, where Enter would press it.
            QPushButton *boton = caja->findChild<QPushButton *>(u"BtnDescartar"_s);
            boton->setFocus();
            QTest::keyClick(boton, cual);
        });
    };
    // As the window manager does: through the window, not the widget.
    const AccionEnCaja cerrarCaja = [](QDialog *caja, QWidget *) { caja->windowHandle()->close(); };
    const AccionEnCaja cerrarVentana = [](QDialog *, QWidget *ventana) { ventana->windowHandle()->close(); };
    QTest::newRow("nada pendiente") << false << nada << false << Configuracion << false << "";
    QTest::newRow("descartar") << true << descartar << false << Configuracion << false
                               << "Se descartaron 100 bytes";
    QTest::newRow("descartar al cerrar la ventana")
        << true << descartar << false << Ventana << true << "Se descartaron 100 bytes";
    QTest::newRow("el equipo vuelve a leer") << true << nada << true << Configuracion << false << "";
    QTest::newRow("vence el plazo") << true << nada << false << Configuracion << false
                                    << "No se enviaron 100 bytes";
    QTest::newRow("enter no descarta")
        << true << tecla(Qt::Key_Return) << true << Configuracion << false << "";
    QTest::newRow("intro del teclado numerico no descarta")
        << true << tecla(Qt::Key_Enter) << true << Configuracion << false << "";
    QTest::newRow("esc no descarta") << true << tecla(Qt::Key_Escape) << true << Configuracion << false << "";
    QTest::newRow("cerrar la caja no descarta") << true << cerrarCaja << true << Configuracion << false << "";
    QTest::newRow("enviar durante la caja no agrega nada")
        << true << AccionEnCaja([](QDialog *, QWidget *ventana) {
               QTest::mouseClick(ventana->findChild<QPushButton *>(u"BtnEnviar"_s), Qt::LeftButton);
               QTest::keyClick(ventana, Qt::Key_T, Qt::AltModifier);
               QTest::keyClick(ventana, Qt::Key_Return);
           })
        << true << Configuracion << false << "";
    // The adapter pulled while the box shows: one box says so, and what was
    // left is counted.
    QTest::newRow("el equipo se desconecta")
        << true << AccionEnCaja([this](QDialog *, QWidget *) { m_linea1->Cerrar(); }) << false
        << Configuracion << false << "Se perdió la conexión con el puerto 1";
    // The user asked to quit: once the line has emptied, the program closes.
    QTest::newRow("cerrar la ventana durante la caja")
        << true << cerrarVentana << true << Configuracion << true << "";
    QTest::newRow("cerrar la ventana y descartar")
        << true << AccionEnCaja([](QDialog *caja, QWidget *ventana) {
               ventana->windowHandle()->close();
               QTest::mouseClick(caja->findChild<QPushButton *>(u"BtnDescartar"_s), Qt::LeftButton);
           })
        << false << Configuracion << true << "Se descartaron 100 bytes";
    // A logout with bytes queued: they go out, with the box, before the end.
    QTest::newRow("una senal de terminar") << true << nada << true << Senal << true << "";
    QTest::newRow("una senal de terminar y descartar")
        << true << descartar << false << Senal << true << "Se descartaron 100 bytes";
}

void PruebaCierre::cerrarConEnvioPendiente()
{
    QFETCH(bool, lleno);
    QFETCH(AccionEnCaja, accion);
    QFETCH(bool, leer);
    QFETCH(PedidoDeCierre, pedido);
    QFETCH(bool, cerrada);
    QFETCH(QString, mensaje);
    Configurar(0, 0); // 1200 baud: 100 bytes may take up to 2.2 s
    if (lleno)
        m_linea1->DejarDeLeer();
    Preparar(u"65 66 67 68 69 70 71 72 73 74"_s);
    for (int i = 0; i < 10; ++i)
        Clic("BtnEnviar");

    // While the port closes, the window goes on painting and shows how much is
    // left; the user acts there.
    QPointer<QDialog> caja;
    QString texto;
    int pinturas = 0;
    bool hecho = false;
    bool sigueLaCaja = false;
    // The bar says how much went out: what was dropped or lost never counts.
    int mayorAvance = -1;
    // A box shows over the lists, where its focus comes back to: never over
    // controls about to hide, which a screen reader would read.
    bool enListasAlAvisar = false;
    m_mensajes->alMostrar = [this, &enListasAlAvisar] { enListasAlAvisar = EnEstadoConfiguracion(); };
    QByteArray leidos;
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, this, [&] {
        if (!caja) {
            caja = m_ventana->findChild<QDialog *>(u"DlgEnvioPendiente"_s);
            if (!caja || !caja->isVisible())
                return;
            texto = caja->findChild<QLabel *>(u"LblPendientes"_s)->text();
            auto *barra = caja->findChild<QProgressBar *>(u"BarAvance"_s);
            mayorAvance = barra->value();
            connect(barra, &QProgressBar::valueChanged, this,
                    [&mayorAvance](int avance) { mayorAvance = std::max(mayorAvance, avance); });
            pinturas = 0;
            m_ventana->centralWidget()->update();
            return;
        }
        if (!hecho && pinturas > 0) {
            hecho = true;
            if (accion)
                accion(caja, m_ventana.get());
            return;
        }
        if (hecho && leer) {
            // Nothing went out yet: what the user did left the box there.
            // Then the device reads again, and says so with XON.
            if (!sigueLaCaja) {
                sigueLaCaja = caja && caja->isVisible();
                m_linea1->VolverALeer();
                m_linea1->Enviar("\x11");
            }
            leidos += m_linea1->LeerDisponible();
        }
    });
    struct Pintadas : QObject {
        int *cuenta;
        explicit Pintadas(int *c)
            : cuenta(c)
        {}
        bool eventFilter(QObject *, QEvent *evento) override
        {
            if (evento->type() == QEvent::Paint)
                ++*cuenta;
            return false;
        }
    } pintadas(&pinturas);
    m_ventana->centralWidget()->installEventFilter(&pintadas);
    reloj.start(20);

    // As the program wires it.
    AvisoDeTerminar aviso;
    connect(&aviso, &AvisoDeTerminar::Pedido, m_ventana.get(), &Form1::PedirFin);
    switch (pedido) {
    case PedidoDeCierre::Configuracion:
        Accion("BtnMConfiguracion")->trigger();
        break;
    case PedidoDeCierre::Ventana:
        m_ventana->close();
        break;
    case PedidoDeCierre::Senal:
        QCOMPARE(::kill(::getpid(), SIGTERM), 0);
        break;
    }
    auto *puerto = m_ventana->findChild<PuertoSerie *>(u"MSComm1"_s);
    QTRY_VERIFY_WITH_TIMEOUT(puerto->EtapaActual() == PuertoSerie::Etapa::Suelto, 10000);
    QTRY_COMPARE(m_ventana->isVisible(), !cerrada);
    reloj.stop();
    m_ventana->centralWidget()->removeEventFilter(&pintadas);

    // A device that went away closed the port before the box looked again.
    QTRY_VERIFY(!m_ventana->findChild<QDialog *>(u"DlgEnvioPendiente"_s)
                || !m_ventana->findChild<QDialog *>(u"DlgEnvioPendiente"_s)->isVisible());
    if (!lleno) {
        QVERIFY(!caja);
        QVERIFY(m_mensajes->mensajes.isEmpty());
        QCOMPARE(m_linea1->Leer(100), QByteArray("ABCDEFGHIJ").repeated(10));
        return;
    }
    QVERIFY(hecho);
    QCOMPARE(texto, u"Enviando 100 bytes pendientes…"_s);
    QCOMPARE(sigueLaCaja, leer);
    if (!leer)
        QCOMPARE(mayorAvance, 0);
    if (mensaje.isEmpty()) {
        QVERIFY2(m_mensajes->mensajes.isEmpty(), qPrintable(m_mensajes->mensajes.value(0).first));
        leidos += m_linea1->Leer(100 - leidos.size());
        // Each byte once, in order.
        QCOMPARE(leidos, QByteArray("ABCDEFGHIJ").repeated(10));
    } else {
        QCOMPARE(m_mensajes->mensajes.size(), 1);
        QCOMPARE(m_mensajes->mensajes[0].second, u"Error"_s);
        QVERIFY2(m_mensajes->mensajes[0].first.startsWith(mensaje),
                 qPrintable(m_mensajes->mensajes[0].first));
        if (!cerrada)
            QVERIFY(enListasAlAvisar);
    }
    m_mensajes->alMostrar = nullptr;
    if (!cerrada)
        QVERIFY(EnEstadoConfiguracion());
}

void PruebaCierre::puertoDesaparece()
{
    Configurar();
    Preparar(u"27 64"_s);
    bool enListasAlAvisar = false;
    m_mensajes->alMostrar = [this, &enListasAlAvisar] { enListasAlAvisar = EnEstadoConfiguracion(); };
    m_linea1->Cerrar();
    QTRY_COMPARE(m_mensajes->mensajes.size(), 1);
    m_mensajes->alMostrar = nullptr;
    QVERIFY(enListasAlAvisar);
    // The loss is told once: what the port had queued for the event loop
    // has run, and said nothing more.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QCOMPARE(m_mensajes->mensajes[0].second, u"Error"_s);
    QVERIFY(m_mensajes->mensajes[0].first.startsWith(u"Se perdió la conexión con el puerto 1"_s));
    QVERIFY(EnEstadoConfiguracion());
    QCOMPARE(m_ventana->Estado().Parametros.Puerto, qint16(0));
    QCOMPARE(m_ventana->Estado().ComandoPendiente.toHex(), QByteArray("1b40"));
    QCOMPARE(Control<QLineEdit>("TxtIngresoComando")->text(), u"27 64"_s);

    Configurar(1);
    QVERIFY(EnEstadoComando());
}

void PruebaCierre::cerrarEntregaLoEncolado()
{
    Configurar(0, 0);
    Accion("BtnM1Acerca")->trigger();
    Preparar(u"65 66 67 0 68"_s);
    Clic("BtnEnviar");
    Accion("BtnM1Probar")->trigger();
    // The window closes once the port has, from the event loop.
    QVERIFY(!m_ventana->close());
    QTRY_VERIFY(!m_ventana->isVisible());
    QVERIFY(!m_ventana->Estado().PuertoAbierto);
    QVERIFY(!m_ventana->findChild<Form2 *>() || !m_ventana->findChild<Form2 *>()->isVisible());
    const QByteArray esperado = QByteArray("ABC\0D", 5) + PaginaPrueba().join();
    QCOMPARE(m_linea1->Leer(esperado.size()), esperado);
}

QTEST_MAIN(PruebaCierre)
#include "prueba_cierre.moc"
