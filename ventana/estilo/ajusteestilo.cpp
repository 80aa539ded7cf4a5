// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "ajusteestilo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The room a line edit gives its text: QLineEdit's contents, less its text
// margins and the two pixels it keeps on each side.
QRect LugarDelTexto(const QLineEdit *edicion)
{
    QStyleOptionFrame opcion;
    opcion.initFrom(edicion);
    opcion.lineWidth = edicion->hasFrame()
        ? edicion->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, edicion)
        : 0;
    return edicion->style()
        ->subElementRect(QStyle::SE_LineEditContents, &opcion, edicion)
        .marginsRemoved(edicion->textMargins())
        .adjusted(2, 0, -2, 0);
}

// What an option button draws, its indicator and its caption.
QRect Dibujo(const QRadioButton *opcion)
{
    QStyleOptionButton estilo;
    estilo.initFrom(opcion);
    estilo.text = opcion->text();
    const QRect indicador = opcion->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &estilo, opcion);
    const QRect contenido = opcion->style()->subElementRect(QStyle::SE_RadioButtonContents, &estilo, opcion);
    const QSize texto = opcion->fontMetrics().size(Qt::TextShowMnemonic, opcion->text());
    QRect rotulo(QPoint(contenido.left(), 0), texto);
    rotulo.moveTop(contenido.top() + (contenido.height() - texto.height()) / 2);
    return indicador.united(rotulo).translated(opcion->pos());
}

// How many rows of pixels a tall and deep text takes in a line edit of this
// height: those that differ from the same edit, empty. A scratch edit beside
// it is drawn, so that what the user may have typed stays as it is.
int FilasDeTinta(const QLineEdit *edicion, int alto)
{
    QLineEdit muestra(edicion->parentWidget());
    muestra.setFont(edicion->font());
    muestra.setFrame(edicion->hasFrame());
    muestra.setAlignment(edicion->alignment());
    muestra.resize(edicion->width(), alto);
    const QImage vacia = muestra.grab().toImage();
    muestra.setText(u"ÁÉÑÜ¡gjpqy|"_s);
    const QImage llena = muestra.grab().toImage();
    int filas = 0;
    for (int y = 0; y < llena.height(); ++y) {
        for (int x = 0; x < llena.width(); ++x) {
            if (llena.pixel(x, y) != vacia.pixel(x, y)) {
                ++filas;
                break;
            }
        }
    }
    return filas;
}

// How much taller a line edit must be to draw its text whole. A font's
// ascent leaves out the accents on capitals, and at a scale the pixels fall
// otherwise than the logical metrics say, so the text is drawn to be seen.
// The edit is compared with one taller by 16, which moves a centred text by
// whole pixels at every scale of a quarter.
int FaltaDeAlto(const QLineEdit *edicion)
{
    const int holgada = FilasDeTinta(edicion, edicion->height() + 16);
    int alto = edicion->height();
    while (alto < edicion->height() + 16 && FilasDeTinta(edicion, alto) < holgada)
        ++alto;
    return alto - edicion->height();
}

// How much more room a control needs for its text, at least nothing.
QSize Falta(QWidget *control)
{
    QSize falta;
    if (auto *lista = qobject_cast<QComboBox *>(control); lista && lista->lineEdit()) {
        // The list puts its line edit where the style says once it gets its
        // resize event, which a hidden list gets only when shown: it is put
        // there now to be measured.
        QStyleOptionComboBox opcion;
        opcion.initFrom(lista);
        opcion.editable = true;
        opcion.frame = lista->hasFrame();
        lista->lineEdit()->setGeometry(lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion,
                                                                      QStyle::SC_ComboBoxEditField, lista));
        // Its text, the initial one while nothing is picked, and each item.
        int ancho = lista->fontMetrics().horizontalAdvance(lista->currentText());
        for (int i = 0; i < lista->count(); ++i)
            ancho = std::max(ancho, lista->fontMetrics().horizontalAdvance(lista->itemText(i)));
        const QRect lugar = LugarDelTexto(lista->lineEdit());
        falta = QSize(ancho - lugar.width(), lista->fontMetrics().height() - lugar.height());
    } else if (auto *boton = qobject_cast<QPushButton *>(control)) {
        QStyleOptionButton opcion;
        opcion.initFrom(boton);
        opcion.text = boton->text();
        const QRect lugar = boton->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, boton);
        falta = boton->fontMetrics().size(Qt::TextShowMnemonic, boton->text()) - lugar.size();
    } else if (auto *opcion = qobject_cast<QRadioButton *>(control)) {
        falta = opcion->sizeHint() - opcion->size();
    } else if (auto *etiqueta = qobject_cast<QLabel *>(control)) {
        falta = etiqueta->wordWrap()
            ? QSize(0, etiqueta->heightForWidth(etiqueta->width()) - etiqueta->height())
            : etiqueta->sizeHint() - etiqueta->size();
        if (etiqueta->text().isEmpty())
            falta = QSize();
    } else if (auto *edicion = qobject_cast<QLineEdit *>(control)) {
        falta = QSize(0, FaltaDeAlto(edicion));
    }
    return falta.expandedTo(QSize(0, 0));
}

