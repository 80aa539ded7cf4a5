// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/bloqueo.h"
#include "serie/cuentas.h"
#include "serie/diagnostico.h"

#include <QTest>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

class PruebaDiagnostico : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void diagnosticoDeApertura_data();
    void diagnosticoDeApertura();
    void carpetaDeBloqueoQueNoLoToma_data();
    void carpetaDeBloqueoQueNoLoToma();
    void bloqueoQueSobro_data();
    void bloqueoQueSobro();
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
    QTest::newRow("negado con permiso") << EPERM << false << uso;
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
    ruta.grupo = QStringLiteral("dialout");
    QCOMPARE(DiagnosticarApertura(codigo, ruta, QStringLiteral("2 (/nodo/ttyUSB0)")), descripcion);
}

void PruebaDiagnostico::carpetaDeBloqueoQueNoLoToma_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("descripcion");
    // No program has the port: the folder is full.
    QTest::newRow("llena") << ENOSPC
                           << "TQX no pudo crear el archivo de bloqueo /run/lock/LCK..ttyUSB0 del puerto 2 "
                              "(/nodo/ttyUSB0): la carpeta está llena. Ningún programa tiene el puerto por "
                              "eso; libere lugar en la carpeta y vuelva a intentar.";
    QTest::newRow("solo lectura") << EROFS
                                  << u"TQX no pudo crear el archivo de bloqueo /run/lock/LCK..ttyUSB0 del "
                                     "puerto 2 (/nodo/ttyUSB0): "_s
            + QString::fromLocal8Bit(std::strerror(EROFS));
}

void PruebaDiagnostico::carpetaDeBloqueoQueNoLoToma()
{
    QFETCH(int, codigo);
    QFETCH(QString, descripcion);
    QCOMPARE(SinBloqueo(codigo, QStringLiteral("/run/lock/LCK..ttyUSB0"),
                        QStringLiteral("2 (/nodo/ttyUSB0)")),
             descripcion);
}

void PruebaDiagnostico::bloqueoQueSobro_data()
{
    // A lock whose process no longer exists, such as root's left by a
    // killed "sudo minicom": only where TQX makes its own does it matter.
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<bool>("borrable");
    QTest::addColumn<bool>("rechaza");
    const QString propio = QStringLiteral("/run/lock/LCK..ttyUSB0");
    QTest::newRow("donde va el propio, ajeno") << propio << false << true;
    QTest::newRow("donde va el propio, borrable") << propio << true << false;
    QTest::newRow("en otra carpeta, ajeno") << QStringLiteral("/var/tmp/LCK..ttyUSB0") << false << false;
}

void PruebaDiagnostico::bloqueoQueSobro()
{
    QFETCH(QString, archivo);
    QFETCH(bool, borrable);
    QFETCH(bool, rechaza);
    Bloqueo bloqueo;
    bloqueo.tipo = Bloqueo::Tipo::Abandonado;
    bloqueo.archivo = archivo;
    bloqueo.pid = 4321;
    bloqueo.dueno = 0; // root, whose name every machine's own files have
    bloqueo.borrable = borrable;
    const std::optional<QString> rechazo
        = RechazoPorBloqueo({bloqueo}, QStringLiteral("/run/lock/LCK..ttyUSB0"),
                            QStringLiteral("2 (/nodo/ttyUSB0)"));
    QCOMPARE(rechazo.has_value(), rechaza);
    if (rechaza)
        QCOMPARE(*rechazo,
                 u"Ningún programa usa el puerto 2 (/nodo/ttyUSB0), pero su archivo de bloqueo "
                 "/run/lock/LCK..ttyUSB0 quedó de un proceso que ya no existe (proceso 4321). El archivo es "
                 "de «root» y este usuario no puede borrarlo: bórrelo con «sudo rm /run/lock/LCK..ttyUSB0» y "
                 "vuelva a intentar."_s);
}

void PruebaDiagnostico::nombresDeCuentas_data()
{
    // Every Debian machine has root in its own files; no account has a
    // number this high.
    QTest::addColumn<uint>("numero");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("grupo");
    QTest::newRow("root") << 0u << u"root"_s << u"root"_s;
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
