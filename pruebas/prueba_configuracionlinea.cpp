// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/configuracionlinea.h"
#include "serie/errorpuerto.h"

#include <QTest>

// Checks the parser of line settings from both sides: malformed texts must throw ErrorPuerto with
// a message about the line's configuration, and two correct ones must give the expected fields.
class PruebaConfiguracionLinea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settingsMalFormados_data();
    void settingsMalFormados();
    void settingsCorrectos();
};

void PruebaConfiguracionLinea::settingsMalFormados_data()
{
    QTest::addColumn<QString>("settings");
    QTest::newRow("vacio") << "";
    QTest::newRow("campos vacios") << ", , , ";
    QTest::newRow("sin velocidad") << ", n, 8, 1";
    // The separator is a comma and a space; commas alone are refused.
    QTest::newRow("sin espacios") << "9600,n,8,1";
    QTest::newRow("tres campos") << "9600, n, 8";
    QTest::newRow("cinco campos") << "9600, n, 8, 1, 1";
    // One above 9600: a speed must be in the list, not merely within a range.
    QTest::newRow("velocidad fuera de lista") << "9601, n, 8, 1";
    QTest::newRow("paridad mayuscula") << "9600, N, 8, 1";
    QTest::newRow("paridad desconocida") << "9600, m, 8, 1";
    QTest::newRow("9 bits") << "9600, n, 9, 1";
    QTest::newRow("3 bits") << "9600, n, 3, 1";
    QTest::newRow("parada 3") << "9600, n, 8, 3";
    QTest::newRow("parada con coma") << "9600, n, 8, 1,5";
    // Nothing is trimmed, so one trailing space is enough to refuse the text.
    QTest::newRow("espacio al final") << "9600, n, 8, 1 ";
}

void PruebaConfiguracionLinea::settingsMalFormados()
{
    QFETCH(QString, settings);
    try {
        LeerSettings(settings);
        // Reached only if LeerSettings returned without throwing.
        QFAIL("se aceptó");
    } catch (const ErrorPuerto &error) {
        // Only the start is compared, which leaves the rest of the message free to change.
        QVERIFY2(error.Descripcion().startsWith(QStringLiteral("La configuración de la línea")),
                 qPrintable(error.Descripcion()));
    }
}

void PruebaConfiguracionLinea::settingsCorrectos()
{
    const ConfiguracionLinea linea = LeerSettings(QStringLiteral("1200, o, 5, 1.5"));
    QCOMPARE(linea.velocidad, 1200);
    QCOMPARE(linea.paridad, Paridad::Impar);
    QCOMPARE(linea.bitsDatos, 5);
    QCOMPARE(linea.bitsParada, BitsParada::UnoYMedio);
    // 4 data bits is accepted here, while the table above refuses 3.
    QCOMPARE(LeerSettings(QStringLiteral("128000, e, 4, 2")).bitsParada, BitsParada::Dos);
}

QTEST_GUILESS_MAIN(PruebaConfiguracionLinea)
#include "prueba_configuracionlinea.moc"
