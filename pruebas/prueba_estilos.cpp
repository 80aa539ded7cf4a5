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
#include <QFontMetricsF>
#include <QHash>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QRectF>
#include <QStyle>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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

// Which pixels of a picture are a text's ink: those nearer the text's colour
// than the background's, the picture's commonest colour.
QList<QPoint> PuntosDeTinta(const QImage &dibujo, QColor texto, QRect *caja = nullptr)
{
    QHash<QRgb, int> veces;
    for (int y = 0; y < dibujo.height(); ++y) {
        for (int x = 0; x < dibujo.width(); ++x)
            ++veces[dibujo.pixel(x, y)];
    }
    QRgb fondo = 0;
    for (auto it = veces.cbegin(); it != veces.cend(); ++it) {
        if (it.value() > veces.value(fondo))
            fondo = it.key();
    }
    const auto distancia = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
    };
    QList<QPoint> puntos;
    QRect juntos;
    for (int y = 0; y < dibujo.height(); ++y) {
        for (int x = 0; x < dibujo.width(); ++x) {
            if (distancia(dibujo.pixel(x, y), texto)
                < distancia(dibujo.pixel(x, y), QColor::fromRgb(fondo))) {
                puntos << QPoint(x, y);
                juntos |= QRect(x, y, 1, 1);
            }
        }
    }
    for (QPoint &punto : puntos)
        punto -= juntos.topLeft();
    if (caja)
        *caja = juntos;
    return puntos;
}

// Whether the line edit shows `texto` whole, as the user sees it. Each of
// its letters is drawn alone and unclipped, with the edit's font at its
// scale and at steps of a quarter of a pixel, and its ink must be found in
// the edit's picture, all of it, each letter after the one before where the
// font's advances put it, give or take the pixel or two that a scale rounds
// otherwise. A text cut or elided leaves a letter out, or part of one.
// Nothing here measures as the window sizes its controls.
bool SeVeEntero(QLineEdit *edicion, const QString &texto)
{
    // Read-only meanwhile, so that no cursor is drawn: it inverts the ink it
    // stands on.
    const bool soloLectura = edicion->isReadOnly();
    edicion->setReadOnly(true);
    const QImage vista = edicion->grab().toImage().convertToFormat(QImage::Format_RGB32);
    edicion->setReadOnly(soloLectura);
    const QColor color = edicion->palette().color(QPalette::Text);
    QRect caja;
    const QList<QPoint> enVista = PuntosDeTinta(vista, color, &caja);
    std::vector<bool> tinta(std::size_t(vista.width()) * std::size_t(vista.height()));
    for (const QPoint &punto : enVista)
        tinta[std::size_t((punto.y() + caja.top()) * vista.width() + punto.x() + caja.left())] = true;
    const auto hayTinta = [&](QPoint punto) {
        return QRect(QPoint(), vista.size()).contains(punto)
            && tinta[std::size_t(punto.y() * vista.width() + punto.x())];
    };
    const qreal escala = edicion->devicePixelRatioF();
    const QFontMetricsF medidas(edicion->font());
    // A letter's ink drawn alone, at one of the sixteen quarter-pixel steps:
    // its points, its size, and how far from the text's start its left edge
    // lies, in device pixels.
    struct Muestra {
        QList<QPoint> puntos;
        QSize tamano;
        qreal hastaLaTinta;
    };
    const auto dibujar = [&](const QString &letra, qreal antes) {
        QList<Muestra> muestras;
        const QSizeF lugar(medidas.horizontalAdvance(letra) + 16, medidas.height() + 16);
        for (int dx = 0; dx < 4; ++dx) {
            for (int dy = 0; dy < 4; ++dy) {
                QImage sola((lugar * escala).toSize(), QImage::Format_RGB32);
                sola.setDevicePixelRatio(escala);
                sola.fill(edicion->palette().color(QPalette::Base));
                QPainter pintor(&sola);
                pintor.setFont(edicion->font());
                pintor.setPen(color);
                const QPointF origen(8 + dx / (4 * escala), 8 + medidas.ascent() + dy / (4 * escala));
                pintor.drawText(origen, letra);
                pintor.end();
                QRect suya;
                QList<QPoint> puntos = PuntosDeTinta(sola, color, &suya);
                muestras.append({std::move(puntos), suya.size(), antes + suya.left() - origen.x() * escala});
            }
        }
        return muestras;
    };
    // Where in the picture a letter's ink lies whole: where, in device
    // pixels, the text would start for the letter to lie there; near
    // `cerca`, when given, and then the first such place.
    const auto hallar = [&](const QList<Muestra> &muestras, std::optional<qreal> cerca) {
        QList<qreal> inicios;
        for (const Muestra &muestra : muestras) {
            int desdeX = 0;
            int hastaX = vista.width() - muestra.tamano.width();
            if (cerca) {
                desdeX = std::max(desdeX, qRound(*cerca + muestra.hastaLaTinta) - 2);
                hastaX = std::min(hastaX, qRound(*cerca + muestra.hastaLaTinta) + 2);
            }
            const qsizetype tolerables = muestra.puntos.size() / 20;
            for (int y = 0; y + muestra.tamano.height() <= vista.height(); ++y) {
                for (int x = desdeX; x <= hastaX; ++x) {
                    qsizetype faltan = 0;
                    for (const QPoint &punto : muestra.puntos) {
                        if (!hayTinta(QPoint(x, y) + punto) && ++faltan > tolerables)
                            break;
                    }
                    if (faltan <= tolerables)
                        inicios << x - muestra.hastaLaTinta;
                }
            }
            if (cerca && !inicios.isEmpty())
                return inicios;
        }
        return inicios;
    };
    // Each letter drawn once, with how far from the text's start it begins.
    QList<QList<Muestra>> letras;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    for (qsizetype desde = 0; desde < texto.size();) {
        const qsizetype hasta = limites.toNextBoundary();
        const QString letra = texto.mid(desde, hasta - desde);
        if (!letra.trimmed().isEmpty())
            letras.append(dibujar(letra, medidas.horizontalAdvance(texto.left(desde)) * escala));
        desde = hasta;
    }
    if (letras.isEmpty())
        return true;
    // The first letter may match in more than one place: each is tried.
    for (const qreal inicio : hallar(letras.first(), std::nullopt)) {
        if (std::all_of(letras.cbegin() + 1, letras.cend(),
                        [&](const QList<Muestra> &letra) { return !hallar(letra, inicio).isEmpty(); }))
            return true;
    }
    return false;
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
            // Its text as it stands, then each item as the list shows it once
            // picked; and as it stood, afterwards.
            QLineEdit *edicion = lista->lineEdit();
            const int elegido = lista->currentIndex();
            const QString mostrado = lista->currentText();
            for (int i = -1; i < lista->count(); ++i) {
                if (i >= 0)
                    lista->setCurrentIndex(i);
                const QString texto = lista->currentText();
                if (!texto.isEmpty() && (!edicion || !SeVeEntero(edicion, texto)))
                    cortados << u"%1: «%2» en %3×%4"_s.arg(lista->objectName(), texto)
                                    .arg(edicion ? edicion->width() : 0)
                                    .arg(edicion ? edicion->height() : 0);
            }
            lista->setCurrentIndex(elegido);
            lista->setEditText(mostrado);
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
            if (!qobject_cast<QComboBox *>(edicion->parentWidget())) {
                const QString antes = edicion->text();
                edicion->setText(u"ÁÑgjp|27 64"_s);
                edicion->setCursorPosition(0);
                if (!SeVeEntero(edicion, edicion->text()))
                    cortados << Texto(edicion) + u": el texto no entra de alto"_s;
                edicion->setText(antes);
            }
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
    void elOjoVeLoCortado_data();
    void elOjoVeLoCortado();
    void nadaCortado_data();
    void nadaCortado();
};

