// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "capturamensajes.h"
#include "comun/terminacion.h"
#include "latido.h"
#include "serie/puertoserie.h"
#include "teclado.h"
#include "terminalprueba.h"
#include "ventana/form1.h"
#include "ventana/form2.h"
#include "ventana/arranque/traduccionqt.h"
#include "comando/paginaprueba.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QDialog>
#include <QPointer>
#include <QWindow>
#include <QTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <memory>

#include <signal.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ParametrosSerie)

class PruebaForm1;
using Momento = QWidget *(PruebaForm1::*)();
Q_DECLARE_METATYPE(Momento)

// What the user does to the box that shows while the port closes, or to the
// window behind it.
using AccionEnCaja = std::function<void(QDialog *caja, QWidget *ventana)>;
Q_DECLARE_METATYPE(AccionEnCaja)

// How the port is asked to close: "&Configuración", the window's close, or a
// signal that asks the program to end, as a logout sends.
enum class PedidoDeCierre { Configuracion, Ventana, Senal };
Q_DECLARE_METATYPE(PedidoDeCierre)

class PruebaForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { CargarTextosDeQt(*QCoreApplication::instance()); }
    void init();
    void cleanup();

    void estadoInicial();
    void geometria_data();
    void geometria();
    void ordenDeFoco_data();
    void ordenDeFoco();
    void elegirItem_data();
    void elegirItem();
    void escribirSobreLaListaNoElige();
    void dejarLaListaMuestraLoElegido_data();
    void dejarLaListaMuestraLoElegido();
    void textoTecleadoYAceptar();
    void dispositivoDeCadaPuerto();
    void loQueDiceUnDispositivoEsTexto();
    void validacion_data();
    void validacion();
    void puertoQueNoAbreYReintento();
    void enviarDosVeces();
    void enterYEscNoPulsanNada();
    void menuDelComandoEnCastellano();
    void arbolDeAccesibilidad_data();
    void arbolDeAccesibilidad();
    void etiquetaRojaParaUnLector();
    void cancelar();
    void cambioDeModo();
    void falloTrasExito();
    void limiteDeTreintaYCinco_data();
    void limiteDeTreintaYCinco();
    void escribirFalla();
    void reabrirEnseguida();
    void cerrarConEnvioPendiente_data();
    void cerrarConEnvioPendiente();
    void campoVacio();
    void configuracionYVuelta();
    void paginaDePrueba();
    void puertoDesaparece();
    void acercaReusoYRecreacion();
    void cerrarEntregaLoEncolado();
    void listasVuelvenComoAlEmpezar();

private:
    template <typename T>
    T *Control(const char *nombre) const
    {
        T *control = m_ventana->findChild<T *>(QLatin1StringView(nombre));
        if (!control)
            qFatal("no existe el control %s", nombre);
        return control;
    }
    QComboBox *Lista(const char *nombre) const { return Control<QComboBox>(nombre); }
    QPushButton *Boton(const char *nombre) const { return Control<QPushButton>(nombre); }
    QAction *Accion(const char *nombre) const { return Control<QAction>(nombre); }

    // Picks the item at `posicion` the way a user does, in the open list
    // with the mouse (ElegirConFlechas is the keyboard's way).
    void ElegirConRaton(QComboBox *lista, int posicion);
    // The tests' line, on `puerto` at `velocidad`, picked with the mouse.
    void Configurar(int puerto = 0, int velocidad = LineaDePrueba().velocidad);
    void Preparar(const QString &texto);
    void Clic(const char *boton) { QTest::mouseClick(Boton(boton), Qt::LeftButton); }
    bool EnEstadoComando() const;
    // Where the user is when the window is read as a screen reader reads it.
    QWidget *AlEmpezar() { return m_ventana.get(); }
    QWidget *TrasElegir();
    QWidget *ConUnComando();
    QWidget *EnAcerca();
    // Empty when every list is as the window starts: its items once, none
    // chosen, its initial text; else what is not.
    QString ListasComoAlEmpezar() const;
    bool EnEstadoConfiguracion() const;

    std::unique_ptr<CapturaMensajes> m_mensajes;
    std::unique_ptr<TerminalPrueba> m_linea1;
    std::unique_ptr<TerminalPrueba> m_linea2;
    std::unique_ptr<Form1> m_ventana;
};

