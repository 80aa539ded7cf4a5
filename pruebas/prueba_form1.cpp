// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The window while the line is chosen: how it starts, its places and focus,
// the lists and what each port is, the checks before the port opens, the
// way back, "Acerca", and all of it as a screen reader finds it.

#include "ventanaprueba.h"
#include "ventana/form2.h"
#include "ventana/listaeditable.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStringList>
#include <QStyleFactory>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ParametrosSerie)

class PruebaForm1;
using Momento = QWidget *(PruebaForm1::*)();
// Rows of arbolDeAccesibilidad carry a pointer to a member function in a QTest column, so the
// class is declared ahead and the alias is made known to Qt's metatypes.
Q_DECLARE_METATYPE(Momento)

// How the user leaves a list after typing in it.
enum class Salida { Tab, Enter, ClicEnOtraLista, Flecha };
Q_DECLARE_METATYPE(Salida)

class PruebaForm1 : public VentanaPrueba
{
    Q_OBJECT

private Q_SLOTS:
    void estadoInicial();
    void geometria_data();
    void geometria();
    void unEstiloQuePideMasLugar_data();
    void unEstiloQuePideMasLugar();
    void ordenDeFoco_data();
    void ordenDeFoco();
    void elegirItem_data();
    void elegirItem();
    void escribirSobreLaListaNoElige();
    void dejarLaListaMuestraLoElegido_data();
    void dejarLaListaMuestraLoElegido();
    void textoTecleadoYAceptar();
    void dispositivoDeCadaPuerto();
    void abrirLosPuertosNoReescribeElValor();
    void loQueDiceUnDispositivoEsTexto();
    void validacion_data();
    void validacion();
    void puertoQueNoAbreYReintento();
    void configuracionYVuelta();
    void listasVuelvenComoAlEmpezar();
    void acercaReusoYRecreacion();
    void arbolDeAccesibilidad_data();
    void arbolDeAccesibilidad();
    void etiquetaRojaParaUnLector();
    void etiquetaRojaSoloConTexto();
    void listaAbiertaSinElegir();
    void listaParaUnLector_data();
    void listaParaUnLector();
    void laLetraEsLaPedida();

private:
    // Where the user is when the window is read as a screen reader reads it.
    QWidget *AlEmpezar() { return m_ventana.get(); }
    // These steps change the window first and then return the widget to read; a null result means
    // the state was not reached and stops the test.
    QWidget *TrasElegir();
    QWidget *ConUnComando();
    QWidget *EnAcerca();
};

// The state that later tests compare against after coming back to the settings.
// ListasComoAlEmpezar gives a text, empty when the lists are as at the start, so a failure prints
// what differs.
void PruebaForm1::estadoInicial()
{
    QVERIFY(EnEstadoConfiguracion());
    QCOMPARE(m_ventana->windowTitle(), u"TQX 1.1"_s);
    QVERIFY(Control<QMenu>("BtnMAyuda")->menuAction()->isEnabled());
    QVERIFY(Control<QRadioButton>("OptDecimal")->isChecked());
    QCOMPARE(QApplication::focusWidget(), Lista("CmbPuerto"));
    QVERIFY2(ListasComoAlEmpezar().isEmpty(), qPrintable(ListasComoAlEmpezar()));
    // A value-initialised ParametrosSerie means that nothing is chosen: its fields hold 1-based
    // positions, so 0 is free to stand for no pick.
    QCOMPARE(m_ventana->Estado().Parametros, ParametrosSerie{});
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaForm1::laLetraEsLaPedida()
{
    // The sizes in twips were made for a narrow letter; what the package
    // depends on must be what the system's fonts give: on Debian 13 the
    // narrow Liberation is a package of its own (fonts-liberation-sans-narrow),
    // and without it fontconfig gives another family, which Qt takes.
    for (const char *control : {"LblPuerto", "BtnAceptarConfiguracion"}) {
        const QFontInfo letra(Control<QWidget>(control)->font());
        QVERIFY2(letra.family() == u"Liberation Sans Narrow"_s,
                 qPrintable(u"%1 se dibuja en «%2»"_s.arg(QLatin1StringView(control), letra.family())));
    }
}

void PruebaForm1::geometria_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("rectangulo");
    // The lists' 315 twips are 21 pixels, and Fusion asks for 22.
    QTest::newRow("CmbPuerto") << "CmbPuerto" << QRect(136, 24, 89, 22);
    QTest::newRow("CmbBitParada") << "CmbBitParada" << QRect(376, 64, 97, 22);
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
    // A control inside a frame has a position relative to that frame, so it is mapped up to the
    // central widget before the comparison with the table.
    const QPoint enArea = widget->parentWidget() == m_ventana->centralWidget()
        ? widget->pos()
        : widget->mapTo(m_ventana->centralWidget(), QPoint(0, 0));
    // For Area only the size, 573 by 171, is really compared: its origin is taken as (0, 0) on
    // both sides.
    QCOMPARE(QRect(control == u"Area" ? QPoint(0, 0) : enArea, widget->size()), rectangulo);
}

