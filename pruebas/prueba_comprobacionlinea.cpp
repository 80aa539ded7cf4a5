// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/comprobacionlinea.h"
#include "serie/configuracionlinea.h"
#include "serie/dispositivoabierto.h"

#include <QTest>

#include <optional>

// Checks how the line asked for, as a settings text, is compared with the line a device gives
// back. Each row holds both sides and what its driver's reported speed is worth, and the expected
// text is the list of differences. The values read come from the table, so no port is needed.
class PruebaComprobacionLinea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineaLeida_data();
    void lineaLeida();
};

void PruebaComprobacionLinea::lineaLeida_data()
{
    QTest::addColumn<QString>("pedida");
    QTest::addColumn<bool>("leyo");
    QTest::addColumn<quint32>("velocidad");
    QTest::addColumn<int>("bits");
    QTest::addColumn<Paridad>("paridad");
    QTest::addColumn<bool>("dosParadas");
    QTest::addColumn<VelocidadDelChip>("chip");
    QTest::addColumn<QString>("diferencias"); // empty: the same line
    const auto informada = VelocidadDelChip::Informada;
    QTest::newRow("igual") << "9600, n, 8, 1" << true << 9600u << 8 << Paridad::Ninguna << false << informada
                           << "";
    // The line read back has one flag for more than one stop bit, so 1.5 asked for with 5 data
    // bits matches dosParadas set.
    QTest::newRow("1.5 es CSTOPB") << "1200, o, 5, 1.5" << true << 1200u << 5 << Paridad::Impar << true
                                   << informada << "";
    QTest::newRow("velocidad") << "7200, n, 8, 1" << true << 9600u << 8 << Paridad::Ninguna << false
                               << informada << "velocidad 9600 en lugar de 7200";
    // 115384 is 184 above 115200, about 0.16 %, and counts as the same speed because the chip's
    // own speed is Informada.
    QTest::newRow("la del chip, cerca")
        << "115200, n, 8, 1" << true << 115384u << 8 << Paridad::Ninguna << false << informada << "";
    // 115200 is 10 % below 128000: too far to pass even with Informada.
    QTest::newRow("la del chip, lejos") << "128000, n, 8, 1" << true << 115200u << 8 << Paridad::Ninguna
                                        << false << informada << "velocidad 115200 en lugar de 128000";
    // A driver that keeps the speed asked for and gives back another did
    // not set it, however near: a UART clipped to what its clock makes.
    QTest::newRow("cerca, de un controlador que no la informa")
        << "115200, n, 8, 1" << true << 115384u << 8 << Paridad::Ninguna << false
        << VelocidadDelChip::Redondeada << "velocidad 115384 en lugar de 115200";
    QTest::newRow("cerca, de uno que envía la pedida")
        << "9600, n, 8, 1" << true << 9601u << 8 << Paridad::Ninguna << false << VelocidadDelChip::Exacta
        << "velocidad 9601 en lugar de 9600";
    QTest::newRow("la pedida, de uno que no la informa")
        << "128000, n, 8, 1" << true << 128000u << 8 << Paridad::Ninguna << false
        << VelocidadDelChip::Redondeada << "";
    // The speed matches and is left out; the rest follows in the order data bits, parity, stop
    // bits.
    QTest::newRow("todo distinto") << "9600, e, 7, 2" << true << 9600u << 8 << Paridad::Ninguna << false
                                   << informada
                                   << "8 bits de datos en lugar de 7, sin paridad en lugar de paridad "
                                      "par, otros bits de parada";
    // The zeros are placeholders: with leyo false they never reach the comparison.
    QTest::newRow("no se pudo leer") << "9600, n, 8, 1" << false << 0u << 0 << Paridad::Ninguna << false
                                     << informada << "no se pudo leer su configuración";
}

void PruebaComprobacionLinea::lineaLeida()
{
    QFETCH(QString, pedida);
    QFETCH(bool, leyo);
    QFETCH(quint32, velocidad);
    QFETCH(int, bits);
    QFETCH(Paridad, paridad);
    QFETCH(bool, dosParadas);
    QFETCH(VelocidadDelChip, chip);
    QFETCH(QString, diferencias);
    std::optional<LineaLeida> leida;
    // An empty optional stands for a line that could not be read.
    if (leyo)
        leida = LineaLeida{velocidad, bits, paridad, dosParadas};
    // No difference comes back without a value, which value_or turns into the table's empty text.
    QCOMPARE(DiferenciasDeLinea(LeerSettings(pedida), leida, chip).value_or(QString()), diferencias);
}

QTEST_GUILESS_MAIN(PruebaComprobacionLinea)
#include "prueba_comprobacionlinea.moc"
