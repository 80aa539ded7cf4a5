// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// What the device on the line does: it talks back (a printer's status,
// XON and XOFF, a scale that never stops), it stops reading and reads
// again, it goes away. Only going away closes the port.

#include "latido.h"
#include "puertoprueba.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// What the device sends while the port is open: bursts, each after the
// event loop had a turn.
struct Habla {
    QByteArray rafaga;
    int veces = 1;
};
Q_DECLARE_METATYPE(Habla)

class PruebaEquipo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equipoQueHabla_data();
    void equipoQueHabla();
    void dejaDeLeerYVuelve();
    void dispositivoDesaparece_data();
    void dispositivoDesaparece();

private:
    // The device at `terminal` goes away: the port notices it by itself,
    // closes and says so once, and nothing spins afterwards.
    static void Desenchufar(TerminalPrueba &terminal, const PuertoSerie &puerto, QSignalSpy &perdido);
};

namespace {

// A scale's weight, as many send it many times a second.
const QByteArray kPeso = "ST,GS,+  1.250kg\r\n";

// What TQX sends meanwhile: the printer's init, a byte of each value.
QByteArray Comando(int i)
{
    return QByteArray::fromHex("1b40") + char(i & 0xff);
}

// Processor time of this thread in a quiet spell of the event loop.
qint64 ProcesadorQuieto()
{
    return TiempoDeProcesador([] { Girar(200); });
}

} // namespace

void PruebaEquipo::equipoQueHabla_data()
{
    QTest::addColumn<Habla>("habla");
    QTest::addColumn<bool>("desenchufar"); // then the device goes away
    QTest::newRow("un byte de estado de una impresora") << Habla{QByteArray("\x12"), 1} << false;
    QTest::newRow("XOFF y luego XON") << Habla{QByteArray("\x13\x11"), 1} << false;
    QTest::newRow("4 KiB de una vez") << Habla{QByteArray(4096, 'r'), 1} << false;
    QTest::newRow("una balanza que transmite mientras TQX envía") << Habla{kPeso, 200} << false;
    QTest::newRow("una balanza que transmite y se desconecta") << Habla{kPeso, 200} << true;
}

void PruebaEquipo::equipoQueHabla()
{
    // The port stays open, every byte TQX sends arrives, once and in order,
    // and between bursts the processor is idle. A device that goes away is
    // still one message.
    QFETCH(Habla, habla);
    QFETCH(bool, desenchufar);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    QSignalSpy perdido(puerto.get(), &PuertoSerie::PuertoPerdido);

    QByteArray enviado;
    for (int i = 0; i < habla.veces; ++i) {
        terminal.Enviar(habla.rafaga);
        // The port reads from the event loop, and writes meanwhile.
        QCoreApplication::processEvents();
        QVERIFY2(puerto->Abierto(), qPrintable(perdido.value(0).value(0).value<Falla>().descripcion));
        puerto->Escribir(Comando(i));
        enviado += Comando(i);
    }
    puerto->Escribir("<fin>");
    QCOMPARE(terminal.LeerHasta("<fin>").toHex(' '), (enviado + "<fin>").toHex(' '));
    QCOMPARE(perdido.size(), 0);
    QVERIFY(puerto->Abierto());
    const qint64 quieto = ProcesadorQuieto();
    QVERIFY2(quieto < 50, qPrintable(u"%1 ms de procesador sin nada que hacer"_s.arg(quieto)));
    QCOMPARE(perdido.size(), 0);
    if (!desenchufar)
        return;

    terminal.Enviar(habla.rafaga);
    Desenchufar(terminal, *puerto, perdido);
}

void PruebaEquipo::Desenchufar(TerminalPrueba &terminal, const PuertoSerie &puerto, QSignalSpy &perdido)
{
    terminal.Cerrar();
    QVERIFY(perdido.wait());
    QVERIFY(!puerto.Abierto());
    const qint64 despues = ProcesadorQuieto();
    QVERIFY2(despues < 50, qPrintable(u"%1 ms de procesador sin nada que hacer"_s.arg(despues)));
    QCOMPARE(perdido.size(), 1);
}

