// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// No text cut, under every style, theme and scale a Linux desktop gives:
// Fusion, GNOME's Adwaita in its three variants, and the GTK platform theme
// with a dark GTK theme, at 100 % to 200 %. Each row runs this program again
// with the style and scale in its environment, since Qt reads both once, at
// start; the run looks at every visible widget of one view, the current text
// of every list and every item of an open list included.

#include "capturamensajes.h"
#include "teclado.h"
#include "terminalprueba.h"
#include "ventana/form1.h"
#include "ventana/form2.h"
#include "ventana/mensaje.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QStyle>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Who draws the widgets: a Qt style, or the GTK platform theme with a GTK
// theme.
enum class Pintor { EstiloQt, TemaGtk };

struct Estilo {
    const char *fila; // in the rows' names
    Pintor pintor;
    const char *nombre; // QT_STYLE_OVERRIDE or GTK_THEME
};

constexpr Estilo Estilos[] = {
    {"fusion", Pintor::EstiloQt, "Fusion"},
    {"adwaita", Pintor::EstiloQt, "Adwaita"},
    {"adwaita-dark", Pintor::EstiloQt, "Adwaita-Dark"},
    {"adwaita-highcontrast", Pintor::EstiloQt, "Adwaita-HighContrast"},
    {"gtk-oscuro", Pintor::TemaGtk, "Adwaita:dark"},
};
constexpr const char *Escalas[] = {"1", "1.25", "1.5", "1.75", "2"};
constexpr const char *Vistas[] = {"configuracion", "comando", "acerca", "mensaje"};

QString Texto(QWidget *control)
{
    return u"%1 «%2» (%3×%4)"_s
        .arg(control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                             : control->objectName())
        .arg(qobject_cast<QAbstractButton *>(control) ? qobject_cast<QAbstractButton *>(control)->text()
                 : qobject_cast<QLabel *>(control)    ? qobject_cast<QLabel *>(control)->text()
                                                      : QString())
        .arg(control->width())
        .arg(control->height());
}

// What a text draws in a line edit: the pixels that change when it is put
// into the empty edit, in their bounding box, the rest transparent. The edit
// is read-only meanwhile, so that no cursor is drawn, and shows the text's
// start, as a list shows its items.
QImage Tinta(QLineEdit *edicion, const QString &texto)
{
    // Empty, a list's edit box shows its initial text: the ink of `texto`
    // is measured against a box that shows nothing.
    const QString guia = edicion->placeholderText();
    edicion->setPlaceholderText(QString());
    edicion->setText(QString());
    const QImage vacia = edicion->grab().toImage();
    edicion->setText(texto);
    edicion->setCursorPosition(0);
    const QImage llena = edicion->grab().toImage();
    edicion->setPlaceholderText(guia);
    QRect caja;
    for (int y = 0; y < llena.height(); ++y) {
        for (int x = 0; x < llena.width(); ++x) {
            if (llena.pixel(x, y) != vacia.pixel(x, y))
                caja |= QRect(x, y, 1, 1);
        }
    }
    QImage tinta(caja.size(), QImage::Format_ARGB32);
    tinta.fill(Qt::transparent);
    for (int y = caja.top(); y <= caja.bottom(); ++y) {
        for (int x = caja.left(); x <= caja.right(); ++x) {
            if (llena.pixel(x, y) != vacia.pixel(x, y))
                tinta.setPixel(x - caja.left(), y - caja.top(), llena.pixel(x, y));
        }
    }
    return tinta;
}

// Whether the edit shows all of `texto`: its picture is the same as in the
// same edit with room to spare, wider and taller by a multiple of 8, so that
// a centred text moves by whole pixels at every scale. With `ancho` false
// only the height is looked at, for an edit whose text scrolls.
bool EntraElTexto(QLineEdit *edicion, const QString &texto, bool ancho)
{
    const QString antes = edicion->text();
    const int cursor = edicion->cursorPosition();
    const bool soloLectura = edicion->isReadOnly();
    const QSize tamano = edicion->size();
    const auto holgura = [](int medida) { return 16 * (medida / 8 + 1); };
    edicion->setReadOnly(true);
    const QImage aqui = Tinta(edicion, texto);
    const QFontMetrics medidas = edicion->fontMetrics();
    edicion->resize(
        tamano + QSize(ancho ? holgura(medidas.horizontalAdvance(texto)) : 0, holgura(medidas.height())));
    const QImage holgada = Tinta(edicion, texto);
    edicion->resize(tamano);
    edicion->setText(antes);
    edicion->setCursorPosition(cursor);
    edicion->setReadOnly(soloLectura);
    return aqui == holgada;
}