void PruebaForm1::init()
{
    m_mensajes = std::make_unique<CapturaMensajes>();
    m_linea1 = std::make_unique<TerminalPrueba>();
    m_linea2 = std::make_unique<TerminalPrueba>();
    DispositivoSerie dos = m_linea2->Dispositivo();
    dos.controlador = u"pl2303"_s;
    dos.fabricante = u"Prolific Technology Inc."_s;
    dos.producto = u"USB-Serial Controller"_s;
    dos.numeroSerie = u"A1B2"_s;
    dos.idVendedor = u"067b"_s;
    dos.idProducto = u"2303"_s;
    const auto sistema = [uno = m_linea1->Dispositivo(), dos] { return QList<DispositivoSerie>{uno, dos}; };
    m_ventana = std::make_unique<Form1>(sistema, m_linea1->CarpetasBloqueo());
    m_ventana->show();
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
}

void PruebaForm1::cleanup()
{
    m_ventana.reset();
    m_linea1.reset();
    m_linea2.reset();
    m_mensajes.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void PruebaForm1::ElegirConRaton(QComboBox *lista, int posicion)
{
    lista->showPopup();
    QAbstractItemView *vista = lista->view();
    QVERIFY(QTest::qWaitForWindowExposed(vista->window()));
    const QModelIndex item = vista->model()->index(posicion, 0);
    vista->scrollTo(item);
    const QRect celda = vista->visualRect(item);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, celda.center());
    QTRY_VERIFY(!vista->isVisible());
}

void PruebaForm1::Configurar(int puerto, int velocidad)
{
    ElegirLinea(m_ventana.get(), {.puerto = puerto, .velocidad = velocidad},
                [this](QComboBox *lista, int posicion) { ElegirConRaton(lista, posicion); });
    Clic("BtnAceptarConfiguracion");
}

void PruebaForm1::Preparar(const QString &texto)
{
    QLineEdit *entrada = Control<QLineEdit>("TxtIngresoComando");
    entrada->clear();
    QTest::keyClicks(entrada, texto);
    Clic("BtnAceptar");
}

bool PruebaForm1::EnEstadoComando() const
{
    return Boton("BtnEnviar")->isVisible() && Control<QGroupBox>("FrmModo")->isVisible()
        && !Lista("CmbPuerto")->isVisible() && Accion("BtnMConfiguracion")->isEnabled()
        && Control<QMenu>("BtnMTest")->menuAction()->isEnabled() && m_ventana->Estado().PuertoAbierto;
}

bool PruebaForm1::EnEstadoConfiguracion() const
{
    return !Boton("BtnEnviar")->isVisible() && !Control<QGroupBox>("FrmModo")->isVisible()
        && Lista("CmbPuerto")->isVisible() && Boton("BtnAceptarConfiguracion")->isVisible()
        && !Accion("BtnMConfiguracion")->isEnabled() && !Control<QMenu>("BtnMTest")->menuAction()->isEnabled()
        && !m_ventana->Estado().PuertoAbierto;
}

void PruebaForm1::estadoInicial()
{
    QVERIFY(EnEstadoConfiguracion());
    QCOMPARE(m_ventana->windowTitle(), u"TQX 1.1"_s);
    QVERIFY(Control<QMenu>("BtnMAyuda")->menuAction()->isEnabled());
    QVERIFY(Control<QRadioButton>("OptDecimal")->isChecked());
    QCOMPARE(QApplication::focusWidget(), Lista("CmbPuerto"));
    QVERIFY2(ListasComoAlEmpezar().isEmpty(), qPrintable(ListasComoAlEmpezar()));
    QCOMPARE(m_ventana->Estado().Parametros, ParametrosSerie{});
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

QString PruebaForm1::ListasComoAlEmpezar() const
{
    const QList<std::pair<const char *, int>> listas{{"CmbPuerto", 9},
                                                     {"CmbVelocidad", 11},
                                                     {"CmbBitsDatos", 5},
                                                     {"CmbParidad", 3},
                                                     {"CmbBitParada", 3}};
    const QStringList textos{"Puerto", "Velocidad", "Bits de datos", "Paridad", "Bits de parada"};
    for (qsizetype i = 0; i < listas.size(); ++i) {
        QComboBox *lista = Lista(listas[i].first);
        if (lista->count() != listas[i].second || lista->currentIndex() != -1
            || lista->currentText() != textos[i])
            return u"%1: %2 elementos, el %3 elegido, «%4»"_s.arg(QLatin1StringView(listas[i].first))
                .arg(lista->count())
                .arg(lista->currentIndex())
                .arg(lista->currentText());
    }
    return {};
}

void PruebaForm1::geometria_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("rectangulo");
    QTest::newRow("CmbPuerto") << "CmbPuerto" << QRect(136, 24, 89, 21);
    QTest::newRow("CmbBitParada") << "CmbBitParada" << QRect(376, 64, 97, 21);
    QTest::newRow("BtnAceptarConfiguracion") << "BtnAceptarConfiguracion" << QRect(328, 104, 73, 25);
    QTest::newRow("TxtIngresoComando") << "TxtIngresoComando" << QRect(80, 24, 257, 25);
    QTest::newRow("LblComando") << "LblComando" << QRect(80, 96, 342, 20);
    QTest::newRow("BtnEnviar") << "BtnEnviar" << QRect(160, 128, 65, 25);
    QTest::newRow("FrmModo") << "FrmModo" << QRect(432, 16, 129, 89);
    QTest::newRow("area") << "Area" << QRect(0, 0, 573, 171);
}