void PruebaEquipo::dejaDeLeerYVuelve()
{
    // A printer out of paper stops reading; once it reads again, and says
    // so with XON, everything that waited goes out once, in order, and the
    // port is still the user's.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    QSignalSpy perdido(puerto.get(), &PuertoSerie::PuertoPerdido);
    terminal.DejarDeLeer();
    QByteArray enviado;
    for (int i = 0; enviado.size() < 5322; ++i)
        enviado += u"%1 renglón de un ticket\r\n"_s.arg(i, 4).toLatin1();
    enviado.truncate(5322);
    for (qsizetype desde = 0; desde < enviado.size(); desde += 50)
        puerto->Escribir(enviado.mid(desde, 50));
    QCOMPARE(puerto->Pendientes(), 5322);
    terminal.Enviar("\x13");
    QCoreApplication::processEvents();
    QCOMPARE(puerto->Pendientes(), 5322);

    terminal.VolverALeer();
    terminal.Enviar("\x11");
    QCOMPARE(terminal.Leer(enviado.size()), enviado);
    QTRY_COMPARE(puerto->Pendientes(), 0);
    QCOMPARE(perdido.size(), 0);
    QVERIFY(puerto->Abierto());
    const Cierre cierre = Cerrado(*puerto);
    QVERIFY(cierre.soltado);
    QVERIFY2(!cierre.falla, qPrintable(cierre.falla ? cierre.falla->descripcion : QString()));
}

void PruebaEquipo::dispositivoDesaparece_data()
{
    QTest::addColumn<bool>("escribiendo"); // bytes were waiting for the device
    QTest::newRow("con el puerto quieto") << false;
    QTest::newRow("mientras escribe") << true;
}

void PruebaEquipo::dispositivoDesaparece()
{
    // Noticed by itself, once, with no processor time spent before or after.
    QFETCH(bool, escribiendo);
    TerminalPrueba terminal;
    TerminalPrueba otra;
    QList<DispositivoSerie> sistema{terminal.Dispositivo()};
    auto puerto = std::make_unique<PuertoSerie>([&sistema] { return sistema; }, terminal.CarpetasBloqueo());
    puerto->FijarConfiguracion(QStringLiteral("9600, n, 8, 1"));
    puerto->FijarPuerto(1);
    puerto->Abrir();
    if (escribiendo) {
        terminal.DejarDeLeer();
        puerto->Escribir(QByteArray(100, 'a'));
    }
    QSignalSpy perdido(puerto.get(), &PuertoSerie::PuertoPerdido);
    const qint64 antes = ProcesadorQuieto();
    QVERIFY2(antes < 50, qPrintable(u"%1 ms de procesador sin nada que hacer"_s.arg(antes)));
    Desenchufar(terminal, *puerto, perdido);
    if (QTest::currentTestFailed())
        return;
    const Falla falla = perdido.at(0).at(0).value<Falla>();
    QCOMPARE(falla.tipo, TipoFalla::Perdido);
    const QString descripcion = falla.descripcion;
    QVERIFY2(descripcion.startsWith(u"Se perdió la conexión con el puerto 1"_s), qPrintable(descripcion));
    QCOMPARE(descripcion.endsWith(u" No se enviaron 100 bytes."_s), escribiendo);

    // Another adapter plugged in takes its number.
    sistema = {otra.Dispositivo()};
    puerto->FijarPuerto(1);
    puerto->Abrir();
    puerto->Escribir("de nuevo");
    QCOMPARE(otra.Leer(8), QByteArray("de nuevo"));
}

QTEST_GUILESS_MAIN(PruebaEquipo)
#include "prueba_equipo.moc"
