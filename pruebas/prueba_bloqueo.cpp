// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "otroprograma.h"
#include "serie/bloqueo.h"
#include "serie/politicabloqueo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

class PruebaBloqueo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quienPuedeBorrarUnBloqueo_data();
    void quienPuedeBorrarUnBloqueo();
    void bloqueoQueSobro_data();
    void bloqueoQueSobro();
};

void PruebaBloqueo::quienPuedeBorrarUnBloqueo_data()
{
    if (::geteuid() != 0)
        QSKIP("solo root puede dejar un archivo a nombre de otro usuario");
    QTest::addColumn<mode_t>("permisos"); // of the lock folder, which root owns
    QTest::addColumn<uid_t>("usuario");   // who asks
    QTest::addColumn<uid_t>("dueno");     // who owns the stale file
    QTest::addColumn<bool>("borrable");
    QTest::newRow("de root en /run/lock") << mode_t(01777) << uid_t(65534) << uid_t(0) << false;
    QTest::newRow("propio en /run/lock") << mode_t(01777) << uid_t(65534) << uid_t(65534) << true;
    QTest::newRow("de otro en carpeta sin sticky") << mode_t(0777) << uid_t(65534) << uid_t(0) << true;
    QTest::newRow("carpeta de solo lectura") << mode_t(0755) << uid_t(65534) << uid_t(65534) << false;
    QTest::newRow("root borra todo") << mode_t(01777) << uid_t(0) << uid_t(65534) << true;
}

void PruebaBloqueo::quienPuedeBorrarUnBloqueo()
{
    // A stale lock that the user may not remove keeps the port from being
    // locked again; the user is told the command that removes it.
    QFETCH(mode_t, permisos);
    QFETCH(uid_t, usuario);
    QFETCH(uid_t, dueno);
    QFETCH(bool, borrable);
    const QString ruta = QStringLiteral("/nodo/ttyS0");
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const OtroPrograma muerto(false);
    const QString archivo = carpeta.filePath(NombreBloqueo(ruta));
    {
        QFile bloqueo(archivo);
        QVERIFY(bloqueo.open(QIODevice::WriteOnly));
        bloqueo.write(QByteArray::number(muerto.Pid()).rightJustified(10, ' ') + '\n');
    }
    // Only the system's root gives a file away; a builder's own user, or the
    // root of a user namespace, may not.
    if (::chown(QFile::encodeName(archivo).constData(), dueno, dueno) != 0)
        QSKIP("este usuario no puede dar un archivo a otro usuario");
    QCOMPARE(::chmod(QFile::encodeName(carpeta.path()).constData(), permisos), 0);

    const QList<Bloqueo> bloqueos = LeerBloqueos(ruta, {carpeta.path()}, usuario);
    QCOMPARE(bloqueos.size(), 1);
    QCOMPARE(bloqueos[0].tipo, Bloqueo::Tipo::Abandonado);
    QCOMPARE(bloqueos[0].pid, muerto.Pid());
    QCOMPARE(bloqueos[0].borrable, borrable);
    // Stale: TQX removes it where it may, and otherwise says how.
    const std::optional<Falla> rechazo = RechazoPorBloqueo(bloqueos, archivo, QStringLiteral("1"));
    QCOMPARE(!rechazo, borrable);
    if (rechazo) {
        QCOMPARE(rechazo->tipo, TipoFalla::Bloqueado);
        QVERIFY2(rechazo->descripcion.contains(QStringLiteral("«sudo rm %1»").arg(archivo)),
                 qPrintable(rechazo->descripcion));
    }
}

void PruebaBloqueo::bloqueoQueSobro_data()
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

void PruebaBloqueo::bloqueoQueSobro()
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
    const std::optional<Falla> rechazo
        = RechazoPorBloqueo({bloqueo}, QStringLiteral("/run/lock/LCK..ttyUSB0"),
                            QStringLiteral("2 (/nodo/ttyUSB0)"));
    QCOMPARE(rechazo.has_value(), rechaza);
    if (rechaza)
        QCOMPARE(rechazo->tipo, TipoFalla::Bloqueado);
}

QTEST_GUILESS_MAIN(PruebaBloqueo)
#include "prueba_bloqueo.moc"