namespace {

// Fusion, asking more room than the twips give: taller lists and command
// box, a wider list arrow, a wider margin in each button.
class EstiloHolgado : public QProxyStyle
{
public:
    EstiloHolgado(int alto, int flecha, int margen)
        : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
        , m_alto(alto)
        , m_flecha(flecha)
        , m_margen(margen)
    {}

    QSize sizeFromContents(ContentsType tipo, const QStyleOption *opcion, const QSize &tamano,
                           const QWidget *control) const override
    {
        QSize hint = QProxyStyle::sizeFromContents(tipo, opcion, tamano, control);
        if (tipo == CT_ComboBox || tipo == CT_LineEdit)
            hint.rheight() += m_alto;
        return hint;
    }

    QRect subControlRect(ComplexControl complejo, const QStyleOptionComplex *opcion, SubControl parte,
                         const QWidget *control) const override
    {
        QRect lugar = QProxyStyle::subControlRect(complejo, opcion, parte, control);
        if (complejo == CC_ComboBox && parte == SC_ComboBoxEditField)
            lugar.setRight(lugar.right() - m_flecha);
        return lugar;
    }

    QRect subElementRect(SubElement elemento, const QStyleOption *opcion,
                         const QWidget *control) const override
    {
        QRect lugar = QProxyStyle::subElementRect(elemento, opcion, control);
        if (elemento == SE_PushButtonContents)
            lugar.adjust(m_margen, m_margen / 2, -m_margen, -m_margen / 2);
        return lugar;
    }

private:
    int m_alto;
    int m_flecha;
    int m_margen;
};

// Where two controls shown together overlap, or one is past the window's
// edge: what the user would find cut or covered.
QString Encimados(const QWidget *area)
{
    QList<const QWidget *> vistos;
    for (const QWidget *control : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible())
            vistos << control;
    }
    QStringList faltas;
    for (qsizetype a = 0; a < vistos.size(); ++a) {
        if (!area->rect().contains(vistos[a]->geometry()))
            faltas << u"%1 sale de la ventana"_s.arg(vistos[a]->objectName());
        for (qsizetype b = a + 1; b < vistos.size(); ++b) {
            if (vistos[a]->geometry().intersects(vistos[b]->geometry()))
                faltas << u"%1 y %2 se tapan"_s.arg(vistos[a]->objectName(), vistos[b]->objectName());
        }
    }
    return faltas.join(u"; "_s);
}

// Where a shown label no longer shares most of the height of the control it
// names, as the window is drawn: else it names the one beside it.
QString Desnivelados(const QWidget *area)
{
    static const std::pair<const char *, const char *> nombres[]{
        {"LblPuerto", "CmbPuerto"},         {"LblVelocidad", "CmbVelocidad"},
        {"LblBitsDatos", "CmbBitsDatos"},   {"LblParidad", "CmbParidad"},
        {"LblBitParada", "CmbBitParada"},   {"LblIngresoComando", "TxtIngresoComando"},
        {"LblComandoEnviar", "LblComando"},
    };
    QStringList faltas;
    for (const auto &[etiqueta, nombrado] : nombres) {
        const QWidget *rotulo = area->findChild<QWidget *>(QLatin1StringView(etiqueta));
        const QWidget *control = area->findChild<QWidget *>(QLatin1StringView(nombrado));
        if (!rotulo->isVisible())
            continue;
        const int comun = std::min(rotulo->geometry().bottom(), control->geometry().bottom())
            - std::max(rotulo->y(), control->y()) + 1;
        if (comun * 2 < std::min(rotulo->height(), control->height()))
            faltas << u"%1 no está al lado de %2"_s.arg(QLatin1StringView(etiqueta),
                                                        QLatin1StringView(nombrado));
    }
    return faltas.join(u"; "_s);
}

} // namespace