// Whether the list's arrow shows: some styles (Adwaita) draw it only once
// the list is tall enough, and show a plain box below that. It is drawn to
// be seen, as the style would draw it.
bool SeVeLaFlecha(QComboBox *lista)
{
    QStyleOptionComboBox opcion;
    opcion.initFrom(lista);
    opcion.editable = true;
    opcion.frame = lista->hasFrame();
    opcion.subControls = QStyle::SC_All;
    const QRect flecha
        = lista->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, lista);
    QImage dibujo(lista->size(), QImage::Format_ARGB32_Premultiplied);
    dibujo.fill(Qt::transparent);
    QPainter pintor(&dibujo);
    lista->style()->drawComplexControl(QStyle::CC_ComboBox, &opcion, &pintor, lista);
    pintor.end();
    const QRect dentro = flecha.intersected(dibujo.rect());
    for (int y = dentro.top(); y <= dentro.bottom(); ++y) {
        for (int x = dentro.left(); x <= dentro.right(); ++x) {
            if (dibujo.pixel(x, y) != dibujo.pixel(dentro.topLeft()))
                return true;
        }
    }
    return false;
}

void Agrandar(QWidget *control)
{
    if (auto *lista = qobject_cast<QComboBox *>(control)) {
        const int hasta = std::max(lista->height(), lista->minimumSizeHint().height());
        while (lista->height() < hasta && !SeVeLaFlecha(lista))
            lista->resize(lista->width(), lista->height() + 1);
    }
    // A list's and a button's room grows with them one for one; a second
    // look makes sure.
    for (int vez = 0; vez < 3; ++vez) {
        const QSize falta = Falta(control);
        if (falta.isNull())
            return;
        control->resize(control->size() + falta);
    }
}

// The frame grows to hold what its option buttons draw, inside its line and
// below its title; a button that would touch the title moves down, and those
// below it with it.
void AjustarMarco(QGroupBox *marco)
{
    QList<QRadioButton *> opciones = marco->findChildren<QRadioButton *>();
    std::sort(opciones.begin(), opciones.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
    for (QRadioButton *opcion : opciones)
        Agrandar(opcion);
    QStyleOptionGroupBox estilo;
    estilo.initFrom(marco);
    estilo.text = marco->title();
    estilo.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const int borde = marco->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &estilo, marco);
    const QRect rotulo
        = marco->style()->subControlRect(QStyle::CC_GroupBox, &estilo, QStyle::SC_GroupBoxLabel, marco);
    int desde = rotulo.bottom() + 1;
    int bajar = 0;
    for (QRadioButton *opcion : opciones) {
        opcion->move(opcion->x(), opcion->y() + bajar);
        const QRect dibujo = Dibujo(opcion);
        if (dibujo.top() < desde) {
            bajar += desde - dibujo.top();
            opcion->move(opcion->x(), opcion->y() + desde - dibujo.top());
        }
        desde = Dibujo(opcion).bottom() + 1;
    }
    QSize tamano = marco->size();
    for (QRadioButton *opcion : opciones) {
        const QRect dibujo = Dibujo(opcion);
        tamano = tamano.expandedTo(QSize(dibujo.right() + 1 + borde, dibujo.bottom() + 1 + borde));
    }
    const int titulo = marco->fontMetrics().horizontalAdvance(marco->title());
    if (titulo > rotulo.width())
        tamano.rwidth() += titulo - rotulo.width();
    marco->resize(tamano);
    // The panel the buttons stand on covers the frame.
    if (!opciones.isEmpty() && opciones.first()->parentWidget() != marco)
        opciones.first()->parentWidget()->resize(tamano);
}

// Those after a control that grew move away from it, in their own group:
// right when they stood to its right, down when they stood below it.
void Apartar(const QList<QWidget *> &grupo, const QList<QRect> &antes)
{
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        bool movido = false;
        for (qsizetype a = 0; a < grupo.size(); ++a) {
            for (qsizetype b = 0; b < grupo.size(); ++b) {
                QWidget *otro = grupo[b];
                const QRect ahora = grupo[a]->geometry();
                if (a == b || !ahora.intersects(otro->geometry()))
                    continue;
                if (antes[b].left() > antes[a].right()) {
                    const int hueco = std::min(antes[b].left() - antes[a].right() - 1, 4);
                    otro->move(ahora.right() + 1 + hueco, otro->y());
                } else if (antes[b].top() > antes[a].bottom()) {
                    const int hueco = std::min(antes[b].top() - antes[a].bottom() - 1, 4);
                    otro->move(otro->x(), ahora.bottom() + 1 + hueco);
                } else {
                    continue;
                }
                movido = true;
            }
        }
        if (!movido)
            return;
    }
}

} // namespace

void AjustarAlEstilo(QWidget *area, const QList<QList<QWidget *>> &grupos)
{
    QSize tamano = area->size();
    for (const QList<QWidget *> &grupo : grupos) {
        QList<QRect> antes;
        QRect juntos;
        for (QWidget *control : grupo) {
            antes << control->geometry();
            juntos |= control->geometry();
        }
        for (QWidget *control : grupo) {
            if (auto *marco = qobject_cast<QGroupBox *>(control))
                AjustarMarco(marco);
            else
                Agrandar(control);
        }
        Apartar(grupo, antes);
        QRect ahora;
        for (QWidget *control : grupo)
            ahora |= control->geometry();
        // The margins it had to the area's edges are kept.
        tamano = tamano.expandedTo(QSize(ahora.right() + area->width() - juntos.right(),
                                         ahora.bottom() + area->height() - juntos.bottom()));
    }
    area->setFixedSize(tamano);
}