// What an option button draws, its indicator and its caption, as its own
// painting leaves it on a clear picture; in device pixels.
QRect LoQueDibuja(QRadioButton *opcion)
{
    const qreal escala = opcion->devicePixelRatioF();
    QImage dibujo(opcion->size() * escala, QImage::Format_ARGB32_Premultiplied);
    dibujo.setDevicePixelRatio(escala);
    dibujo.fill(Qt::transparent);
    opcion->render(&dibujo, QPoint(), QRegion(), QWidget::DrawChildren);
    QRect caja;
    for (int y = 0; y < dibujo.height(); ++y) {
        for (int x = 0; x < dibujo.width(); ++x) {
            if (qAlpha(dibujo.pixel(x, y)) != 0)
                caja |= QRect(x, y, 1, 1);
        }
    }
    return caja;
}

// A rect of the widget's coordinates, as the device pixels it touches.
QRect EnPixeles(const QRect &rect, qreal escala)
{
    return QRectF(rect.x() * escala, rect.y() * escala, rect.width() * escala, rect.height() * escala)
        .toAlignedRect();
}

bool CabeElBoton(QAbstractButton *boton)
{
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    opcion.text = boton->text();
    const bool opcionDeRadio = qobject_cast<QRadioButton *>(boton);
    const QRect lugar = boton->style()->subElementRect(opcionDeRadio ? QStyle::SE_RadioButtonContents
                                                                     : QStyle::SE_PushButtonContents,
                                                       &opcion, boton);
    const QSize texto = boton->fontMetrics().size(Qt::TextShowMnemonic, boton->text());
    if (opcionDeRadio) {
        // The indicator too.
        const QRect indicador
            = boton->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opcion, boton);
        if (!boton->rect().contains(indicador))
            return false;
    }
    return texto.width() <= lugar.width() && texto.height() <= lugar.height() + 1;
}

// What of `ventana` shows cut: each visible widget's text in its room, each
// widget within its parent, each list's texts, and its items once open.
QStringList Cortados(QWidget *ventana)
{
    QStringList cortados;
    QList<QWidget *> controles = ventana->findChildren<QWidget *>();
    controles.prepend(ventana);
    for (QWidget *control : controles) {
        if (!control->isVisible() || control->isWindow() != (control == ventana))
            continue;
        // An option button's own rect may pass its frame's edge; what it
        // draws may not, as the frame's check below says.
        if (control != ventana && control->parentWidget() && !qobject_cast<QRadioButton *>(control)
            && !control->parentWidget()->rect().contains(control->geometry()))
            cortados << Texto(control) + u": sale de "_s + Texto(control->parentWidget());
        if (auto *boton = qobject_cast<QAbstractButton *>(control)) {
            if (!boton->text().isEmpty() && !CabeElBoton(boton))
                cortados << Texto(boton);
        } else if (auto *etiqueta = qobject_cast<QLabel *>(control)) {
            const QSize pista = etiqueta->wordWrap()
                ? QSize(etiqueta->width(), etiqueta->heightForWidth(etiqueta->width()))
                : etiqueta->sizeHint();
            if (!etiqueta->text().isEmpty()
                && (pista.width() > etiqueta->width() || pista.height() > etiqueta->height()))
                cortados << Texto(etiqueta) + u", necesita %1×%2"_s.arg(pista.width()).arg(pista.height());
        } else if (auto *marco = qobject_cast<QGroupBox *>(control)) {
            QStyleOptionGroupBox opcion;
            opcion.initFrom(marco);
            opcion.text = marco->title();
            opcion.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect rotulo = marco->style()->subControlRect(QStyle::CC_GroupBox, &opcion,
                                                                QStyle::SC_GroupBoxLabel, marco);
            if (marco->fontMetrics().horizontalAdvance(marco->title()) > rotulo.width()
                || !marco->rect().contains(rotulo))
                cortados << u"%1: el título «%2»"_s.arg(marco->objectName(), marco->title());
            // What each option button draws, its indicator and its caption,
            // stays inside the frame's line and clear of the title.
            const int borde = marco->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, marco);
            const QRect dentro
                = marco->style()
                      ->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxFrame, marco)
                      .adjusted(borde, borde, -borde, -borde);
            const qreal escala = marco->devicePixelRatioF();
            for (auto *hija : marco->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly)) {
                const QRect dibujo
                    = LoQueDibuja(hija).translated(EnPixeles(hija->geometry(), escala).topLeft());
                if (hija->isVisible()
                    && (!EnPixeles(dentro, escala).contains(dibujo)
                        || dibujo.intersects(EnPixeles(rotulo, escala))))
                    cortados << Texto(hija) + u": la corta el marco "_s + marco->objectName();
            }
        } else if (auto *lista = qobject_cast<QComboBox *>(control)) {
            QLineEdit *edicion = lista->lineEdit();
            QStringList textos{lista->currentText()};
            if (edicion)
                textos << edicion->placeholderText();
            for (int i = 0; i < lista->count(); ++i)
                textos << lista->itemText(i);
            for (const QString &texto : textos) {
                if (!texto.isEmpty() && (!edicion || !EntraElTexto(edicion, texto, true)))
                    cortados << u"%1: «%2» en %3×%4"_s.arg(lista->objectName(), texto)
                                    .arg(edicion ? edicion->width() : 0)
                                    .arg(edicion ? edicion->height() : 0);
            }
            // The arrow shows that it is a list: it is drawn, not a blank.
            QStyleOptionComboBox opcion;
            opcion.initFrom(lista);
            opcion.editable = lista->isEditable();
            const QRect flecha = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion,
                                                                QStyle::SC_ComboBoxArrow, lista);
            const QImage dibujo = lista->grab(flecha).toImage();
            bool dibujada = false;
            for (int y = 0; y < dibujo.height() && !dibujada; ++y) {
                for (int x = 0; x < dibujo.width() && !dibujada; ++x)
                    dibujada = dibujo.pixel(x, y) != dibujo.pixel(0, 0);
            }
            if (flecha.width() < 4 || !lista->rect().contains(flecha) || !dibujada
                || (edicion && edicion->geometry().intersects(flecha)))
                cortados << lista->objectName() + u": no se ve su flecha"_s;
            lista->showPopup();
            QAbstractItemView *vista = lista->view();
            if (!QTest::qWaitForWindowExposed(vista->window()))
                cortados << lista->objectName() + u": no se abrió"_s;
            for (int i = 0; i < lista->count(); ++i) {
                const QModelIndex item = vista->model()->index(i, 0);
                if (vista->sizeHintForIndex(item).width() > vista->viewport()->width())
                    cortados << u"%1 abierta: «%2»"_s.arg(lista->objectName(), lista->itemText(i));
            }
            lista->hidePopup();
        } else if (auto *edicion = qobject_cast<QLineEdit *>(control)) {
            // What is typed scrolls sideways; its height must fit.
            if (!qobject_cast<QComboBox *>(edicion->parentWidget())
                && !EntraElTexto(edicion, u"ÁÑgjp|27 64"_s, false))
                cortados << Texto(edicion) + u": el texto no entra de alto"_s;
        }
    }
    return cortados;
}