void PruebaForm1::unEstiloQuePideMasLugar_data()
{
    QTest::addColumn<int>("alto");   // pixels a list and the command box grow
    QTest::addColumn<int>("flecha"); // pixels a list's arrow takes from its text
    QTest::addColumn<int>("margen"); // pixels of a button's margin on each side
    QTest::newRow("listas y cuadro altos") << 30 << 0 << 0;
    QTest::newRow("flecha ancha") << 0 << 60 << 0;
    QTest::newRow("botones con margen") << 0 << 0 << 40;
    QTest::newRow("todo a la vez") << 30 << 60 << 40;
}

void PruebaForm1::unEstiloQuePideMasLugar()
{
    QFETCH(int, alto);
    QFETCH(int, flecha);
    QFETCH(int, margen);
    // A style of the desktop's that TQX was never tried with: whatever grows
    // pushes what follows it, and the window grows to hold it all.
    const QString antes = QApplication::style()->name();
    const auto volver = qScopeGuard([&antes] { QApplication::setStyle(antes); });
    QApplication::setStyle(new EstiloHolgado(alto, flecha, margen));
    CrearVentana();
    QWidget *area = m_ventana->centralWidget();
    QVERIFY2(Encimados(area).isEmpty(), qPrintable(Encimados(area)));
    m_ventana->grab().save(
        u"/tmp/holgado-%1-a.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    QVERIFY2(Desnivelados(area).isEmpty(), qPrintable(Desnivelados(area)));
    Configurar();
    QVERIFY(EnEstadoComando());
    Preparar(u"27 64"_s);
    m_ventana->grab().save(
        u"/tmp/holgado-%1-b.png"_s.arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')));
    QVERIFY2(Encimados(area).isEmpty(), qPrintable(Encimados(area)));
    QVERIFY2(Desnivelados(area).isEmpty(), qPrintable(Desnivelados(area)));
}

void PruebaForm1::ordenDeFoco_data()
{
    QTest::addColumn<QString>("formato"); // the option button chosen
    QTest::newRow("decimal") << "OptDecimal";
    QTest::newRow("texto") << "OptTexto";
    QTest::newRow("hexadecimal") << "OptHex";
}

// Checks the order twice: first the chain Qt holds, which also has the controls not in use now,
// then real key presses, which stop only where the user can.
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
    // The focus chain is a ring, so the walk ends when it is back at the box. It also passes
    // through labels, frames and the inner edits of the lists; names outside the expected list are
    // skipped.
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
    // The click left the focus on the format button; both rounds are written as starting from the
    // box.
    Control<QWidget>("TxtIngresoComando")->setFocus();
    // Five stops, not seven: the three format buttons are one stop, at the chosen one, and the
    // arrows move inside the group.
    const QStringList vuelta{"BtnAceptar", "BtnCancelar", formato, "BtnEnviar", "TxtIngresoComando"};
    const auto recorrer = [](Qt::KeyboardModifiers modificador) {
        QStringList recorrido;
        for (int i = 0; i < 5; ++i) {
            // The key goes to the widget that has the focus now, so each press starts where the
            // last one led. Five presses close the ring, which leaves the box ready for the
            // backward round.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modificador);
            recorrido << QApplication::focusWidget()->objectName();
        }
        return recorrido;
    };
    QCOMPARE(recorrer(Qt::NoModifier), vuelta);
    // The same round reversed: skipping the last entry gives BtnEnviar, the format, BtnCancelar,
    // BtnAceptar, and the box is added at the end because it is the starting point.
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

// Mouse and keyboard must give the same result, so both rows run the same picks and share the
// checks.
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
    // The picks are 0-based and the fields 1-based: positions 1, 10, 0, 1, 2 become 2, 11, 1, 2,
    // 3. Speed position 10 is the eleventh and last item, 128000.
    QCOMPARE(m_ventana->Estado().Parametros, (ParametrosSerie{2, 11, 1, 2, 3}));
    QCOMPARE(Lista("CmbVelocidad")->currentText(), u"128000"_s);
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

// Looks at the moment while the typed text is still in the edit; what happens on leaving the list
// is tested in dejarLaListaMuestraLoElegido.
void PruebaForm1::escribirSobreLaListaNoElige()
{
    ElegirConRaton(Lista("CmbVelocidad"), 4);
    QLineEdit *texto = Lista("CmbVelocidad")->lineEdit();
    texto->selectAll();
    QTest::keyClicks(texto, "3");
    // Position 4 was picked, so 5 stays in force although the edit no longer shows 9600.
    QCOMPARE(m_ventana->Estado().Parametros.Velocidad, qint16(5));
    QCOMPARE(Lista("CmbVelocidad")->count(), 11);
}

// The rows type a whole item, the start of one, an item in another case, or no item. Typing must
// never count as a pick, so enVigor equals elegido except in the arrow row.
void PruebaForm1::dejarLaListaMuestraLoElegido_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("elegido"); // picked before typing; -1 none
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<Salida>("salida");
    QTest::addColumn<int>("enVigor"); // the position in force afterwards, 0-based
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("parada 1 y Tab") << "CmbBitParada" << -1 << "1" << Salida::Tab << -1 << "Bits de parada";
    QTest::newRow("parada 1 y Enter")
        << "CmbBitParada" << -1 << "1" << Salida::Enter << -1 << "Bits de parada";
    QTest::newRow("parada 2 y clic en otra lista")
        << "CmbBitParada" << 0 << "2" << Salida::ClicEnOtraLista << 0 << "1";
    QTest::newRow("velocidad 1 se completaria a 1200")
        << "CmbVelocidad" << 4 << "1" << Salida::Tab << 4 << "9600";
    QTest::newRow("velocidad 1200 entera") << "CmbVelocidad" << 4 << "1200" << Salida::Enter << 4 << "9600";
    QTest::newRow("paridad en minusculas")
        << "CmbParidad" << -1 << "ninguno" << Salida::Enter << -1 << "Paridad";
    QTest::newRow("paridad en mayusculas") << "CmbParidad" << 1 << "PAR" << Salida::Tab << 1 << "Impar";
    QTest::newRow("texto que no es item")
        << "CmbBitsDatos" << 4 << "nueve" << Salida::ClicEnOtraLista << 4 << "8";
    QTest::newRow("puerto 2 y Tab") << "CmbPuerto" << 0 << "2" << Salida::Tab << 0 << "1";
    // The arrow counts from the item in force, not from the typed "1": from position 4, 9600, to
    // position 5, 14400.
    QTest::newRow("flecha tras teclear si elige")
        << "CmbVelocidad" << 4 << "1" << Salida::Flecha << 5 << "14400";
}

void PruebaForm1::dejarLaListaMuestraLoElegido()
{
    QFETCH(QString, lista);
    QFETCH(int, elegido);
    QFETCH(QString, tecleado);
    QFETCH(Salida, salida);
    QFETCH(int, enVigor);
    QFETCH(QString, mostrado);
    QComboBox *combo = Lista(lista.toLatin1().constData());
    if (elegido >= 0)
        ElegirConRaton(combo, elegido);
    // Taken after the pick and before the typing, so that the other four fields can be checked as
    // untouched.
    const ParametrosSerie antes = m_ventana->Estado().Parametros;

    combo->setFocus();
    QCOMPARE(QApplication::focusWidget(), combo);
    // Selects the old text so that the keys replace it; otherwise "1" would be inserted into
    // "9600" or into the initial caption.
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo, tecleado);
    // The edit must hold exactly what was typed; a completion written into it would lengthen "1"
    // to a whole item and fail here.
    QCOMPARE(combo->currentText(), tecleado);
    switch (salida) {
    case Salida::Tab:
        QTest::keyClick(combo, Qt::Key_Tab);
        break;
    case Salida::Enter:
        QTest::keyClick(combo, Qt::Key_Return);
        break;
    case Salida::Flecha:
        QTest::keyClick(combo, Qt::Key_Down);
        break;
    case Salida::ClicEnOtraLista:
        // The click must land on a different list or the focus would not move. It goes to the
        // inner edit, which takes the focus without opening that list.
        QTest::mouseClick(Lista(lista == u"CmbPuerto" ? "CmbVelocidad" : "CmbPuerto")->lineEdit(),
                          Qt::LeftButton);
        break;
    }
    // Enter and the arrow act within the list, so only Tab and the click are required to move the
    // focus away.
    if (salida == Salida::Tab || salida == Salida::ClicEnOtraLista)
        QVERIFY(QApplication::focusWidget() != combo);

    QCOMPARE(combo->currentIndex(), enVigor);
    QCOMPARE(combo->currentText(), mostrado);
    // Ties each list to its field through a pointer to member, so one loop can check the list
    // under test and the four others.
    const QList<std::pair<QString, qint16 ParametrosSerie::*>>
        campos{{u"CmbPuerto"_s, &ParametrosSerie::Puerto},
               {u"CmbVelocidad"_s, &ParametrosSerie::Velocidad},
               {u"CmbBitsDatos"_s, &ParametrosSerie::BitsDatos},
               {u"CmbParidad"_s, &ParametrosSerie::Paridad},
               {u"CmbBitParada"_s, &ParametrosSerie::BitParada}};
    for (const auto &[nombre, campo] : campos) {
        // Position plus one: -1, no pick, gives 0, and the arrow row's 5 gives 6. A list not under
        // test keeps the value it had before the typing.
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
    QVERIFY(qobject_cast<ListaEditable *>(parada)->SinElegir());
}

void PruebaForm1::dispositivoDeCadaPuerto()
{
    // Looked up when the list opens, not before.
    QComboBox *lista = Lista("CmbPuerto");
    QVERIFY(lista->itemData(0, Qt::AccessibleDescriptionRole).isNull());
    lista->showPopup();
    // The first line's description is its path alone; the parentheses appear only when there is
    // something to say about the device.
    QCOMPARE(lista->itemData(0, Qt::AccessibleDescriptionRole).toString(), m_linea1->Esclavo());
    // Maker and product, serial number and USB identifiers follow the path. Each text that comes
    // from the device is wrapped in U+2068 and U+2069, the Unicode direction isolates, so that
    // right-to-left characters in it cannot reorder the rest of the line.
    QCOMPARE(
        lista->itemData(1, Qt::AccessibleDescriptionRole).toString(),
        m_linea2->Esclavo()
            + u" (\u2068Prolific Technology Inc. USB-Serial Controller\u2069, n.º de serie \u2068A1B2\u2069, "
              "USB 067b:2303)"_s);
    // The window knows two devices here, so position 2, port 3, has none and says so.
    QCOMPARE(lista->itemData(2, Qt::AccessibleDescriptionRole).toString(),
             u"Este sistema no tiene un puerto serie 3"_s);
    QCOMPARE(lista->itemText(0), u"1"_s);
    lista->hidePopup();
    // Opening the list and closing it again without a pick chooses nothing.
    QCOMPARE(m_ventana->Estado().Parametros.Puerto, qint16(0));
}

void PruebaForm1::abrirLosPuertosNoReescribeElValor()
{
    // Opening the list looks the devices up. Qt writes the current item's
    // text into the edit box again when any data of that item changes: the
    // cursor jumps to the end, and a screen reader says the value anew. The
    // edit box is left as it is.
    QComboBox *lista = Lista("CmbPuerto");
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Down);
    lista->lineEdit()->setCursorPosition(0);
    lista->showPopup();
    QVERIFY(!lista->itemData(0, Qt::AccessibleDescriptionRole).isNull());
    QCOMPARE(lista->currentText(), u"1"_s);
    QCOMPARE(lista->lineEdit()->cursorPosition(), 0);
    lista->hidePopup();
}

