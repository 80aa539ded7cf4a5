// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/parametrosserie.h"

#include <QTest>

// Checks the functions that turn list choices into serial port parameters, with plain values and
// no window. A choice is kept as a code that is its list position plus one, so 0 stands for
// nothing chosen. The rows follow a code through its whole path: stored from a list position,
// checked for missing choices, and joined into the settings text. The expected list contents pin
// the order on which the codes depend, and the last test returns everything to the unchosen state.
Q_DECLARE_METATYPE(ListaSerie)
Q_DECLARE_METATYPE(ParametrosSerie)

class PruebaParametrosSerie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each slot with the one of the same name plus _data and runs it once for each
    // row, so the two must be renamed together.
    void armarSettings_data();
    void armarSettings();
    void validarParametros_data();
    void validarParametros();
    void elegirItem_data();
    void elegirItem();
    void itemsDeLasListas();
    void reiniciar();
};

namespace {

// All five arguments have the same type, so a swapped pair still compiles: keep the order port,
// speed, data bits, parity, stop bits.
ParametrosSerie Parametros(qint16 puerto, qint16 velocidad, qint16 bitsDatos, qint16 paridad,
                           qint16 bitParada)
{
    ParametrosSerie p;
    p.Puerto = puerto;
    p.Velocidad = velocidad;
    p.BitsDatos = bitsDatos;
    p.Paridad = paridad;
    p.BitParada = bitParada;
    return p;
}

} // namespace

void PruebaParametrosSerie::armarSettings_data()
{
    QTest::addColumn<ParametrosSerie>("parametros");
    QTest::addColumn<QString>("settings");

    // Speed code 5 is the fifth speed, 9600; data bits code 5 is 8; parity code 3 is n; stop code
    // 1 is 1. The port is not part of the text.
    QTest::newRow("9600 n 8 1") << Parametros(1, 5, 5, 3, 1) << "9600, n, 8, 1";
    QTest::newRow("115200 e 7 2") << Parametros(1, 10, 4, 1, 3) << "115200, e, 7, 2";
    QTest::newRow("1200 o 5 1.5") << Parametros(1, 1, 2, 2, 2) << "1200, o, 5, 1.5";
    QTest::newRow("128000 4 bits") << Parametros(1, 11, 1, 3, 1) << "128000, n, 4, 1";
    QTest::newRow("todo cero") << Parametros(0, 0, 0, 0, 0) << ", , , ";
    // Each code is just outside its list: 12 of 11 speeds, 6 of 5 data bits, 4 of 3 parities, and
    // a negative stop bit. Such a code gives an empty piece, while the separators stay.
    QTest::newRow("fuera de tabla") << Parametros(1, 12, 6, 4, -1) << ", , , ";
    QTest::newRow("solo velocidad") << Parametros(0, 5, 0, 0, 0) << "9600, , , ";
}

void PruebaParametrosSerie::armarSettings()
{
    QFETCH(ParametrosSerie, parametros);
    QFETCH(QString, settings);
    QCOMPARE(ArmarSettings(parametros), settings);
}

void PruebaParametrosSerie::validarParametros_data()
{
    QTest::addColumn<ParametrosSerie>("parametros");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("titulo");

    QTest::newRow("nada") << Parametros(0, 0, 0, 0, 0) << false << "No se configuro el Puerto"
                          << "Error Puerto";
    QTest::newRow("solo puerto") << Parametros(1, 0, 0, 0, 0) << false << "No se configuro el Velocidad"
                                 << "Error Velocidad";
    QTest::newRow("sin bits de datos") << Parametros(1, 5, 0, 3, 1) << false << "No se configuro el BitsDatos"
                                       << "Error BitsDatos";
    // Parity and stop bits are both missing here, and only the first in checking order is
    // reported.
    QTest::newRow("paridad antes que parada")
        << Parametros(1, 5, 5, 0, 0) << false << "No se configuro el Paridad"
        << "Error Paridad";
    QTest::newRow("sin bit de parada")
        << Parametros(9, 11, 1, 1, 0) << false << "No se configuro el BitParada"
        << "Error BitParada";
    QTest::newRow("completo") << Parametros(1, 5, 5, 3, 1) << true << QString() << QString();
    // 40 is beyond every list and still passes, because this check looks only for zero; the range
    // is reported when the item is stored.
    QTest::newRow("solo prueba el cero") << Parametros(40, 40, 40, 40, 40) << true << QString() << QString();
}

