// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "ajusteestilo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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
        // The height the style asks for its text, accents and descenders
        // included (Adwaita's is taller than the window's design).
        falta = QSize(0, edicion->minimumSizeHint().height() - edicion->height());
    }
    return falta.expandedTo(QSize(0, 0));
}

void Agrandar(QWidget *control)
{
    // A list as tall as its style asks: Adwaita draws no arrow below that,
    // only a plain box.
    if (auto *lista = qobject_cast<QComboBox *>(control))
        lista->resize(lista->width(), std::max(lista->height(), lista->minimumSizeHint().height()));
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

// The control a label names: its buddy, or else the one to its right that
// shares most of its height («Comando a enviar:» and the red label). A label
// with no text yet, as the red label, names nothing.
qsizetype Nombrado(const QList<QWidget *> &grupo, const QList<QRect> &antes, qsizetype a)
{
    const auto *etiqueta = qobject_cast<const QLabel *>(grupo[a]);
    if (!etiqueta || etiqueta->text().isEmpty())
        return -1;
    if (etiqueta->buddy())
        return grupo.indexOf(etiqueta->buddy());
    qsizetype nombrado = -1;
    int comun = 0;
    for (qsizetype b = 0; b < grupo.size(); ++b) {
        const int alto
            = std::min(antes[a].bottom(), antes[b].bottom()) - std::max(antes[a].top(), antes[b].top());
        if (antes[b].left() > antes[a].right() && alto > comun) {
            nombrado = b;
            comun = alto;
        }
    }
    return nombrado;
}

// A label stays level with the control it names, wherever that moved: a
// list pushed down a row would otherwise stand beside the next one's label.
bool Nivelar(const QList<QWidget *> &grupo, const QList<QRect> &antes)
{
    bool movido = false;
    for (qsizetype a = 0; a < grupo.size(); ++a) {
        const qsizetype b = Nombrado(grupo, antes, a);
        if (b < 0)
            continue;
        const int bajar = (grupo[b]->y() - antes[b].y()) - (grupo[a]->y() - antes[a].y());
        if (bajar != 0) {
            grupo[a]->move(grupo[a]->x(), grupo[a]->y() + bajar);
            movido = true;
        }
    }
    return movido;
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
        // A label that came down with its control may now stand on another.
        if (Nivelar(grupo, antes))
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