void PruebaForm1::loQueDiceUnDispositivoEsTexto()
{
    // A device may call itself anything: markup in its name is shown as it
    // is, not followed.
    DispositivoSerie marcado = m_linea1->Dispositivo();
    // Three cases at once: a formatting tag in the maker, and in the product an image tag with a
    // local path and entities already written as such. An escape that left the entities alone
    // would show "<b>" in place of "&lt;b&gt;".
    marcado.fabricante = u"<b>Negrita</b>"_s;
    marcado.producto
        = u"<img src=\"/usr/share/icons/hicolor/128x128/apps/ar.com.zarvel.tqx.png\"> Menor &lt;b&gt; que"_s;
    // The marked device is captured by value, so the window gets the same list whenever it calls
    // the function.
    const auto sistema = [marcado] { return QList<DispositivoSerie>{marcado}; };
    Form1 ventana(sistema, m_linea1->CarpetasBloqueo());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));
    auto *lista = ventana.findChild<QComboBox *>(u"CmbPuerto"_s);
    lista->showPopup();
    QAbstractItemView *vista = lista->view();
    QTRY_VERIFY(vista->isVisible());
    // A tooltip event needs the point twice: in the viewport's coordinates, to find the item, and
    // on the screen, to place the label.
    const QPoint lugar = vista->visualRect(lista->model()->index(0, 0)).center();
    QHelpEvent pedido(QEvent::ToolTip, lugar, vista->viewport()->mapToGlobal(lugar));
    QApplication::sendEvent(vista->viewport(), &pedido);
    QLabel *globo = nullptr;
    // Qt shows the tooltip in a top-level label of its own, found by its object name. The search
    // is repeated until the label is visible, and the assignment inside the condition keeps it for
    // the checks below.
    QTRY_VERIFY((globo = [] {
        for (QWidget *ventanaSuelta : QApplication::topLevelWidgets()) {
            if (ventanaSuelta->objectName() == u"qtooltip_label"_s && ventanaSuelta->isVisible())
                return qobject_cast<QLabel *>(ventanaSuelta);
        }
        return static_cast<QLabel *>(nullptr);
    }()));
    // What the label shows, as QLabel itself decides it.
    QString mostrado = globo->text();
    // In rich text the tags would vanish or take effect, so the text is compared as rendered: an
    // escaped name comes back as the device gave it, while an unescaped one loses its tags and
    // differs.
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

