// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// Closing the port: what was queued goes out or is counted, "Descartar"
// drops it, and the device and its lock are let go, on threads that the
// port owns and joins, before another program may have them.

#include "puertoprueba.h"
#include "serie/bloqueo.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class PruebaSoltar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void veinticincoEscriturasYCerrar();
    void destruirEntregaLoPendiente_data();
    void destruirEntregaLoPendiente();
    void descartarLoPendiente();
    void cerrarConLineaLlena();
    void reabrirMientrasSeSuelta();
};

namespace {

bool SinBloqueos(const TerminalPrueba &terminal)
{
    return QDir(terminal.CarpetasBloqueo().constFirst()).isEmpty();
}

} // namespace

void PruebaSoltar::veinticincoEscriturasYCerrar()
{
    // Closing right after writing must not drop what is still queued.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("1200, n, 8, 1"));
    QByteArray esperado;
    for (int i = 0; i < 25; ++i) {
        const QByteArray parte = QByteArray::number(i) + '\n';
        puerto->Escribir(parte);
        esperado += parte;
    }
    // The window closes once nothing is left to go, the adapter's own
    // buffer included.
    QTRY_VERIFY(puerto->SalidaTerminada());
    QSignalSpy soltado(puerto.get(), &PuertoSerie::Soltado);
    puerto->Cerrar();
    QVERIFY(!puerto->Abierto());
    QVERIFY(soltado.wait());
    QCOMPARE(terminal.LeerDisponible(), esperado);
    QVERIFY(SinBloqueos(terminal));
}

void PruebaSoltar::destruirEntregaLoPendiente_data()
{
    QTest::addColumn<bool>("detenido"); // the device had stopped reading: the bytes are still TQX's
    QTest::addColumn<bool>("vuelve");   // and reads again before the port goes
    QTest::newRow("en el controlador") << false << false;
    QTest::newRow("en la cola de TQX") << true << true;
    QTest::newRow("en la cola de TQX, y el equipo no vuelve") << true << false;
}

void PruebaSoltar::destruirEntregaLoPendiente()
{
    // A port that goes while open lets its device go first: what was
    // queued still goes out within its time, and destroying waits for that
    // and for the lock to go.
    QFETCH(bool, detenido);
    QFETCH(bool, vuelve);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    if (detenido)
        terminal.DejarDeLeer();
    puerto->Escribir(QByteArray::fromHex("1b4000"));
    QCOMPARE(puerto->Pendientes(), detenido ? 3 : 0);
    if (vuelve)
        terminal.VolverALeer();
    puerto.reset();
    QVERIFY(SinBloqueos(terminal));
    QCOMPARE(terminal.LeerDisponible().toHex(), detenido && !vuelve ? QByteArray() : QByteArray("1b4000"));
}

void PruebaSoltar::descartarLoPendiente()
{
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("1200, n, 8, 1"));
    terminal.DejarDeLeer();
    puerto->Escribir(QByteArray(100, 'a'));
    QCOMPARE(puerto->Pendientes(), 100);
    QVERIFY(!puerto->SalidaTerminada());
    puerto->Descartar();
    QCOMPARE(puerto->Pendientes(), 0);
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto->Cerrar(); });
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoError::Descartado);
    QVERIFY2(falla->Descripcion().startsWith(u"Se descartaron 100 bytes"_s),
             qPrintable(falla->Descripcion()));

    // The next close of the same object owes nothing.
    QSignalSpy soltado(puerto.get(), &PuertoSerie::Soltado);
    QVERIFY(soltado.wait());
    terminal.VolverALeer();
    puerto->FijarPuerto(1);
    puerto->Abrir();
    const std::optional<ErrorPuerto> despues = FallaDe([&] { puerto->Cerrar(); });
    QVERIFY2(!despues, qPrintable(Descripcion(despues)));
    QCOMPARE(terminal.LeerDisponible(), QByteArray());
}

void PruebaSoltar::cerrarConLineaLlena()
{
    // A device that takes nothing more: closing does not wait for it, and
    // says how much was lost.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("115200, n, 8, 1"));
    terminal.DejarDeLeer();
    puerto->Escribir(QByteArray(100, 'a'));
    const std::optional<ErrorPuerto> falla = FallaDe([&] { puerto->Cerrar(); });
    QVERIFY(!puerto->Abierto());
    QVERIFY(falla);
    QCOMPARE(falla->Tipo(), TipoError::NoEnviado);
    QVERIFY2(falla->Descripcion().startsWith(u"No se enviaron 100 bytes al puerto 1"_s),
             qPrintable(falla->Descripcion()));
}

void PruebaSoltar::reabrirMientrasSeSuelta()
{
    // While the device written to is being let go on its thread, the port
    // is not opened again; once Soltado came it is, and its lock was made
    // anew.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    puerto->Escribir("a");
    QTRY_VERIFY(puerto->SalidaTerminada());
    QSignalSpy soltado(puerto.get(), &PuertoSerie::Soltado);
    puerto->Cerrar();
    QVERIFY(puerto->Soltando());
    QVERIFY_FALLA(puerto->Abrir(), TipoError::Cerrandose);
    QVERIFY(soltado.wait());
    QVERIFY(!puerto->Soltando());
    QVERIFY(SinBloqueos(terminal));
    puerto->Abrir();
    QVERIFY(!SinBloqueos(terminal));
    puerto->Escribir("b");
    QCOMPARE(terminal.Leer(2), QByteArray("ab"));
}

QTEST_GUILESS_MAIN(PruebaSoltar)
#include "prueba_soltar.moc"