void PruebaForm1::geometria()
{
    QFETCH(QString, control);
    QFETCH(QRect, rectangulo);
    QWidget *widget = m_ventana->findChild<QWidget *>(control);
    QVERIFY(widget);
    const QPoint enArea = widget->parentWidget() == m_ventana->centralWidget()
        ? widget->pos()
        : widget->mapTo(m_ventana->centralWidget(), QPoint(0, 0));
    QCOMPARE(QRect(control == u"Area" ? QPoint(0, 0) : enArea, widget->size()), rectangulo);
}

void PruebaForm1::ordenDeFoco_data()
{
    QTest::addColumn<QString>("formato"); // the option button chosen
    QTest::newRow("decimal") << "OptDecimal";
    QTest::newRow("texto") << "OptTexto";
    QTest::newRow("hexadecimal") << "OptHex";
}

void PruebaForm1::ordenDeFoco()
{
    QFETCH(QString, formato);
    const QStringList esperado{"TxtIngresoComando",
                               "BtnAceptar",
                               "BtnCancelar",
                               "OptDecimal",
                               "OptTexto",
                               "OptHex",
                               "BtnEnviar",
                               "CmbPuerto",
                               "CmbVelocidad",
                               "CmbBitsDatos",
                               "CmbParidad",
                               "CmbBitParada",
                               "BtnAceptarConfiguracion"};
    QStringList cadena;
    QWidget *widget = Control<QWidget>("TxtIngresoComando");
    do {
        if (esperado.contains(widget->objectName()) && !cadena.contains(widget->objectName()))
            cadena << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Control<QWidget>("TxtIngresoComando"));
    QCOMPARE(cadena, esperado);

    // With the keyboard, whichever format is chosen: the box, "Aceptar",
    // "Cancelar", the format, "Enviar", and round again; Shift+Tab backwards.
    Configurar();
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>("TxtIngresoComando"));
    QTest::mouseClick(Control<QRadioButton>(qPrintable(formato)), Qt::LeftButton);
    Control<QWidget>("TxtIngresoComando")->setFocus();
    const QStringList vuelta{"BtnAceptar", "BtnCancelar", formato, "BtnEnviar", "TxtIngresoComando"};
    const auto recorrer = [](Qt::KeyboardModifiers modificador) {
        QStringList recorrido;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modificador);
            recorrido << QApplication::focusWidget()->objectName();
        }
        return recorrido;
    };
    QCOMPARE(recorrer(Qt::NoModifier), vuelta);
    QStringList atras(vuelta.crbegin() + 1, vuelta.crend());
    atras << "TxtIngresoComando";
    QCOMPARE(recorrer(Qt::ShiftModifier), atras);
}

void PruebaForm1::elegirItem_data()
{
    QTest::addColumn<bool>("conTeclado");
    QTest::newRow("raton") << false;
    QTest::newRow("teclado") << true;
}

