// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/cuentas.h"
#include "serie/diagnostico.h"

#include <QTest>

#include <cerrno>
#include <cstring>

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
    QTest::addColumn<QString>("descripcion");
    const QString uso = QStringLiteral("El puerto 2 (/nodo/ttyUSB0) está en uso por otro programa. Ciérrelo "
                                       "y vuelva a intentar.");
    QTest::newRow("no existe") << ENOENT << false
                               << "No se encontró el dispositivo del puerto 2 (/nodo/ttyUSB0): ¿se "
                                  "desconectó el adaptador?";
    QTest::newRow("desenchufado") << ENXIO << false
                                  << "No se encontró el dispositivo del puerto 2 (/nodo/ttyUSB0): ¿se "
                                     "desconectó el adaptador?";
    QTest::newRow("sin permiso") << EACCES << true
                                 << "No tiene permiso para usar el puerto 2 (/nodo/ttyUSB0). El "
                                    "dispositivo pertenece al grupo «dialout»: agregue su usuario a ese "
                                    "grupo (sudo usermod -aG dialout $USER) y vuelva a iniciar la sesión.";
    QTest::newRow("exclusivo") << EBUSY << false << uso;
    // The errno alone does not decide: with sinPermiso false, EPERM gives the same "in use" text
    // as EBUSY.
    QTest::newRow("negado con permiso") << EPERM << false << uso;
    // The system's own words depend on the locale, so the expected text is built from strerror too
    // and not written out.
    QTest::newRow("otro") << EIO << false
                          << u"No se pudo abrir el puerto 2 (/nodo/ttyUSB0): "_s
            + QString::fromLocal8Bit(std::strerror(EIO));
}

void PruebaDiagnostico::diagnosticoDeApertura()
{
    QFETCH(int, codigo);
    QFETCH(bool, sinPermiso);
    QFETCH(QString, descripcion);
    EstadoRuta ruta;
    ruta.sinPermiso = sinPermiso;
    // The group is filled in for each row, but only the "sin permiso" text names it.
    ruta.grupo = QStringLiteral("dialout");
    // The last argument is the port as the messages show it, number and path together.
    QCOMPARE(DiagnosticarApertura(codigo, ruta, QStringLiteral("2 (/nodo/ttyUSB0)")), descripcion);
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
