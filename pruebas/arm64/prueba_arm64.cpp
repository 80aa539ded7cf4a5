// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX built for arm64, on the UART of most ARM boards and the Raspberry
// Pi's main one: the PL011, on Linux's amba-pl011 driver, in a Debian
// arm64 guest under QEMU. The window in the guest is driven from here; the
// line each byte went with is read from QEMU's trace of the PL011's
// registers, and the bytes at the far end of the cable.
//
// What QEMU's PL011 cannot show, and so is not asked of it:
//   - it sends 8 bits whatever the frame, paces nothing at the line's speed
//     and raises no framing or parity error (hw/char/pl011.c): the
//     registers are the oracle, not the bytes' timing;
//   - when the far end stops reading it freezes the whole machine, so no
//     device here ever stops reading;
//   - a built-in UART cannot be unplugged.

#include "invitadoarm.h"
#include "../controladores/pedidos.h"
#include "comando/paginaprueba.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Whether `bytes` went, in order, each on the line `esperada` ("9600 8N1")
// as the trace's PL011 registers say: the speed within 0.3 %, as near as
// the divisor's 64ths of the clock come for the list's speeds. If not, what
// went.
QString Diferencia(const QList<Traza::BytePl011> &enviados, const QByteArray &bytes, const QString &esperada)
{
    QByteArray llegados;
    for (const Traza::BytePl011 &enviado : enviados)
        llegados.append(enviado.byte);
    if (llegados != bytes)
        return u"el PL011 recibió %1"_s.arg(QString::fromLatin1(llegados.toHex(' ')));
    const QStringList partes = esperada.split(u' ');
    const int velocidad = partes[0].toInt();
    for (const Traza::BytePl011 &enviado : enviados) {
        if (std::abs(enviado.linea.velocidad - velocidad) > velocidad * 0.003
            || enviado.linea.Trama() != partes[1])
            return u"un byte salió con %1 %2"_s.arg(enviado.linea.velocidad).arg(enviado.linea.Trama());
    }
    return {};
}

} // namespace

class PruebaArm64 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void elPuertoEnLaLista();
    void lineaPl011_data();
    void lineaPl011();
    void paginaDePrueba();
    void equipoQueHabla();
    void elProgramaConSusTeclas();
    void elPaqueteParaLintian();

private:
    InvitadoArm m_invitado;
};

void PruebaArm64::initTestCase()
{
    ArrancarOSaltar(m_invitado, InvitadoArm::Placa::Virt);
}

// Each case starts at the lists, whatever the one before left.
void PruebaArm64::init()
{
    Canal &tecnico = m_invitado.Tecnico;
    QJsonObject estado = tecnico.Pedir({{u"orden"_s, u"esperar"_s}, {u"ms"_s, 0}});
    if (!estado.value(u"configuracion"_s).toBool())
        estado = VolverALasListas(tecnico);
    QVERIFY(estado.value(u"configuracion"_s).toBool());
    QVERIFY(Suelto(tecnico));
    m_invitado.Serie.LeerDisponible();
}

// The guest's kernel names the PL011's driver, above the serial core's own
// devices where it has them, and the list says what the port is.
void PruebaArm64::elPuertoEnLaLista()
{
    const QJsonArray descripciones
        = m_invitado.Tecnico.Pedir(Orden(u"puertos"_s)).value(u"descripciones"_s).toArray();
    QVERIFY(!descripciones.isEmpty());
    // The guest's own PL011, wired to the pty Serie.
    QCOMPARE(descripciones.at(0).toString(),
             u"/dev/ttyAMA0 (puerto incorporado, UART PL011, el principal del Raspberry Pi)"_s);
}

