// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "serie/bloqueo.h"
#include "serie/diagnostico.h"

#include <QSerialPort>
#include <QTest>

class PruebaDiagnostico : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void diagnosticoDeApertura_data();
    void diagnosticoDeApertura();
};

Q_DECLARE_METATYPE(QList<Bloqueo>)

void PruebaDiagnostico::diagnosticoDeApertura_data()
{
    // What Qt said, and what the system says of the path: no device needed.
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<QList<Bloqueo>>("bloqueos");
    QTest::addColumn<bool>("sinPermiso");
    QTest::addColumn<QString>("descripcion");
    const QString uso = QStringLiteral("El puerto 2 (/nodo/ttyUSB0) está en uso por otro programa");
    const auto bloqueo = [](Bloqueo::Tipo tipo, qint64 pid, bool borrable) {
        Bloqueo b;
        b.tipo = tipo;
        b.archivo = QStringLiteral("/run/lock/LCK..ttyUSB0");
        b.pid = pid;
        b.dueno = QStringLiteral("root");
        b.borrable = borrable;
        return QList<Bloqueo>{b};
    };
    const QList<Bloqueo> vivo = bloqueo(Bloqueo::Tipo::Vivo, 4321, false);
    QTest::newRow("no existe") << QSerialPort::DeviceNotFoundError << QList<Bloqueo>() << false
                               << "No se encontró el dispositivo del puerto 2 (/nodo/ttyUSB0): ¿se "
                                  "desconectó el adaptador?";
    QTest::newRow("bloqueado") << QSerialPort::PermissionError << vivo << false
                               << uso + " (proceso 4321). Ciérrelo y vuelva a intentar.";
    QTest::newRow("bloqueado y sin permiso") << QSerialPort::PermissionError << vivo << true
                                             << uso + " (proceso 4321). Ciérrelo y vuelva a intentar.";
    QTest::newRow("sin permiso") << QSerialPort::PermissionError << QList<Bloqueo>() << true
                                 << "No tiene permiso para usar el puerto 2 (/nodo/ttyUSB0). El "
                                    "dispositivo pertenece al grupo «dialout»: agregue su usuario a ese "
                                    "grupo (sudo usermod -aG dialout $USER) y vuelva a iniciar la sesión.";
    QTest::newRow("exclusivo") << QSerialPort::PermissionError << QList<Bloqueo>() << false
                               << uso + ". Ciérrelo y vuelva a intentar.";
    // Left by a killed "sudo minicom": /run/lock is sticky, and the user may
    // not remove root's file, so Qt cannot either.
    QTest::newRow("abandonado de root")
        << QSerialPort::PermissionError << bloqueo(Bloqueo::Tipo::Abandonado, 4321, false) << false
        << "Ningún programa usa el puerto 2 (/nodo/ttyUSB0), pero su archivo "
           "de bloqueo /run/lock/LCK..ttyUSB0 quedó de un proceso que ya no "
           "existe (proceso 4321). El archivo es de «root» y este usuario no "
           "puede borrarlo: bórrelo con «sudo rm /run/lock/LCK..ttyUSB0» y "
           "vuelva a intentar.";
    QTest::newRow("abandonado que se puede borrar")
        << QSerialPort::PermissionError << bloqueo(Bloqueo::Tipo::Abandonado, 4321, true) << false
        << uso + ". Ciérrelo y vuelva a intentar.";
    QTest::newRow("no admitido") << QSerialPort::UnsupportedOperationError << QList<Bloqueo>() << false
                                 << "El puerto 2 (/nodo/ttyUSB0) no admite la configuración «128000, n, "
                                    "8, 1»: motivo de Qt";
    QTest::newRow("otro") << QSerialPort::OpenError << QList<Bloqueo>() << false
                          << "No se pudo abrir el puerto 2 (/nodo/ttyUSB0): motivo de Qt";
}

void PruebaDiagnostico::diagnosticoDeApertura()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(QList<Bloqueo>, bloqueos);
    QFETCH(bool, sinPermiso);
    QFETCH(QString, descripcion);
    EstadoRuta ruta;
    ruta.bloqueos = bloqueos;
    ruta.sinPermiso = sinPermiso;
    ruta.grupo = QStringLiteral("dialout");
    QCOMPARE(DiagnosticarApertura(error, QStringLiteral("motivo de Qt"), ruta,
                                  QStringLiteral("2 (/nodo/ttyUSB0)"), QStringLiteral("128000, n, 8, 1"))
                 .Descripcion(),
             descripcion);
}

QTEST_GUILESS_MAIN(PruebaDiagnostico)
#include "prueba_diagnostico.moc"
