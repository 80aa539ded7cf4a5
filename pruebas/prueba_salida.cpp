// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX ends with the port open and bytes still queued for a device that
// had stopped reading: by its window's close, a logout's SIGTERM, Ctrl-C's
// SIGINT and a closed terminal's SIGHUP. Every byte reaches the device, the
// program ends well, and it leaves no lock file: it ends only once its
// port is let go.

#include "terminalprueba.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <signal.h>

using namespace Qt::StringLiterals;

class PruebaSalida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terminarConElPuertoAbierto_data();
    void terminarConElPuertoAbierto();
};

namespace {

// Waits for the program to say `hecho` on its output.
bool Esperar(QProcess &programa, const QByteArray &hecho)
{
    while (!programa.canReadLine()) {
        if (!programa.waitForReadyRead(30000))
            return false;
    }
    return programa.readLine().trimmed() == hecho;
}

} // namespace

void PruebaSalida::terminarConElPuertoAbierto_data()
{
    QTest::addColumn<int>("senal");     // how the program is asked to end; 0 is the window's close
    QTest::addColumn<bool>("detenido"); // the device stops reading before the end
    const std::pair<const char *, int> pedidos[]{{"al cerrar la ventana", 0},
                                                 {"con SIGTERM", SIGTERM},
                                                 {"con SIGINT", SIGINT},
                                                 {"con SIGHUP", SIGHUP}};
    for (const auto &[nombre, senal] : pedidos) {
        for (int vez = 1; vez <= 20; ++vez)
            QTest::addRow("%s, vez %d", nombre, vez) << senal << (vez % 2 == 0);
    }
}

void PruebaSalida::terminarConElPuertoAbierto()
{
    QFETCH(int, senal);
    QFETCH(bool, detenido);
    TerminalPrueba linea;
    QProcess programa;
    programa.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programa.start(QStringLiteral(TQX_PROGRAMA_SALIDA),
                   {linea.Esclavo(), linea.CarpetasBloqueo().constFirst()});
    QVERIFY(programa.waitForStarted());
    programa.write("abrir\n");
    QVERIFY(Esperar(programa, "abierto"));
    if (detenido)
        linea.DejarDeLeer();
    programa.write("enviar\n");
    QVERIFY(Esperar(programa, "enviado"));

    if (senal == 0)
        programa.write("cerrar\n");
    else
        QCOMPARE(::kill(pid_t(programa.processId()), senal), 0);
    // The device reads again: what waited goes out, and then the program
    // ends.
    if (detenido)
        linea.VolverALeer();
    QCOMPARE(linea.Leer(100), QByteArray("ABCDEFGHIJ").repeated(10));
    QVERIFY(programa.waitForFinished(30000));
    QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programa.exitCode(), 0);
    QVERIFY2(QDir(linea.CarpetasBloqueo().constFirst()).isEmpty(), "quedó el archivo de bloqueo");
}

QTEST_GUILESS_MAIN(PruebaSalida)
#include "prueba_salida.moc"