// Port 1, the guest's /dev/ttyAMA0 (wired to the pty Serie): every speed
// of the list, every data-bit count, parity and stop-bit count at least
// once, and 5 data bits with each stop-bit count.
void PruebaArm64::lineaPl011_data()
{
    QTest::addColumn<QStringList>("linea"); // speed, data bits, parity, stop bits, as the lists say
    QTest::addColumn<QString>("uart");      // the line each byte goes with: "9600 8N1"
    QTest::addColumn<QString>("mensaje");   // or how it is refused, before the port is touched
    const auto llega = [](const QStringList &linea, const QString &uart) {
        QTest::newRow(qPrintable(uart)) << linea << uart << QString();
    };
    llega({"1200", "8", "Ninguno", "1"}, u"1200 8N1"_s);
    llega({"2400", "7", "Par", "1"}, u"2400 7E1"_s);
    llega({"4800", "7", "Impar", "2"}, u"4800 7O2"_s);
    llega({"7200", "6", "Par", "1"}, u"7200 6E1"_s);
    llega({"9600", "6", "Ninguno", "2"}, u"9600 6N2"_s);
    llega({"14400", "5", "Ninguno", "1"}, u"14400 5N1"_s);
    // With 5 data bits the PL011 sends 2 stop bits, never 1.5.
    llega({"19200", "5", "Impar", "2"}, u"19200 5O2"_s);
    llega({"38400", "8", "Par", "2"}, u"38400 8E2"_s);
    llega({"57600", "8", "Impar", "1"}, u"57600 8O1"_s);
    llega({"115200", "8", "Ninguno", "1"}, u"115200 8N1"_s);
    llega({"128000", "7", "Par", "2"}, u"128000 7E2"_s);
    QTest::newRow("5E1.5: el PL011 enviaría 2")
        << QStringList{"9600", "5", "Par", "1.5"} << QString() << u"no admite 1.5 bits de parada"_s;
    QTest::newRow("4 bits de datos: Linux no los maneja")
        << QStringList{"9600", "4", "Ninguno", "1"} << QString() << u"no admite 4 bits de datos"_s;
}

void PruebaArm64::lineaPl011()
{
    QFETCH(QStringList, linea);
    QFETCH(QString, uart);
    QFETCH(QString, mensaje);
    Canal &tecnico = m_invitado.Tecnico;
    Traza &traza = *m_invitado.Eventos;
    traza.Marcar();
    const QJsonObject eleccion = tecnico.Pedir(Elegir(QStringList{u"1"_s} + linea));
    if (!mensaje.isEmpty()) {
        const QString falta = FaltaEnElRechazo(eleccion, mensaje);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        QVERIFY(!traza.Pl011Tocado());
        return;
    }
    QVERIFY2(Mensajes(eleccion).isEmpty(), qPrintable(Mensajes(eleccion).join(u'\n')));
    QVERIFY(eleccion.value(u"abierto"_s).toBool());
    QVERIFY(Mensajes(tecnico.Pedir(Enviar(kComando))).isEmpty());
    QCOMPARE(m_invitado.Serie.Leer(kBytes.size(), 10000).toHex(' '), kBytes.toHex(' '));
    const QString diferencia = Diferencia(traza.BytesPl011(InvitadoArm::kRelojPl011), kBytes, uart);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    const QJsonObject vuelta = VolverALasListas(tecnico);
    QVERIFY2(vuelta.value(u"todos"_s).toArray().isEmpty(),
             qPrintable(vuelta.value(u"todos"_s).toVariant().toStringList().join(u'\n')));
    QVERIFY(vuelta.value(u"configuracion"_s).toBool());
}