void PruebaForm1::elegirItem()
{
    QFETCH(bool, conTeclado);
    const auto elegir = [&](const char *lista, int posicion) {
        if (conTeclado)
            ElegirConFlechas(Lista(lista), posicion);
        else
            ElegirConRaton(Lista(lista), posicion);
    };
    elegir("CmbPuerto", 1);
    elegir("CmbVelocidad", 10);
    elegir("CmbBitsDatos", 0);
    elegir("CmbParidad", 1);
    elegir("CmbBitParada", 2);
    QCOMPARE(m_ventana->Estado().Parametros, (ParametrosSerie{2, 11, 1, 2, 3}));
    QCOMPARE(Lista("CmbVelocidad")->currentText(), u"128000"_s);
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaForm1::escribirSobreLaListaNoElige()
{
    ElegirConRaton(Lista("CmbVelocidad"), 4);
    QLineEdit *texto = Lista("CmbVelocidad")->lineEdit();
    texto->selectAll();
    QTest::keyClicks(texto, "3");
    QCOMPARE(m_ventana->Estado().Parametros.Velocidad, qint16(5));
    QCOMPARE(Lista("CmbVelocidad")->count(), 11);
}

void PruebaForm1::dejarLaListaMuestraLoElegido_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("elegido"); // picked before typing; -1 none
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("salida"); // how the user leaves: Tab, Enter, clic, flecha
    QTest::addColumn<int>("enVigor");    // the position in force afterwards, 0-based
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("parada 1 y Tab") << "CmbBitParada" << -1 << "1"
                                    << "Tab" << -1 << "Bits de parada";
    QTest::newRow("parada 1 y Enter") << "CmbBitParada" << -1 << "1"
                                      << "Enter" << -1 << "Bits de parada";
    QTest::newRow("parada 2 y clic en otra lista") << "CmbBitParada" << 0 << "2"
                                                   << "clic" << 0 << "1";
    QTest::newRow("velocidad 1 se completaria a 1200") << "CmbVelocidad" << 4 << "1"
                                                       << "Tab" << 4 << "9600";
    QTest::newRow("velocidad 1200 entera") << "CmbVelocidad" << 4 << "1200"
                                           << "Enter" << 4 << "9600";
    QTest::newRow("paridad en minusculas") << "CmbParidad" << -1 << "ninguno"
                                           << "Enter" << -1 << "Paridad";
    QTest::newRow("paridad en mayusculas") << "CmbParidad" << 1 << "PAR"
                                           << "Tab" << 1 << "Impar";
    QTest::newRow("texto que no es item") << "CmbBitsDatos" << 4 << "nueve"
                                          << "clic" << 4 << "8";
    QTest::newRow("puerto 2 y Tab") << "CmbPuerto" << 0 << "2"
                                    << "Tab" << 0 << "1";
    QTest::newRow("flecha tras teclear si elige") << "CmbVelocidad" << 4 << "1"
                                                  << "flecha" << 5 << "14400";
}

