#include "capturamensajes.h"
#include "serie/puertoserie.h"
#include "terminalprueba.h"
#include "ventana/form1.h"
#include "ventana/form2.h"
#include "ventana/funciones.h"
#include "ventana/paginaprueba.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ParametrosSerie)

class PruebaForm1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void estadoInicial();
    void geometria_data();
    void geometria();
    void ordenDeFoco();
    void elegirItem_data();
    void elegirItem();
    void escribirSobreLaListaNoElige();
    void dispositivoDeCadaPuerto();
    void validacion_data();
    void validacion();
    void puertoQueNoAbreYReintento();
    void enviarDosVeces();
    void enterYEscNoPulsanNada();
    void cancelar();
    void cambioDeModo();
    void falloTrasExito();
    void campoVacio();
    void configuracionYVuelta();
    void paginaDePrueba();
    void puertoDesaparece();
    void acercaReusoYRecreacion();
    void cerrarEntregaLoEncolado();
    void listasDobladasYLimpias();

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

    // Picks the item at `posicion` the way a user does: in the open list
    // with the mouse, or with the arrow keys on the closed one.
    void ElegirConRaton(QComboBox *lista, int posicion);
    void ElegirConTeclado(QComboBox *lista, int posicion);
    // Port, speed 9600 (or `velocidad`), 8 data bits, no parity, 1 stop bit.
    void Configurar(int puerto = 0, int velocidad = 4);
    void Preparar(const QString &texto);
    void Clic(const char *boton) { QTest::mouseClick(Boton(boton), Qt::LeftButton); }
    bool EnEstadoComando() const;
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
    m_ventana = std::make_unique<Form1>();
    m_ventana->findChild<PuertoSerie *>(u"MSComm1"_s)->FijarFuenteDispositivos(
        [uno = m_linea1->Dispositivo(), dos = m_linea2->Dispositivo()] {
            return QList<DispositivoSerie>{uno, dos};
        });
    m_ventana->show();
    QApplication::setActiveWindow(m_ventana.get());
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

void PruebaForm1::ElegirConTeclado(QComboBox *lista, int posicion)
{
    lista->setFocus();
    while (lista->currentIndex() < posicion)
        QTest::keyClick(lista, Qt::Key_Down);
    while (lista->currentIndex() > posicion)
        QTest::keyClick(lista, Qt::Key_Up);
}

void PruebaForm1::Configurar(int puerto, int velocidad)
{
    ElegirConRaton(Lista("CmbPuerto"), puerto);
    ElegirConRaton(Lista("CmbVelocidad"), velocidad);
    ElegirConRaton(Lista("CmbBitsDatos"), 4);
    ElegirConRaton(Lista("CmbParidad"), 2);
    ElegirConRaton(Lista("CmbBitParada"), 0);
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
        && Control<QMenu>("BtnMTest")->menuAction()->isEnabled()
        && m_ventana->MSComm1->Abierto();
}

bool PruebaForm1::EnEstadoConfiguracion() const
{
    return !Boton("BtnEnviar")->isVisible() && !Control<QGroupBox>("FrmModo")->isVisible()
        && Lista("CmbPuerto")->isVisible() && Boton("BtnAceptarConfiguracion")->isVisible()
        && !Accion("BtnMConfiguracion")->isEnabled()
        && !Control<QMenu>("BtnMTest")->menuAction()->isEnabled()
        && !m_ventana->MSComm1->Abierto();
}