void PruebaParametrosSerie::validarParametros()
{
    QFETCH(ParametrosSerie, parametros);
    QFETCH(bool, valido);
    QFETCH(QString, mensaje);
    QFETCH(QString, titulo);

    const std::optional<Falla> falla = FaltaElegir(parametros);
    QCOMPARE(!falla, valido);
    // The explicit optional gives both branches a common type, which nullopt and a bare Falla do
    // not have.
    const std::optional<Falla> esperado
        = valido ? std::nullopt : std::optional<Falla>(Falla{TipoFalla::SinElegir, mensaje, titulo});
    QCOMPARE(falla, esperado);
}

void PruebaParametrosSerie::elegirItem_data()
{
    QTest::addColumn<ListaSerie>("lista");
    QTest::addColumn<int>("posicion");
    QTest::addColumn<ParametrosSerie>("esperado");
    QTest::addColumn<QString>("mensaje");

    QTest::newRow("primer puerto") << ListaSerie::Puerto << 0 << Parametros(1, 0, 0, 0, 0) << QString();
    QTest::newRow("ultimo puerto") << ListaSerie::Puerto << 8 << Parametros(9, 0, 0, 0, 0) << QString();
    // Position -1, no item selected, is stored as -1 + 1 = 0 and also reported.
    QTest::newRow("ninguno puerto") << ListaSerie::Puerto << -1 << Parametros(0, 0, 0, 0, 0)
                                    << "Error Carga de Puerto";
    // Position 9 is past the nine ports, yet 10 is stored along with the failure: a caller cannot
    // take a failure to mean that nothing changed.
    QTest::newRow("puerto 10") << ListaSerie::Puerto << 9 << Parametros(10, 0, 0, 0, 0)
                               << "Error Carga de Puerto";
    QTest::newRow("ultima velocidad")
        << ListaSerie::Velocidad << 10 << Parametros(0, 11, 0, 0, 0) << QString();
    QTest::newRow("velocidad 12") << ListaSerie::Velocidad << 11 << Parametros(0, 12, 0, 0, 0)
                                  << "Error Carga de Velocidad";
    QTest::newRow("bits de datos 6") << ListaSerie::BitsDatos << 5 << Parametros(0, 0, 6, 0, 0)
                                     << "Error Carga de BitsDatos";
    QTest::newRow("paridad ninguno") << ListaSerie::Paridad << 2 << Parametros(0, 0, 0, 3, 0) << QString();
    QTest::newRow("paridad 4") << ListaSerie::Paridad << 3 << Parametros(0, 0, 0, 4, 0)
                               << "Error Carga de Paridad";
    QTest::newRow("parada ninguna") << ListaSerie::BitParada << -1 << Parametros(0, 0, 0, 0, 0)
                                    << "Error Carga de BitParada";
}

void PruebaParametrosSerie::elegirItem()
{
    QFETCH(ListaSerie, lista);
    QFETCH(int, posicion);
    QFETCH(ParametrosSerie, esperado);
    QFETCH(QString, mensaje);

    ParametrosSerie parametros;
    const std::optional<Falla> falla = GuardarItem(parametros, lista, static_cast<qint16>(posicion));
    // Comparing the whole struct also shows that the other four fields stayed at zero.
    QCOMPARE(parametros, esperado);
    const std::optional<Falla> fallaEsperada = mensaje.isEmpty()
        ? std::nullopt
        : std::optional<Falla>(Falla{TipoFalla::FueraDeLista, mensaje, "Error Fatal"});
    QCOMPARE(falla, fallaEsperada);
}

void PruebaParametrosSerie::itemsDeLasListas()
{
    // Order matters as much as content here: an item inserted in the middle would shift the codes
    // of those after it.
    QCOMPARE(ItemsLista(ListaSerie::Puerto), (QList<QString>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    QCOMPARE(ItemsLista(ListaSerie::Velocidad),
             (QList<QString>{"1200", "2400", "4800", "7200", "9600", "14400", "19200", "38400", "57600",
                             "115200", "128000"}));
    QCOMPARE(ItemsLista(ListaSerie::BitsDatos), (QList<QString>{"4", "5", "6", "7", "8"}));
    QCOMPARE(ItemsLista(ListaSerie::Paridad), (QList<QString>{"Par", "Impar", "Ninguno"}));
    QCOMPARE(ItemsLista(ListaSerie::BitParada), (QList<QString>{"1", "1.5", "2"}));
}

void PruebaParametrosSerie::reiniciar()
{
    // Every field starts nonzero, so a reset that skipped one would show.
    ParametrosSerie parametros = Parametros(3, 4, 5, 2, 1);
    ReiniciarParametros(parametros);
    QCOMPARE(ArmarSettings(parametros), ", , , ");
    // The settings text leaves the port out, so it needs its own comparison.
    QCOMPARE(parametros.Puerto, qint16(0));
    QVERIFY(FaltaElegir(parametros));
}

QTEST_APPLESS_MAIN(PruebaParametrosSerie)
#include "prueba_parametrosserie.moc"