void PruebaForm1::dejarLaListaMuestraLoElegido()
{
    QFETCH(QString, lista);
    QFETCH(int, elegido);
    QFETCH(QString, tecleado);
    QFETCH(QString, salida);
    QFETCH(int, enVigor);
    QFETCH(QString, mostrado);
    QComboBox *combo = Lista(lista.toLatin1().constData());
    if (elegido >= 0)
        ElegirConRaton(combo, elegido);
    const ParametrosSerie antes = m_ventana->Estado().Parametros;

    combo->setFocus();
    QCOMPARE(QApplication::focusWidget(), combo);
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo, tecleado);
    QCOMPARE(combo->currentText(), tecleado);
    if (salida == u"Tab")
        QTest::keyClick(combo, Qt::Key_Tab);
    else if (salida == u"Enter")
        QTest::keyClick(combo, Qt::Key_Return);
    else if (salida == u"flecha")
        QTest::keyClick(combo, Qt::Key_Down);
    else
        QTest::mouseClick(Lista(lista == u"CmbPuerto" ? "CmbVelocidad" : "CmbPuerto")->lineEdit(),
                          Qt::LeftButton);
    if (salida != u"flecha" && salida != u"Enter")
        QVERIFY(QApplication::focusWidget() != combo);

    QCOMPARE(combo->currentIndex(), enVigor);
    QCOMPARE(combo->currentText(), mostrado);
    const QList<std::pair<QString, qint16 ParametrosSerie::*>>
        campos{{u"CmbPuerto"_s, &ParametrosSerie::Puerto},
               {u"CmbVelocidad"_s, &ParametrosSerie::Velocidad},
               {u"CmbBitsDatos"_s, &ParametrosSerie::BitsDatos},
               {u"CmbParidad"_s, &ParametrosSerie::Paridad},
               {u"CmbBitParada"_s, &ParametrosSerie::BitParada}};
    for (const auto &[nombre, campo] : campos) {
        const qint16 esperado = nombre == lista ? qint16(enVigor + 1) : antes.*campo;
        QCOMPARE(m_ventana->Estado().Parametros.*campo, esperado);
    }
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaForm1::textoTecleadoYAceptar()
{
    // Four lists picked, "1" typed into the fifth, then "Aceptar": no pick,
    // so no port opens.
    ElegirConRaton(Lista("CmbPuerto"), 0);
    ElegirConRaton(Lista("CmbVelocidad"), 4);
    ElegirConRaton(Lista("CmbBitsDatos"), 4);
    ElegirConRaton(Lista("CmbParidad"), 2);
    QComboBox *parada = Lista("CmbBitParada");
    parada->setFocus();
    QTest::keyClick(parada, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(parada, u"1"_s);
    Clic("BtnAceptarConfiguracion");
    QCOMPARE(m_mensajes->mensajes,
             (QList<Mensaje>{{u"No se configuro el BitParada"_s, u"Error BitParada"_s}}));
    QVERIFY(EnEstadoConfiguracion());
    QCOMPARE(parada->currentText(), u"Bits de parada"_s);
}

void PruebaForm1::dispositivoDeCadaPuerto()
{
    // Looked up when the list opens, not before.
    QComboBox *lista = Lista("CmbPuerto");
    QVERIFY(lista->itemData(0, Qt::AccessibleDescriptionRole).isNull());
    lista->showPopup();
    QCOMPARE(lista->itemData(0, Qt::AccessibleDescriptionRole).toString(), m_linea1->Esclavo());
    QCOMPARE(
        lista->itemData(1, Qt::AccessibleDescriptionRole).toString(),
        m_linea2->Esclavo()
            + u" (\u2068Prolific Technology Inc. USB-Serial Controller\u2069, n.º de serie \u2068A1B2\u2069, "
              "USB 067b:2303)"_s);
    QCOMPARE(lista->itemData(2, Qt::AccessibleDescriptionRole).toString(),
             u"Este sistema no tiene un puerto serie 3"_s);
    QCOMPARE(lista->itemText(0), u"1"_s);
    lista->hidePopup();
    QCOMPARE(m_ventana->Estado().Parametros.Puerto, qint16(0));
}

void PruebaForm1::loQueDiceUnDispositivoEsTexto()
{
    // A device may call itself anything: markup in its name is shown as it
    // is, not followed.
    DispositivoSerie marcado = m_linea1->Dispositivo();
    marcado.fabricante = u"<b>Negrita</b>"_s;
    marcado.producto
        = u"<img src=\"/usr/share/icons/hicolor/128x128/apps/ar.com.zarvel.tqx.png\"> Menor &lt;b&gt; que"_s;
    const auto sistema = [marcado] { return QList<DispositivoSerie>{marcado}; };
    Form1 ventana(sistema, m_linea1->CarpetasBloqueo());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    auto *lista = ventana.findChild<QComboBox *>(u"CmbPuerto"_s);
    lista->showPopup();
    QAbstractItemView *vista = lista->view();
    QTRY_VERIFY(vista->isVisible());
    const QPoint lugar = vista->visualRect(lista->model()->index(0, 0)).center();
    QHelpEvent pedido(QEvent::ToolTip, lugar, vista->viewport()->mapToGlobal(lugar));
    QApplication::sendEvent(vista->viewport(), &pedido);
    QLabel *globo = nullptr;
    QTRY_VERIFY((globo = [] {
        for (QWidget *ventanaSuelta : QApplication::topLevelWidgets()) {
            if (ventanaSuelta->objectName() == u"qtooltip_label"_s && ventanaSuelta->isVisible())
                return qobject_cast<QLabel *>(ventanaSuelta);
        }
        return static_cast<QLabel *>(nullptr);
    }()));
    // What the label shows, as QLabel itself decides it.
    QString mostrado = globo->text();
    if (globo->textFormat() == Qt::RichText || Qt::mightBeRichText(mostrado)) {
        QTextDocument documento;
        documento.setHtml(mostrado);
        mostrado = documento.toPlainText();
    }
    const QString descripcion
        = m_linea1->Esclavo() + u" (\u2068"_s + marcado.fabricante + u' ' + marcado.producto + u"\u2069)"_s;
    QCOMPARE(mostrado, descripcion);
    QCOMPARE(lista->itemData(0, Qt::AccessibleDescriptionRole).toString(), descripcion);
    lista->hidePopup();
}

void PruebaForm1::validacion_data()
{
    QTest::addColumn<int>("elegidas"); // how many lists, in window order, get a pick
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("nada") << 0 << "No se configuro el Puerto"
                          << "Error Puerto";
    QTest::newRow("solo puerto") << 1 << "No se configuro el Velocidad"
                                 << "Error Velocidad";
    QTest::newRow("sin bits de datos") << 2 << "No se configuro el BitsDatos"
                                       << "Error BitsDatos";
    QTest::newRow("sin paridad") << 3 << "No se configuro el Paridad"
                                 << "Error Paridad";
    QTest::newRow("sin bits de parada") << 4 << "No se configuro el BitParada"
                                        << "Error BitParada";
}

void PruebaForm1::validacion()
{
    QFETCH(int, elegidas);
    QFETCH(QString, mensaje);
    QFETCH(QString, titulo);
    const QList<const char *> listas{"CmbPuerto", "CmbVelocidad", "CmbBitsDatos", "CmbParidad",
                                     "CmbBitParada"};
    for (int i = 0; i < elegidas; ++i)
        ElegirConRaton(Lista(listas[i]), 0);
    Clic("BtnAceptarConfiguracion");
    QCOMPARE(m_mensajes->mensajes, (QList<Mensaje>{{mensaje, titulo}}));
    QVERIFY(EnEstadoConfiguracion());
    for (int i = 0; i < elegidas; ++i)
        QCOMPARE(Lista(listas[i])->currentIndex(), 0);
}

void PruebaForm1::puertoQueNoAbreYReintento()
{
    Configurar(8);
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QCOMPARE(m_mensajes->mensajes[0].second, u"Error"_s);
    QVERIFY(m_mensajes->mensajes[0].first.startsWith(u"No existe el puerto 9."_s));
    QVERIFY(EnEstadoConfiguracion());
    for (const char *lista : {"CmbPuerto", "CmbVelocidad", "CmbBitsDatos", "CmbParidad", "CmbBitParada"}) {
        QCOMPARE(Lista(lista)->currentIndex(), -1);
        QVERIFY(Lista(lista)->count() > 0 && Lista(lista)->count() < 12);
    }
    QCOMPARE(Lista("CmbPuerto")->currentText(), u"Puerto"_s);
    QCOMPARE(m_ventana->Estado().Parametros.Velocidad, qint16(0));

    Configurar(0);
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QVERIFY(EnEstadoComando());
}

void PruebaForm1::enviarDosVeces()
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

void PruebaForm1::enterYEscNoPulsanNada()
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

void PruebaForm1::menuDelComandoEnCastellano()
{
    Configurar();
    std::unique_ptr<QMenu> menu(Control<QLineEdit>("TxtIngresoComando")->createStandardContextMenu());
    QStringList textos;
    for (const QAction *accion : menu->actions())
        textos << accion->text().remove(u'&').section(u'\t', 0, 0);
    QVERIFY2(textos.contains(u"Pegar"_s), qPrintable(textos.join(u", ")));
    QVERIFY(!textos.contains(u"Paste"_s));
}

void PruebaForm1::arbolDeAccesibilidad_data()
{
    QTest::addColumn<Momento>("momento");
    QTest::newRow("al empezar") << &PruebaForm1::AlEmpezar;
    QTest::newRow("tras elegir") << &PruebaForm1::TrasElegir;
    QTest::newRow("grupo de comando") << &PruebaForm1::ConUnComando;
    QTest::newRow("acerca") << &PruebaForm1::EnAcerca;
}

QWidget *PruebaForm1::TrasElegir()
{
    ElegirConRaton(Lista("CmbPuerto"), 0);
    ElegirConRaton(Lista("CmbVelocidad"), 4);
    return m_ventana.get();
}

QWidget *PruebaForm1::ConUnComando()
{
    Configurar();
    Preparar(u"27 64"_s);
    return m_ventana.get();
}

QWidget *PruebaForm1::EnAcerca()
{
    Accion("BtnM1Acerca")->trigger();
    Form2 *acerca = m_ventana->findChild<Form2 *>();
    return acerca && QTest::qWaitForWindowExposed(acerca) ? acerca : nullptr;
}

void PruebaForm1::arbolDeAccesibilidad()
{
    // Read as a screen reader reads it, over Qt's accessibility interfaces:
    // every control it can land on has a name, and each list and the command
    // box say which label is theirs.
    QFETCH(Momento, momento);
    QWidget *ventana = (this->*momento)();
    QVERIFY(ventana);

    const QList<QAccessible::Role> interactivos{QAccessible::PushButton, QAccessible::RadioButton,
                                                QAccessible::ComboBox,   QAccessible::EditableText,
                                                QAccessible::MenuItem,   QAccessible::StaticText};
    QStringList faltas;
    int vistos = 0;
    std::function<void(QAccessibleInterface *)> recorrer = [&](QAccessibleInterface *interfaz) {
        if (!interfaz || interfaz->state().invisible)
            return;
        const QString nombre = interfaz->text(QAccessible::Name);
        QObject *objeto = interfaz->object();
        const QString quien = objeto ? objeto->objectName() : QString();
        if (interactivos.contains(interfaz->role())) {
            ++vistos;
            if (nombre.trimmed().isEmpty())
                faltas << quien + u": sin nombre"_s;
        }
        const bool necesitaEtiqueta
            = interfaz->role() == QAccessible::ComboBox || quien == u"TxtIngresoComando";
        if (necesitaEtiqueta && interfaz->relations(QAccessible::Label).isEmpty())
            faltas << quien + u": sin etiqueta"_s;
        for (int i = 0; i < interfaz->childCount(); ++i)
            recorrer(interfaz->child(i));
    };
    recorrer(QAccessible::queryAccessibleInterface(ventana));
    QVERIFY(vistos > 2);
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u"; ")));
}

