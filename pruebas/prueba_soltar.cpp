// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// Closing the port: what was queued goes out, in the driver or in TQX's
// own queue, whenever the device reads; only "Descartar" or the time limit
// drop anything, and the count is said; the device and its lock are let
// go, on threads that the port owns and joins, before another program may
// have them, and the line is left as it was found.

#include "puertoprueba.h"
#include "serie/bloqueo.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <sys/file.h>

using namespace Qt::StringLiterals;

class PruebaSoltar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cerrarEntregaTodo_data();
    void cerrarEntregaTodo();
    void destruirEntregaLoPendiente_data();
    void destruirEntregaLoPendiente();
    void descartarLoPendiente();
    void venceElPlazo();
    void reabrirMientrasSeSuelta();
    void dejaLaLineaComoEstaba_data();
    void dejaLaLineaComoEstaba();
};

namespace {

bool SinBloqueos(const TerminalPrueba &terminal)
{
    return QDir(terminal.CarpetasBloqueo().constFirst()).isEmpty();
}

// Nobody holds the slave with flock any more: another program may have it.
bool LibreParaOtro(const TerminalPrueba &terminal)
{
    if (::flock(terminal.DescriptorAjeno(), LOCK_EX | LOCK_NB) != 0)
        return false;
    ::flock(terminal.DescriptorAjeno(), LOCK_UN);
    return true;
}

// A ticket's lines, numbered, so that a byte lost or sent twice shows.
QByteArray Ticket(qsizetype tamano)
{
    QByteArray ticket;
    for (int i = 0; ticket.size() < tamano; ++i)
        ticket += u"%1 renglón de un ticket\r\n"_s.arg(i, 4).toLatin1();
    ticket.truncate(tamano);
    return ticket;
}

// When the device reads what the port sent.
enum class Lectura {
    Enseguida, // as it comes
    AlFinal,   // only once the port was let go: the driver held it all
    Detenido,  // it had stopped taking anything, and reads again once the close started
};

} // namespace

Q_DECLARE_METATYPE(Lectura)

void PruebaSoltar::cerrarEntregaTodo_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<qsizetype>("tamano");
    QTest::addColumn<int>("escrituras");
    QTest::addColumn<Lectura>("lectura");
    // 25 short writes at 1200 baud: the close comes long before they are out.
    QTest::newRow("veinticinco escrituras, y el equipo lee")
        << u"1200, n, 8, 1"_s << qsizetype(25 * 5) << 25 << Lectura::Enseguida;
    // Socat and ser2net lines are pseudo-terminals: what the program wrote
    // waits in them, not in TQX, until the other end reads.
    QTest::newRow("150 comandos que el equipo lee después")
        << u"9600, n, 8, 1"_s << qsizetype(150 * 35) << 150 << Lectura::AlFinal;
    QTest::newRow("el equipo se detuvo y vuelve a leer")
        << u"9600, n, 8, 1"_s << qsizetype(5322) << 107 << Lectura::Detenido;
}

void PruebaSoltar::cerrarEntregaTodo()
{
    QFETCH(QString, settings);
    QFETCH(qsizetype, tamano);
    QFETCH(int, escrituras);
    QFETCH(Lectura, lectura);
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, settings);
    if (lectura == Lectura::Detenido)
        terminal.DejarDeLeer();
    const QByteArray enviado = Ticket(tamano);
    const qsizetype parte = (tamano + escrituras - 1) / escrituras;
    for (qsizetype desde = 0; desde < enviado.size(); desde += parte)
        puerto->Escribir(enviado.mid(desde, parte));

    QByteArray leido;
    const Cierre cierre = Cerrado(*puerto, [&] {
        if (lectura == Lectura::Detenido)
            terminal.VolverALeer();
        if (lectura != Lectura::AlFinal)
            leido = terminal.Leer(enviado.size());
    });
    QVERIFY(cierre.enviado);
    QVERIFY2(!cierre.falla, qPrintable(cierre.falla ? cierre.falla->descripcion : QString()));
    QVERIFY(cierre.soltado);
    QVERIFY(SinBloqueos(terminal));
    QVERIFY(LibreParaOtro(terminal));
    leido += terminal.Leer(enviado.size() - leido.size());
    // Each byte once, in order.
    QCOMPARE(leido.size(), enviado.size());
    QCOMPARE(leido, enviado);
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
    const Cierre cierre = Cerrado(*puerto, [&] {
        QVERIFY(puerto->Soltando());
        QCOMPARE(puerto->Pendientes(), 100);
        puerto->Descartar();
    });
    QVERIFY(cierre.falla);
    QCOMPARE(cierre.falla->tipo, TipoFalla::Descartado);
    QVERIFY2(cierre.falla->descripcion.startsWith(u"Se descartaron 100 bytes"_s),
             qPrintable(cierre.falla->descripcion));
    QVERIFY(cierre.soltado);

    // The next close of the same object owes nothing.
    terminal.VolverALeer();
    puerto->FijarPuerto(1);
    puerto->Abrir();
    const Cierre despues = Cerrado(*puerto);
    QVERIFY(despues.soltado);
    QVERIFY2(!despues.falla, qPrintable(despues.falla ? despues.falla->descripcion : QString()));
    QCOMPARE(terminal.LeerDisponible(), QByteArray());
}