// Each row picks one list more than the row before, so the first list without a pick moves along
// the window and the message must name that one.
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
    // One message only, even in the row with nothing picked, where five lists are missing: the
    // checks stop at the first.
    QCOMPARE(m_mensajes->mensajes, (QList<Mensaje>{{mensaje, titulo}}));
    QVERIFY(EnEstadoConfiguracion());
    // A missing pick keeps those already made, unlike a port that fails to open, which clears the
    // lists; see puertoQueNoAbreYReintento.
    for (int i = 0; i < elegidas; ++i)
        QCOMPARE(Lista(listas[i])->currentIndex(), 0);
}

void PruebaForm1::puertoQueNoAbreYReintento()
{
    // Position 8 is port 9, which is not among the devices given to the window, so the settings
    // pass the checks and the opening fails.
    Configurar(8);
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QCOMPARE(m_mensajes->mensajes[0].second, u"Error"_s);
    QVERIFY(m_mensajes->mensajes[0].first.startsWith(u"No existe el puerto 9."_s));
    QVERIFY(EnEstadoConfiguracion());
    for (const char *lista : {"CmbPuerto", "CmbVelocidad", "CmbBitsDatos", "CmbParidad", "CmbBitParada"}) {
        QCOMPARE(Lista(lista)->currentIndex(), -1);
        // The lists must be refilled, not left empty nor filled twice: the longest, the speeds,
        // has 11 items and would have 22.
        QVERIFY(Lista(lista)->count() > 0 && Lista(lista)->count() < 12);
    }
    QCOMPARE(Lista("CmbPuerto")->currentText(), u"Puerto"_s);
    QCOMPARE(m_ventana->Estado().Parametros.Velocidad, qint16(0));

    Configurar(0);
    // Still the one message of the failed try: the second attempt opened the port without another.
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QVERIFY(EnEstadoComando());
}