// One view, in this process: prints what is cut, one a line; fails if any.
int Revisar(const QString &vista)
{
    std::unique_ptr<CapturaMensajes> mensajes;
    if (vista != u"mensaje")
        mensajes = std::make_unique<CapturaMensajes>();
    TerminalPrueba linea;
    Form1 ventana([dispositivo = linea.Dispositivo()] { return QList<DispositivoSerie>{dispositivo}; },
                  linea.CarpetasBloqueo());
    ventana.show();
    if (!QTest::qWaitForWindowExposed(&ventana))
        return 3;
    QWidget *revisada = &ventana;
    QStringList cortados;
    if (vista == u"comando") {
        ElegirLinea(&ventana);
        QTest::mouseClick(ventana.findChild<QPushButton *>(u"BtnAceptarConfiguracion"_s), Qt::LeftButton);
        QTest::keyClicks(ventana.findChild<QLineEdit *>(u"TxtIngresoComando"_s), u"27 64"_s);
        QTest::mouseClick(ventana.findChild<QPushButton *>(u"BtnAceptar"_s), Qt::LeftButton);
        if (!ventana.Estado().PuertoAbierto)
            cortados << u"el puerto no abrió"_s;
    } else if (vista == u"acerca") {
        ventana.findChild<QAction *>(u"BtnM1Acerca"_s)->trigger();
        revisada = ventana.findChild<Form2 *>();
        if (!revisada || !QTest::qWaitForWindowExposed(revisada))
            return 3;
    } else if (vista == u"mensaje") {
        // The box of "Aceptar" with nothing chosen, looked at while it shows.
        QTimer::singleShot(0, &ventana, [&cortados] {
            auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caja || !QTest::qWaitForWindowExposed(caja))
                cortados << u"no apareció el mensaje"_s;
            else
                cortados << Cortados(caja);
            if (caja)
                caja->accept();
        });
        QTest::mouseClick(ventana.findChild<QPushButton *>(u"BtnAceptarConfiguracion"_s), Qt::LeftButton);
        revisada = nullptr;
    }
    if (revisada)
        cortados << Cortados(revisada);
    // The style and the theme asked for are the ones in force.
    const QString pedido = qEnvironmentVariable("QT_STYLE_OVERRIDE");
    if (!pedido.isEmpty() && QApplication::style()->name().compare(pedido, Qt::CaseInsensitive) != 0)
        cortados << u"el estilo es %1, no %2"_s.arg(QApplication::style()->name(), pedido);
    if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == u"gtk3"
        && QApplication::palette().color(QPalette::Window).lightness() >= 128)
        cortados << u"el tema oscuro de GTK no está en vigor"_s;
    // The red command label stays bold and pure red, whatever the style.
    auto *etiqueta = ventana.findChild<QLabel *>(u"LblComando"_s);
    if (!etiqueta->font().bold() || etiqueta->palette().color(QPalette::WindowText) != QColor(255, 0, 0))
        cortados << u"la etiqueta roja dejó de ser roja y negrita"_s;
    for (const QString &cortado : std::as_const(cortados))
        std::printf("%s\n", qPrintable(cortado));
    return cortados.isEmpty() ? 0 : 1;
}

} // namespace

