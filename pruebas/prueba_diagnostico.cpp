// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/cuentas.h"
#include "serie/diagnostico.h"

#include <QTest>

#include <cerrno>

using namespace Qt::StringLiterals;

// Checks the texts a user reads when a port does not open, and the names shown for account
// numbers. The first test feeds DiagnosticarApertura an errno value and a hand-filled EstadoRuta,
// so each kind of failure can be had without hardware. The second asks NombreDeUsuario and
// NombreDeGrupo for a known number and for one with no account.
class PruebaDiagnostico : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void diagnosticoDeApertura_data();
    void diagnosticoDeApertura();
    void nombresDeCuentas_data();
    void nombresDeCuentas();
};

void PruebaDiagnostico::diagnosticoDeApertura_data()
{
    // What the system said of the open, and of the path: no device needed.
    QTest::addColumn<int>("codigo");
    QTest::addColumn<bool>("sinPermiso");
    QTest::addColumn<TipoFalla>("tipo");
    using enum TipoFalla;
    QTest::newRow("no existe") << ENOENT << false << NoExiste;
    QTest::newRow("desenchufado") << ENXIO << false << NoExiste;
    QTest::newRow("sin permiso") << EACCES << true << SinPermiso;
    QTest::newRow("exclusivo") << EBUSY << false << EnUso;
    // Denied although the user may read and write it: a security module,
    // or a program that holds it.
    QTest::newRow("negado con permiso") << EPERM << false << EnUso;
    QTest::newRow("otro") << EIO << false << Sistema;
}

void PruebaDiagnostico::diagnosticoDeApertura()
{
    QFETCH(int, codigo);
    QFETCH(bool, sinPermiso);
    QFETCH(TipoFalla, tipo);
    EstadoRuta ruta;
    ruta.sinPermiso = sinPermiso;
    ruta.grupo = QStringLiteral("dialout");
    QCOMPARE(DiagnosticarApertura(codigo, ruta, QStringLiteral("2 (/nodo/ttyUSB0)")).tipo, tipo);
}

void PruebaDiagnostico::nombresDeCuentas_data()
{
    // Every Debian machine has root in its own files; no account has a
    // number this high.
    QTest::addColumn<uint>("numero");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("grupo");
    QTest::newRow("root") << 0u << u"root"_s << u"root"_s;
    // Without an account the number itself comes back as decimal text, for the user and the group
    // alike.
    QTest::newRow("sin cuenta") << 4294967293u << u"4294967293"_s << u"4294967293"_s;
}

void PruebaDiagnostico::nombresDeCuentas()
{
    QFETCH(uint, numero);
    QFETCH(QString, usuario);
    QFETCH(QString, grupo);
    QCOMPARE(NombreDeUsuario(numero), usuario);
    QCOMPARE(NombreDeGrupo(numero), grupo);
}

QTEST_GUILESS_MAIN(PruebaDiagnostico)
#include "prueba_diagnostico.moc"