void PruebaEstilos::elOjoVeLoCortado_data()
{
    QTest::addColumn<int>("sobra");
    QTest::addColumn<bool>("comoGuia");
    QTest::addColumn<bool>("entero");
    QTest::newRow("con lugar") << 8 << false << true;
    QTest::newRow("justo") << 0 << false << true;
    // Its clip is two pixels wider than the text's room: a few more cut.
    QTest::newRow("falta un poco") << -6 << false << false;
    // A grey hint tinted as text, as the lists' initial texts once were:
    // QLineEdit elides it where it would not elide the same text.
    QTest::newRow("guía elidida") << 0 << true << false;
}

void PruebaEstilos::elOjoVeLoCortado()
{
    QFETCH(int, sobra);
    QFETCH(bool, comoGuia);
    QFETCH(bool, entero);
    const QString texto = u"Bits de parada"_s;
    QLineEdit edicion;
    edicion.setFrame(false);
    QPalette paleta = edicion.palette();
    paleta.setColor(QPalette::PlaceholderText, paleta.color(QPalette::Text));
    edicion.setPalette(paleta);
    if (comoGuia)
        edicion.setPlaceholderText(texto);
    else
        edicion.setText(texto);
    edicion.setCursorPosition(0);
    // QLineEdit keeps two pixels on each side of its text.
    edicion.resize(edicion.fontMetrics().horizontalAdvance(texto) + 4 + sobra, edicion.sizeHint().height());
    QCOMPARE(SeVeEntero(&edicion, texto), entero);
}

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