void PruebaSoltar::venceElPlazo()
{
    // A device that takes nothing more: the close waits as long as the
    // bytes need at that speed, then says how many did not go.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal, QStringLiteral("115200, n, 8, 1"));
    terminal.DejarDeLeer();
    puerto->Escribir(QByteArray(100, 'a'));
    const Cierre cierre = Cerrado(*puerto);
    QVERIFY(!puerto->Abierto());
    QVERIFY(cierre.soltado);
    QVERIFY(cierre.falla);
    QCOMPARE(cierre.falla->tipo, TipoFalla::NoEnviado);
    QVERIFY2(cierre.falla->descripcion.startsWith(u"No se enviaron 100 bytes al puerto 1"_s),
             qPrintable(cierre.falla->descripcion));
    QVERIFY(SinBloqueos(terminal));
}

void PruebaSoltar::reabrirMientrasSeSuelta()
{
    // While the device written to is being let go, the port is not opened
    // again; once Soltado came it is, and its lock was made anew.
    TerminalPrueba terminal;
    auto puerto = Abierto(terminal);
    puerto->Escribir("a");
    QSignalSpy soltado(puerto.get(), &PuertoSerie::Soltado);
    puerto->Cerrar();
    QVERIFY(puerto->Soltando());
    QVERIFY_FALLA(puerto->Abrir(), TipoFalla::Cerrandose);
    QVERIFY_FALLA(puerto->Escribir("x"), TipoFalla::NoAbierto);
    QVERIFY(soltado.wait());
    QVERIFY(!puerto->Soltando());
    QVERIFY(SinBloqueos(terminal));
    puerto->Abrir();
    QVERIFY(!SinBloqueos(terminal));
    puerto->Escribir("b");
    QCOMPARE(terminal.Leer(2), QByteArray("ab"));
}

void PruebaSoltar::dejaLaLineaComoEstaba_data()
{
    QTest::addColumn<bool>("hupcl"); // the line that TQX found drops DTR at close
    QTest::addColumn<bool>("escrito");
    QTest::newRow("con hupcl, sin escribir") << true << false;
    QTest::newRow("con hupcl, escrito") << true << true;
    QTest::newRow("sin hupcl, escrito") << false << true;
}

void PruebaSoltar::dejaLaLineaComoEstaba()
{
    // Another program's line (a cooked one at 4800 baud) comes back as it
    // was once TQX lets go, but that DTR drops when it does.
    QFETCH(bool, hupcl);
    QFETCH(bool, escrito);
    TerminalPrueba terminal;
    terminal.FijarLineaCocida(true);
    const QString esperada = terminal.LineaCompleta();
    terminal.FijarLineaCocida(hupcl);
    auto puerto = Abierto(terminal);
    QVERIFY(terminal.LineaCompleta() != esperada);
    if (escrito)
        puerto->Escribir("a");
    QVERIFY(Cerrado(*puerto).soltado);
    QCOMPARE(terminal.LineaCompleta(), esperada);
}

QTEST_GUILESS_MAIN(PruebaSoltar)
#include "prueba_soltar.moc"