void PruebaForm1::configuracionYVuelta()
{
    Configurar();
    Preparar(u"27 64"_s);
    QTest::keyClick(m_ventana.get(), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(EnEstadoConfiguracion());
    QCOMPARE(Lista("CmbVelocidad")->currentText(), u"Velocidad"_s);
    QCOMPARE(m_ventana->Estado().Parametros.Puerto, qint16(0));

    Configurar(1, 6);
    QVERIFY(EnEstadoComando());
    QCOMPARE(m_linea2->Velocidad(), 19200u);
    QCOMPARE(Control<QLineEdit>("TxtIngresoComando")->text(), u"27 64"_s);
    QCOMPARE(Control<QLabel>("LblComando")->text(), u"^[@"_s);
    Clic("BtnEnviar");
    QCOMPARE(m_linea2->Leer(2).toHex(), QByteArray("1b40"));
    // The write is done: what line 1 would have got is there to read.
    QCOMPARE(m_linea1->LeerDisponible(), QByteArray());
    QVERIFY(m_mensajes->mensajes.isEmpty());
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
        QTRY_VERIFY(EnEstadoConfiguracion());
        QVERIFY2(ListasComoAlEmpezar().isEmpty(), qPrintable(ListasComoAlEmpezar()));
        QCOMPARE(m_ventana->Estado().Parametros, ParametrosSerie{});
    }
    QVERIFY(m_mensajes->mensajes.isEmpty());
}