void PruebaForm1::etiquetaRojaParaUnLector()
{
    // What the label shows and the exact bytes reach a screen reader on
    // purpose, not only the eye and a mouse tooltip.
    ConUnComando();
    QAccessibleInterface *etiqueta = QAccessible::queryAccessibleInterface(Control<QLabel>("LblComando"));
    QCOMPARE(etiqueta->text(QAccessible::Description), u"^[@ (1B 40 en hexadecimal)"_s);
    QCOMPARE(etiqueta->text(QAccessible::Name), u"Comando a enviar"_s);
    QCOMPARE(Control<QLabel>("LblComando")->toolTip(), u"1B 40"_s);
    Clic("BtnCancelar");
    QVERIFY(etiqueta->text(QAccessible::Description).isEmpty());
}

void PruebaForm1::cancelar()
{
    Configurar();
    Preparar(u"65 66"_s);
    Clic("BtnCancelar");
    QVERIFY(Control<QLineEdit>("TxtIngresoComando")->text().isEmpty());
    QVERIFY(Control<QLabel>("LblComando")->text().isEmpty());
    QVERIFY(m_ventana->Estado().ComandoPendiente.isEmpty());
    Clic("BtnEnviar");
    QVERIFY(m_linea1->LeerDurante(100).isEmpty());
}