// «Probar Conexión» at 1200 baud, then «Configuración» at once: the whole
// page reaches the device, byte for byte and each on the line chosen, with
// no box.
void PruebaArm64::paginaDePrueba()
{
    Canal &tecnico = m_invitado.Tecnico;
    Traza &traza = *m_invitado.Eventos;
    traza.Marcar();
    const QJsonObject eleccion = tecnico.Pedir(Elegir({u"1"_s, u"1200"_s, u"8"_s, u"Ninguno"_s, u"1"_s}));
    QVERIFY2(eleccion.value(u"abierto"_s).toBool(), qPrintable(Mensajes(eleccion).join(u'\n')));
    QStringList mensajes = Mensajes(tecnico.Pedir({{u"orden"_s, u"probar"_s}, {u"veces"_s, 1}}));
    const QByteArray pagina = PaginaPrueba().join();
    QByteArray llegado = m_invitado.Serie.Leer(1, 60000);
    QVERIFY2(!llegado.isEmpty(), qPrintable(u"la página no salió: "_s + mensajes.join(u'\n')));
    mensajes << Mensajes(tecnico.Pedir(Orden(u"configuracion"_s)));
    llegado += m_invitado.Serie.Leer(pagina.size() - llegado.size(), 60000);
    QCOMPARE(llegado.toHex(' '), pagina.toHex(' '));
    const QJsonObject vuelta = VolverALasListas(tecnico);
    mensajes << vuelta.value(u"todos"_s).toVariant().toStringList();
    QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.join(u'\n')));
    const QString diferencia = Diferencia(traza.BytesPl011(InvitadoArm::kRelojPl011), pagina, u"1200 8N1"_s);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
    QVERIFY(m_invitado.Serie.LeerDisponible().isEmpty());
}

// A scale that talks (4 KiB of weights) while TQX sends: the port stays
// open, every byte TQX sent arrives, and then the window spends no
// processor.
void PruebaArm64::equipoQueHabla()
{
    TerminalPrueba &cable = m_invitado.Serie;
    ProbarEquipoQueHabla(m_invitado.Tecnico, u"1"_s,
                         {[&cable](const QByteArray &bytes) { cable.Enviar(bytes); },
                          [&cable](qsizetype cantidad) { return cable.Leer(cantidad, 60000); },
                          [&cable] { return cable.SinLeer(); }});
}

// tqx itself, as its Debian package for arm64 installed it, under an X
// server in the guest, driven only by its keys as a technician would: the
// line chosen in the lists, a command typed and sent, and its bytes on the
// PL011 with the line chosen.
void PruebaArm64::elProgramaConSusTeclas()
{
    m_invitado.Eventos->Marcar();
    // The program runs until the host has read what it sent, or the case failed.
    const auto terminar = qScopeGuard([this] { m_invitado.Tecnico.Pedir(Orden(u"terminarprograma"_s)); });
    const QJsonObject respuesta = m_invitado.Tecnico.Pedir(ProgramaConSusTeclas(u"/usr/bin/tqx"_s), 300000);
    QVERIFY2(Mensajes(respuesta).isEmpty(), qPrintable(Mensajes(respuesta).join(u'\n')));
    QCOMPARE(m_invitado.Serie.Leer(kBytesDeLasTeclas.size(), 60000).toHex(' '), kBytesDeLasTeclas.toHex(' '));
    const QString diferencia = Diferencia(m_invitado.Eventos->BytesPl011(InvitadoArm::kRelojPl011),
                                          kBytesDeLasTeclas, kLineaDeLasTeclas);
    QVERIFY2(diferencia.isEmpty(), qPrintable(diferencia));
}

// The package for arm64 as lintian sees it, by the rules of the amd64 one
// (herramientas/revisionlintian.sh).
void PruebaArm64::elPaqueteParaLintian()
{
    if (QStandardPaths::findExecutable(u"lintian"_s).isEmpty())
        QSKIP("no está lintian");
    QString cambios = m_invitado.Paquete();
    cambios.replace(u".deb"_s, u".changes"_s);
    QVERIFY2(QFileInfo::exists(cambios), qPrintable(cambios));
    QProcess lintian;
    lintian.setProcessChannelMode(QProcess::MergedChannels);
    lintian.start(u"sh"_s, {QStringLiteral(TQX_REVISION_LINTIAN), cambios});
    QVERIFY(lintian.waitForFinished(600000));
    QVERIFY2(lintian.exitStatus() == QProcess::NormalExit && lintian.exitCode() == 0,
             qPrintable(QString::fromUtf8(lintian.readAll())));
}

QTEST_GUILESS_MAIN(PruebaArm64)
#include "prueba_arm64.moc"