void PruebaForm1::acercaReusoYRecreacion()
{
    // Usable in both states, never blocking the main window.
    Accion("BtnM1Acerca")->trigger();
    // A QPointer turns null when the window is destroyed, which is how the close is followed
    // below.
    QPointer<Form2> acerca = m_ventana->findChild<Form2 *>();
    QVERIFY(acerca);
    QVERIFY(acerca->isVisible());
    QVERIFY(!acerca->isModal());
    QCOMPARE(acerca->windowTitle(), u"Acerca"_s);
    QCOMPARE(acerca->findChild<QLabel *>(u"Label1"_s)->text(), u"TQX v. 101"_s);
    QVERIFY(acerca->findChild<QLabel *>(u"Label3"_s)->text().startsWith(u"Soporte Técnico: "_s));
    QCOMPARE(acerca->findChild<QLabel *>(u"Label2"_s)->pos(), QPoint(24, 40));

    Accion("BtnM1Acerca")->trigger();
    // Asking again while it is open brings the same window, not a second one.
    QCOMPARE(m_ventana->findChildren<Form2 *>().size(), 1);
    QCOMPARE(m_ventana->findChild<Form2 *>(), acerca.data());

    Configurar();
    QVERIFY(EnEstadoComando());
    acerca->close();
    // The window is destroyed some time after close returns, once events are processed, so the
    // check waits for it.
    QTRY_VERIFY(!acerca);
    Accion("BtnM1Acerca")->trigger();
    QVERIFY(m_ventana->findChild<Form2 *>());
    QVERIFY(m_ventana->findChild<Form2 *>()->isVisible());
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
    // Null when the window is missing or not shown in time, because widgets not yet visible would
    // be skipped in the reading.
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

    // The roles that must have a name; other nodes, such as the window or a frame, are only passed
    // through.
    const QList<QAccessible::Role> interactivos{QAccessible::PushButton, QAccessible::RadioButton,
                                                QAccessible::ComboBox,   QAccessible::EditableText,
                                                QAccessible::MenuItem,   QAccessible::StaticText};
    QStringList faltas;
    int vistos = 0;
    // A std::function, since a lambda needs a name by which to call itself for the children.
    std::function<void(QAccessibleInterface *)> recorrer = [&](QAccessibleInterface *interfaz) {
        // Leaves out the whole branch, so the controls of the state not shown are not asked for
        // anything.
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
        // The relation is how a reader learns which label belongs to a control; the name alone
        // does not give it.
        if (necesitaEtiqueta && interfaz->relations(QAccessible::Label).isEmpty())
            faltas << quien + u": sin etiqueta"_s;
        for (int i = 0; i < interfaz->childCount(); ++i)
            recorrer(interfaz->child(i));
    };
    recorrer(QAccessible::queryAccessibleInterface(ventana));
    // Without this, an empty or unreachable tree would pass, having no faults to report.
    QVERIFY(vistos > 2);
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u"; ")));
}

void PruebaForm1::etiquetaRojaParaUnLector()
{
    // What the label shows and the exact bytes reach a screen reader on
    // purpose, not only the eye and a mouse tooltip.
    ConUnComando();
    QAccessibleInterface *etiqueta = QAccessible::queryAccessibleInterface(Control<QLabel>("LblComando"));
    QAccessibleInterface *enviar = QAccessible::queryAccessibleInterface(Boton("BtnEnviar"));
    QCOMPARE(etiqueta->role(), QAccessible::Notification);
    QCOMPARE(etiqueta->text(QAccessible::Name), u"^[@"_s);
    QCOMPARE(etiqueta->text(QAccessible::Description), u"1B 40 en hexadecimal"_s);
    QCOMPARE(enviar->text(QAccessible::Description), u"Comando a enviar: ^[@, 1B 40 en hexadecimal"_s);
    QCOMPARE(Control<QLabel>("LblComando")->toolTip(), u"1B 40"_s);
    Clic("BtnCancelar");
    // Empty, it is hidden, and a reader has nothing to say of it.
    QVERIFY(etiqueta->state().invisible);
    QVERIFY(etiqueta->text(QAccessible::Description).isEmpty());
    QVERIFY(enviar->text(QAccessible::Description).isEmpty());
}

