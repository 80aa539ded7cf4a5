// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The README's table of what each driver sends is the driver table itself,
// row for row, so that the user reads what TQX does.

#include "serie/controladores.h"

#include <QFile>
#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Tells which stop bits a driver takes with 5 data bits, trying the cases in order. A row whose
// fewest data bits are 7 gets the dash whatever its other fields say.
QString Parada(const Controlador &fila)
{
    if (fila.menosBitsDatos > 5)
        return u"—"_s; // 5 data bits are refused outright
    if (!fila.masDeUnaParada)
        return u"solo 1"_s;
    // There is no default, so a compiler that checks enum switches can point at a new value.
    // Desconocida leaves the switch and reads as one stop bit.
    switch (fila.parada) {
    case ParadaConCincoBits::UnoYMedio:
        return u"1 y 1.5"_s;
    case ParadaConCincoBits::Dos:
        return u"1 y 2"_s;
    case ParadaConCincoBits::Desconocida:
        break;
    }
    return u"solo 1"_s;
}

QString Velocidad(VelocidadDelChip velocidad)
{
    switch (velocidad) {
    case VelocidadDelChip::Exacta:
        return u"la pedida"_s;
    case VelocidadDelChip::Informada:
        return u"la más cercana del chip, que el controlador informa"_s;
    case VelocidadDelChip::Redondeada:
        break;
    }
    return u"la más cercana del chip, sin informarla"_s;
}

// Puts each name of a comma list in backticks: "a.c, b.c" becomes "`a.c`, `b.c`". An empty list
// still splits into one empty name and gives "``".
QString Fuentes(QLatin1StringView fuentes)
{
    QStringList nombres = QString(fuentes).split(u", "_s);
    for (QString &nombre : nombres)
        nombre = u'`' + nombre + u'`';
    return nombres.join(u", "_s);
}

// The rows of the first table after `titulo`, without its header, each cell
// trimmed.
QList<QStringList> Tabla(const QString &texto, const QString &titulo)
{
    QList<QStringList> filas;
    // Without the title in the text, section() gives an empty string; the table is then empty and
    // the row count fails the test.
    const QStringList lineas = texto.section(titulo, 1).split(u'\n');
    bool dentro = false;
    for (const QString &linea : lineas) {
        // Prose between the title and the table is skipped; after the table has begun, the first
        // line without a leading bar ends it.
        if (!linea.startsWith(u'|')) {
            if (dentro)
                break;
            continue;
        }
        dentro = true;
        // The outer bars go before the split, or each row would gain an empty cell at both ends:
        // "|a|b|" leaves "a|b". The line must end in its bar, with no space after it.
        QStringList celdas = linea.mid(1, linea.size() - 2).split(u'|');
        for (QString &celda : celdas)
            celda = celda.trimmed();
        filas << celdas;
    }
    // The first two rows are the column names and the dashes under them.
    return filas.mid(2);
}

} // namespace

class PruebaTablaControladores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laDelReadme();
};

void PruebaTablaControladores::laDelReadme()
{
    QFile readme(QStringLiteral(TQX_README));
    QVERIFY2(readme.open(QIODevice::ReadOnly), qPrintable(readme.errorString()));
    const QList<QStringList> filas
        = Tabla(QString::fromUtf8(readme.readAll()), u"### Bits de datos y de parada"_s);

    QList<QStringList> esperadas;
    // Cells follow the README's column order and rows the order of Controladores(), so moving
    // either one means moving the other.
    for (const Controlador &fila : Controladores())
        esperadas << QStringList{fila.puerto,
                                 u'`' + fila.nombre + u'`',
                                 TextoBitsDatos(fila),
                                 fila.paridad ? u"sí"_s : u"no"_s,
                                 fila.masDeUnaParada ? u"1 y 2"_s : u"solo 1"_s,
                                 Parada(fila),
                                 Velocidad(fila.velocidad),
                                 Fuentes(fila.fuentes)};
    // Any other driver: 5 to 8 as termios says, and one stop bit with 5.
    esperadas << QStringList{u"cualquier otro (`ttymxc`…)"_s,
                             u"—"_s,
                             u"5 a 8"_s,
                             u"sí"_s,
                             u"1 y 2"_s,
                             u"solo 1"_s,
                             u"la que informa el controlador"_s,
                             u"—"_s};
    // A failed QCOMPARE returns from the test, so the loop below never indexes past the end of
    // either list.
    QCOMPARE(filas.size(), esperadas.size());
    for (qsizetype i = 0; i < filas.size(); ++i)
        QCOMPARE(filas[i].join(u" | "_s), esperadas[i].join(u" | "_s));
}

QTEST_GUILESS_MAIN(PruebaTablaControladores)
#include "prueba_tablacontroladores.moc"