Q_DECLARE_METATYPE(Pintor)

class PruebaEstilos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nadaCortado_data();
    void nadaCortado();
};

void PruebaEstilos::nadaCortado_data()
{
    QTest::addColumn<Pintor>("pintor");
    QTest::addColumn<QString>("estilo");
    QTest::addColumn<QString>("escala");
    QTest::addColumn<QString>("vista");
    for (const Estilo &estilo : Estilos) {
        for (const char *escala : Escalas) {
            for (const char *vista : Vistas) {
                const QString nombre = u"%1-%2-%3"_s.arg(QLatin1StringView(estilo.fila))
                                           .arg(int(QByteArray(escala).toDouble() * 100))
                                           .arg(QLatin1StringView(vista));
                QTest::newRow(qPrintable(nombre))
                    << estilo.pintor << QString::fromLatin1(estilo.nombre) << QString::fromLatin1(escala)
                    << QString::fromLatin1(vista);
            }
        }
    }
}

void PruebaEstilos::nadaCortado()
{
    QFETCH(Pintor, pintor);
    QFETCH(QString, estilo);
    QFETCH(QString, escala);
    QFETCH(QString, vista);
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(u"QT_SCALE_FACTOR"_s, escala);
    entorno.insert(u"TQX_VISTA"_s, vista);
    entorno.remove(u"QT_STYLE_OVERRIDE"_s);
    QString programa = QCoreApplication::applicationFilePath();
    QStringList argumentos;
    if (pintor == Pintor::EstiloQt) {
        if (!QStyleFactory::keys().contains(estilo, Qt::CaseInsensitive))
            QSKIP(qPrintable(u"no está el complemento del estilo %1 (adwaita-qt6)"_s.arg(estilo)));
        entorno.insert(u"QT_STYLE_OVERRIDE"_s, estilo);
        entorno.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    } else {
        // The GTK platform theme needs GTK, and GTK a display: Xvfb's.
        const QString tema = QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platformthemes/libqgtk3.so"_s;
        if (!QFileInfo::exists(tema))
            QSKIP("no está el tema de plataforma GTK de Qt (qt6-gtk-platformtheme)");
        if (QStandardPaths::findExecutable(u"xvfb-run"_s).isEmpty())
            QSKIP("no está xvfb-run, que el tema GTK necesita para tener una pantalla");
        entorno.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        entorno.insert(u"QT_QPA_PLATFORMTHEME"_s, u"gtk3"_s);
        entorno.insert(u"GTK_THEME"_s, estilo);
        argumentos << u"-a"_s << programa;
        programa = u"xvfb-run"_s;
    }
    QProcess revision;
    revision.setProcessEnvironment(entorno);
    revision.start(programa, argumentos);
    QVERIFY2(revision.waitForFinished(60000), "no terminó");
    const QString salida = QString::fromUtf8(revision.readAllStandardOutput()).trimmed();
    QVERIFY2(revision.exitStatus() == QProcess::NormalExit && revision.exitCode() == 0,
             qPrintable(u"estado %1: %2 %3"_s.arg(revision.exitCode())
                            .arg(salida, QString::fromUtf8(revision.readAllStandardError()).right(600))));
}

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    const QString vista = qEnvironmentVariable("TQX_VISTA");
    if (!vista.isEmpty())
        return Revisar(vista);
    PruebaEstilos prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "prueba_estilos.moc"