void PruebaForm1::etiquetaRojaSoloConTexto()
{
    // Empty, the label is hidden, which looks the same: a screen reader says
    // a notification as it comes to show, and would say an empty one when
    // the command view comes up.
    auto *etiqueta = Control<QLabel>("LblComando");
    Configurar();
    QVERIFY(EnEstadoComando());
    QVERIFY(etiqueta->isHidden());
    Preparar(u"27 64"_s);
    QVERIFY(etiqueta->isVisible());
    Clic("BtnCancelar");
    QVERIFY(etiqueta->isHidden());
    Preparar(u"27 64"_s);
    Accion("BtnMConfiguracion")->trigger();
    QTRY_VERIFY(EnEstadoConfiguracion());
    QVERIFY(etiqueta->isHidden());
    Configurar();
    QVERIFY(etiqueta->text().isEmpty() == etiqueta->isHidden());
}

void PruebaForm1::listaAbiertaSinElegir()
{
    // Opened with nothing picked, no item is the current one, so that none
    // is read as if it were; the arrow then goes to the first, and Enter
    // picks it.
    QComboBox *lista = Lista("CmbVelocidad");
    lista->setFocus();
    lista->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(lista->view()->window()));
    QVERIFY(!lista->view()->currentIndex().isValid());
    QTest::keyClick(lista->view(), Qt::Key_Down);
    QCOMPARE(lista->view()->currentIndex().row(), 0);
    QTest::keyClick(lista->view(), Qt::Key_Return);
    QTRY_VERIFY(!lista->view()->isVisible());
    QCOMPARE(lista->currentIndex(), 0);
    QCOMPARE(lista->currentText(), u"1200"_s);
}

void PruebaForm1::listaParaUnLector_data()
{
    QTest::addColumn<int>("elegido");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("valor");
    QTest::newRow("nada elegido") << -1 << QString() << u"sin elegir"_s;
    QTest::newRow("9600 elegido") << 4 << QString() << u"9600"_s;
    // The initial text is real text, and typing goes in before it.
    QTest::newRow("tecleado sin elegir") << -1 << u"12"_s << u"12Velocidad"_s;
}

void PruebaForm1::listaParaUnLector()
{
    // A screen reader hears a list by its own name whatever it shows, and
    // what it shows as its value: Qt's own names an editable list by its
    // text, and Orca 48 then said a pick twice and the initial text as one.
    QFETCH(int, elegido);
    QFETCH(QString, tecleado);
    QFETCH(QString, valor);
    QComboBox *lista = Lista("CmbVelocidad");
    if (elegido >= 0)
        ElegirConRaton(lista, elegido);
    if (!tecleado.isEmpty()) {
        lista->setFocus();
        QTest::keyClicks(lista, tecleado);
    }
    QAccessibleInterface *interfaz = QAccessible::queryAccessibleInterface(lista);
    QCOMPARE(interfaz->role(), QAccessible::ComboBox);
    QCOMPARE(interfaz->text(QAccessible::Name), u"Velocidad"_s);
    QCOMPARE(interfaz->text(QAccessible::Value), valor);
    QVERIFY(interfaz->state().editable);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Orca 48 takes the value from here before anything else.
    QAccessibleAttributesInterface *atributos = interfaz->attributesInterface();
    QVERIFY(atributos);
    using Atributos = QHash<QString, QString>;
    QCOMPARE(atributos->attributeValue(QAccessible::Attribute::Custom).value<Atributos>(),
             Atributos({{u"valuetext"_s, valor}}));
#endif
    // The list of items and the edit box are its children, found both ways.
    QCOMPARE(interfaz->childCount(), 2);
    QCOMPARE(interfaz->child(0)->object(), lista->view());
    QCOMPARE(interfaz->child(1)->object(), lista->lineEdit());
    for (int i = 0; i < interfaz->childCount(); ++i) {
        QCOMPARE(interfaz->indexOfChild(interfaz->child(i)), i);
        QCOMPARE(interfaz->child(i)->parent(), interfaz);
    }
}

QTEST_MAIN(PruebaForm1)
#include "prueba_form1.moc"