void PruebaForm1::cambioDeModo()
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

void PruebaForm1::falloTrasExito()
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
    QVERIFY(m_linea1->LeerDurante(100).isEmpty());
}

void PruebaForm1::limiteDeTreintaYCinco_data()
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

void PruebaForm1::limiteDeTreintaYCinco()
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

void PruebaForm1::reabrirEnseguida()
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

void PruebaForm1::escribirFalla()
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

void PruebaForm1::cerrarConEnvioPendiente_data()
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

void PruebaForm1::cerrarConEnvioPendiente()
{
    QFETCH(bool, lleno);
    QFETCH(AccionEnCaja, accion);
    QFETCH(bool, leer);
    QFETCH(PedidoDeCierre, pedido);
    QFETCH(bool, cerrada);
    QFETCH(QString, mensaje);
    Configurar(0, 0); // 1200 baud: 100 bytes may take up to 2.2 s
    if (lleno)
        m_linea1->Llenar();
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
    QByteArray leidos;
    QTimer reloj;
    connect(&reloj, &QTimer::timeout, this, [&] {
        if (!caja) {
            caja = m_ventana->findChild<QDialog *>(u"DlgEnvioPendiente"_s);
            if (!caja || !caja->isVisible())
                return;
            texto = caja->findChild<QLabel *>(u"LblPendientes"_s)->text();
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
            if (leidos.isEmpty() && !sigueLaCaja)
                sigueLaCaja = caja && caja->isVisible();
            leidos += m_linea1->LeerDurante(5);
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

    QElapsedTimer tiempo;
    tiempo.start();
    // As the program wires it.
    AvisoDeTerminar aviso;
    connect(&aviso, &AvisoDeTerminar::Pedido, m_ventana.get(), &QWidget::close);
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
    QTRY_VERIFY_WITH_TIMEOUT(!puerto->Abierto(), 5000);
    QTRY_COMPARE(m_ventana->isVisible(), !cerrada);
    reloj.stop();
    m_ventana->centralWidget()->removeEventFilter(&pintadas);

    QVERIFY(tiempo.elapsed() < 4000);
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
    if (mensaje.isEmpty()) {
        QVERIFY2(m_mensajes->mensajes.isEmpty(), qPrintable(m_mensajes->mensajes.value(0).first));
        leidos += m_linea1->LeerDurante(100);
        // Each byte once, in order, after what filled the line.
        QCOMPARE(leidos.replace('x', QByteArray()), QByteArray("ABCDEFGHIJ").repeated(10));
    } else {
        QCOMPARE(m_mensajes->mensajes.size(), 1);
        QCOMPARE(m_mensajes->mensajes[0].second, u"Error"_s);
        QVERIFY2(m_mensajes->mensajes[0].first.startsWith(mensaje),
                 qPrintable(m_mensajes->mensajes[0].first));
    }
    if (!cerrada)
        QVERIFY(EnEstadoConfiguracion());
}

void PruebaForm1::campoVacio()
{
    Configurar();
    Preparar(u"66"_s);
    Control<QLineEdit>("TxtIngresoComando")->clear();
    Clic("BtnAceptar");
    QCOMPARE(m_mensajes->mensajes, (QList<Mensaje>{{u"Campo de texto vacío"_s, u"Error texto"_s}}));
    QCOMPARE(m_ventana->Estado().ComandoPendiente, QByteArray("B"));
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"B"_s);
}

void PruebaForm1::configuracionYVuelta()
{
    Configurar();
    Preparar(u"27 64"_s);
    QTest::keyClick(m_ventana.get(), Qt::Key_C, Qt::AltModifier);
    QVERIFY(EnEstadoConfiguracion());
    QCOMPARE(Lista("CmbVelocidad")->currentText(), u"Velocidad"_s);
    QCOMPARE(m_ventana->Estado().Parametros.Puerto, qint16(0));

    Configurar(1, 6);
    QVERIFY(EnEstadoComando());
    QCOMPARE(m_linea2->Velocidad(), 19200u);
    QCOMPARE(Control<QLineEdit>("TxtIngresoComando")->text(), u"27 64"_s);
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"^[@"_s);
    Clic("BtnEnviar");
    QCOMPARE(m_linea2->Leer(2).toHex(), QByteArray("1b40"));
    QVERIFY(m_linea1->LeerDurante(50).isEmpty());
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaForm1::paginaDePrueba()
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

void PruebaForm1::puertoDesaparece()
{
    Configurar();
    Preparar(u"27 64"_s);
    m_linea1->Cerrar();
    QTRY_COMPARE(m_mensajes->mensajes.size(), 1);
    QTest::qWait(100);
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

void PruebaForm1::acercaReusoYRecreacion()
{
    // Usable in both states, never blocking the main window.
    Accion("BtnM1Acerca")->trigger();
    QPointer<Form2> acerca = m_ventana->findChild<Form2 *>();
    QVERIFY(acerca);
    QVERIFY(acerca->isVisible());
    QVERIFY(!acerca->isModal());
    QCOMPARE(acerca->windowTitle(), u"Acerca"_s);
    QCOMPARE(acerca->findChild<QLabel *>(u"Label1"_s)->text(), u"TQX v. 101"_s);
    QVERIFY(acerca->findChild<QLabel *>(u"Label3"_s)->text().startsWith(u"Soporte Técnico: "_s));
    QCOMPARE(acerca->findChild<QLabel *>(u"Label2"_s)->pos(), QPoint(24, 40));

    Accion("BtnM1Acerca")->trigger();
    QCOMPARE(m_ventana->findChildren<Form2 *>().size(), 1);
    QCOMPARE(m_ventana->findChild<Form2 *>(), acerca.data());

    Configurar();
    QVERIFY(EnEstadoComando());
    acerca->close();
    QTRY_VERIFY(!acerca);
    Accion("BtnM1Acerca")->trigger();
    QVERIFY(m_ventana->findChild<Form2 *>());
    QVERIFY(m_ventana->findChild<Form2 *>()->isVisible());
}

void PruebaForm1::cerrarEntregaLoEncolado()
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

void PruebaForm1::listasVuelvenComoAlEmpezar()
{
    // Back at the line settings, again and again, each list holds its items
    // once, shows its initial text, and nothing is chosen; refilling the
    // lists is no pick of the user's.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        Configurar();
        QVERIFY(EnEstadoComando());
        QTest::keyClick(m_ventana.get(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(EnEstadoConfiguracion());
        QVERIFY2(ListasComoAlEmpezar().isEmpty(), qPrintable(ListasComoAlEmpezar()));
        QCOMPARE(m_ventana->Estado().Parametros, ParametrosSerie{});
    }
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

QTEST_MAIN(PruebaForm1)
#include "prueba_form1.moc"