void PruebaForm1::estadoInicial()
{
    QVERIFY(EnEstadoConfiguracion());
    QCOMPARE(m_ventana->windowTitle(), u"TQX 1.1"_s);
    QVERIFY(Control<QMenu>("BtnMAyuda")->menuAction()->isEnabled());
    QVERIFY(Control<QRadioButton>("OptDecimal")->isChecked());
    QCOMPARE(QApplication::focusWidget(), Lista("CmbPuerto"));
    const QList<std::pair<const char *, int>> listas{{"CmbPuerto", 9}, {"CmbVelocidad", 11},
                                                     {"CmbBitsDatos", 5}, {"CmbParidad", 3},
                                                     {"CmbBitParada", 3}};
    const QStringList textos{"Puerto", "Velocidad", "Bits de datos", "Paridad", "Bits de parada"};
    for (qsizetype i = 0; i < listas.size(); ++i) {
        QComboBox *lista = Lista(listas[i].first);
        QCOMPARE(lista->count(), listas[i].second);
        QCOMPARE(lista->currentIndex(), -1);
        QCOMPARE(lista->currentText(), textos[i]);
    }
    QCOMPARE(m_ventana->Parametros.Puerto, qint16(0));
    QVERIFY(m_mensajes->mensajes.isEmpty());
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

void PruebaForm1::ordenDeFoco()
{
    const QStringList esperado{"TxtIngresoComando", "BtnAceptar", "BtnCancelar", "OptDecimal",
                               "OptHex", "BtnEnviar", "OptTexto", "CmbPuerto", "CmbVelocidad",
                               "CmbBitsDatos", "CmbParidad", "CmbBitParada",
                               "BtnAceptarConfiguracion"};
    QStringList cadena;
    QWidget *widget = Control<QWidget>("TxtIngresoComando");
    do {
        if (esperado.contains(widget->objectName()) && !cadena.contains(widget->objectName()))
            cadena << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != Control<QWidget>("TxtIngresoComando"));
    QCOMPARE(cadena, esperado);

    Configurar();
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>("TxtIngresoComando"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>("BtnAceptar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>("BtnCancelar"));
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
            ElegirConTeclado(Lista(lista), posicion);
        else
            ElegirConRaton(Lista(lista), posicion);
    };
    elegir("CmbPuerto", 1);
    elegir("CmbVelocidad", 10);
    elegir("CmbBitsDatos", 0);
    elegir("CmbParidad", 1);
    elegir("CmbBitParada", 2);
    const ParametrosSerie &p = m_ventana->Parametros;
    QCOMPARE(p.Puerto, qint16(2));
    QCOMPARE(p.Velocidad, qint16(11));
    QCOMPARE(p.BitsDatos, qint16(1));
    QCOMPARE(p.Paridad, qint16(2));
    QCOMPARE(p.BitParada, qint16(3));
    QCOMPARE(Lista("CmbVelocidad")->currentText(), u"128000"_s);
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaForm1::escribirSobreLaListaNoElige()
{
    ElegirConRaton(Lista("CmbVelocidad"), 4);
    QLineEdit *texto = Lista("CmbVelocidad")->lineEdit();
    texto->selectAll();
    QTest::keyClicks(texto, "3");
    QCOMPARE(m_ventana->Parametros.Velocidad, qint16(5));
    QCOMPARE(Lista("CmbVelocidad")->count(), 11);
}

void PruebaForm1::dispositivoDeCadaPuerto()
{
    // Looked up when the list opens, not before.
    QComboBox *lista = Lista("CmbPuerto");
    QVERIFY(lista->itemData(0, Qt::ToolTipRole).isNull());
    lista->showPopup();
    QCOMPARE(lista->itemData(0, Qt::ToolTipRole).toString(), m_linea1->Esclavo());
    QCOMPARE(lista->itemData(1, Qt::ToolTipRole).toString(), m_linea2->Esclavo());
    QCOMPARE(lista->itemData(2, Qt::ToolTipRole).toString(),
             u"Este sistema no tiene un puerto serie 3"_s);
    QCOMPARE(lista->itemText(0), u"1"_s);
    lista->hidePopup();
    QCOMPARE(m_ventana->Parametros.Puerto, qint16(0));
}

void PruebaForm1::validacion_data()
{
    QTest::addColumn<int>("elegidas");  // how many lists, in window order, get a pick
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("nada") << 0 << "No se configuro el Puerto" << "Error Puerto";
    QTest::newRow("solo puerto") << 1 << "No se configuro el Velocidad" << "Error Velocidad";
    QTest::newRow("sin bits de datos") << 2 << "No se configuro el BitsDatos" << "Error BitsDatos";
    QTest::newRow("sin paridad") << 3 << "No se configuro el Paridad" << "Error Paridad";
    QTest::newRow("sin bits de parada") << 4 << "No se configuro el BitParada" << "Error BitParada";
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
    QCOMPARE(m_ventana->Parametros.Velocidad, qint16(0));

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
    QVERIFY(m_ventana->ComandoPendiente.isEmpty());
    QCOMPARE(entrada->text(), u"65"_s);
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaForm1::cancelar()
{
    Configurar();
    Preparar(u"65 66"_s);
    Clic("BtnCancelar");
    QVERIFY(Control<QLineEdit>("TxtIngresoComando")->text().isEmpty());
    QVERIFY(Control<QLabel>("LblComando")->text().isEmpty());
    QVERIFY(m_ventana->ComandoPendiente.isEmpty());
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
    QVERIFY(m_ventana->ComandoPendiente.isEmpty());
    QCOMPARE(Control<QLineEdit>("TxtIngresoComando")->text(), u"65"_s);
    Clic("BtnAceptar");
    QCOMPARE(m_ventana->ComandoPendiente, QByteArray("65"));

    // Hexadecimal by keyboard.
    Control<QRadioButton>("OptTexto")->setFocus();
    QTest::keyClick(Control<QRadioButton>("OptTexto"), Qt::Key_Down);
    QVERIFY(Control<QRadioButton>("OptHex")->isChecked());
    QVERIFY(m_ventana->ComandoPendiente.isEmpty());
    Clic("BtnAceptar");
    QCOMPARE(m_ventana->ComandoPendiente.toHex(), QByteArray("65"));
}

void PruebaForm1::falloTrasExito()
{
    Configurar();
    Preparar(u"65"_s);
    Preparar(u"65 300"_s);
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QCOMPARE(m_mensajes->mensajes[0].second, u"Error"_s);
    QVERIFY(m_mensajes->mensajes[0].first.contains(u"300"_s));
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"A"_s);
    QVERIFY(m_ventana->ComandoPendiente.isEmpty());
    Clic("BtnEnviar");
    QVERIFY(m_linea1->LeerDurante(100).isEmpty());
}

void PruebaForm1::campoVacio()
{
    Configurar();
    Preparar(u"66"_s);
    Control<QLineEdit>("TxtIngresoComando")->clear();
    Clic("BtnAceptar");
    QCOMPARE(m_mensajes->mensajes, (QList<Mensaje>{{u"Campo de texto vacío"_s, u"Error texto"_s}}));
    QCOMPARE(m_ventana->ComandoPendiente, QByteArray("B"));
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"B"_s);
}

void PruebaForm1::configuracionYVuelta()
{
    Configurar();
    Preparar(u"27 64"_s);
    QTest::keyClick(m_ventana.get(), Qt::Key_C, Qt::AltModifier);
    QVERIFY(EnEstadoConfiguracion());
    QCOMPARE(Lista("CmbVelocidad")->currentText(), u"Velocidad"_s);
    QCOMPARE(m_ventana->Parametros.Puerto, qint16(0));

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
    const QByteArray pagina = QByteArray(5, '\n') + "TEST DE COMUNICACION\r\n" + "C\xED" "a. Zarvel\r\n\n"
        + "www.zarvel.com.ar\r\n" + QByteArray(10, '\n');
    QCOMPARE(m_linea1->Leer(pagina.size()), pagina);
    QCOMPARE(m_ventana->ComandoPendiente.toHex(), QByteArray("1b40"));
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
    QCOMPARE(m_ventana->Parametros.Puerto, qint16(0));
    QCOMPARE(m_ventana->ComandoPendiente.toHex(), QByteArray("1b40"));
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
    QVERIFY(m_ventana->close());
    QVERIFY(!m_ventana->MSComm1->Abierto());
    QVERIFY(!m_ventana->findChild<Form2 *>() || !m_ventana->findChild<Form2 *>()->isVisible());
    const QByteArray esperado = QByteArray("ABC\0D", 5) + PaginaPrueba().join();
    QCOMPARE(m_linea1->Leer(esperado.size()), esperado);
}

void PruebaForm1::listasDobladasYLimpias()
{
    ElegirConRaton(Lista("CmbParidad"), 1);
    CargarListas(*m_ventana);
    QCOMPARE(Lista("CmbParidad")->count(), 6);
    QCOMPARE(Lista("CmbParidad")->currentText(), u"Impar"_s);
    LimpiarListas(*m_ventana);
    QCOMPARE(Lista("CmbParidad")->count(), 0);
    QCOMPARE(Lista("CmbParidad")->currentIndex(), -1);
    QCOMPARE(Lista("CmbParidad")->currentText(), u"Paridad"_s);
    QCOMPARE(Lista("CmbBitParada")->currentText(), u"Bits de parada"_s);
    // Neither is a pick by the user.
    QCOMPARE(m_ventana->Parametros.Paridad, qint16(2));
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

QTEST_MAIN(PruebaForm1)
#include "prueba_form1.moc"
