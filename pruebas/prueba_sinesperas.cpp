// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The event loop never waits: a heartbeat timer measures its longest stall
// while the window starts, while it sends, and while it closes a port whose
// device stopped reading. ctest runs it alone, so that other tests do not
// take the processor from it.

#include "capturamensajes.h"
#include "latido.h"
#include "teclado.h"
#include "terminalprueba.h"
#include "ventana/form1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <memory>
#include <utility>

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 EsperaMaximaMs = 20;

// Both figures, for herramientas/esperas.sh; only TQX's own counts.
bool SinEsperas(Latido &latido)
{
    qInfo("espera más larga: %lld ms, %lld ms sin la espera del procesador", latido.PeorCrudoMs(),
          latido.PeorMs());
    return latido.PeorMs() <= EsperaMaximaMs;
}

// What a failure says: how long, and where the window's thread slept.
QString Espera(Latido &latido)
{
    return u"%1 ms, en %2"_s.arg(latido.PeorMs()).arg(latido.Donde());
}

} // namespace

class PruebaSinEsperas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void alEmpezar();
    void alEnviar();
    void alCerrarConLaLineaLlena();
    void laMedida_data();
    void laMedida();

private:
    void Abrir();
    void Configurar();

    std::unique_ptr<CapturaMensajes> m_mensajes;
    std::unique_ptr<TerminalPrueba> m_linea;
    std::unique_ptr<Form1> m_ventana;
};

void PruebaSinEsperas::init()
{
    m_mensajes = std::make_unique<CapturaMensajes>();
    m_linea = std::make_unique<TerminalPrueba>();
}

void PruebaSinEsperas::cleanup()
{
    m_ventana.reset();
    m_linea.reset();
    m_mensajes.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void PruebaSinEsperas::Abrir()
{
    const auto sistema
        = [dispositivo = m_linea->Dispositivo()] { return QList<DispositivoSerie>{dispositivo}; };
    m_ventana = std::make_unique<Form1>(sistema, m_linea->CarpetasBloqueo());
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
}

void PruebaSinEsperas::Configurar()
{
    ElegirLinea(m_ventana.get(), {.velocidad = Velocidad1200});
    QTest::mouseClick(m_ventana->findChild<QPushButton *>(u"BtnAceptarConfiguracion"_s), Qt::LeftButton);
    QVERIFY2(m_ventana->Estado().PuertoAbierto, qPrintable(m_mensajes->mensajes.value(0).first));
}

void PruebaSinEsperas::alEmpezar()
{
    // From the first show to a moment after: the window is built before the
    // loop runs, as at every start, and then the loop must be free.
    Abrir();
    Latido latido;
    Girar(300);
    QVERIFY2(SinEsperas(latido), qPrintable(Espera(latido)));
}

void PruebaSinEsperas::alEnviar()
{
    Abrir();
    Configurar();
    QTest::keyClicks(m_ventana->findChild<QLineEdit *>(u"TxtIngresoComando"_s), u"65 66 67 68"_s);
    QTest::mouseClick(m_ventana->findChild<QPushButton *>(u"BtnAceptar"_s), Qt::LeftButton);
    auto *enviar = m_ventana->findChild<QPushButton *>(u"BtnEnviar"_s);
    Latido latido;
    for (int i = 0; i < 20; ++i) {
        QTest::mouseClick(enviar, Qt::LeftButton);
        Girar(5);
    }
    QCOMPARE(m_linea->Leer(80), QByteArray("ABCD").repeated(20));
    QVERIFY2(SinEsperas(latido), qPrintable(Espera(latido)));
}

void PruebaSinEsperas::alCerrarConLaLineaLlena()
{
    // "&Configuración" with bytes that cannot go out: the quiet wait, the
    // box, "Descartar" and the close, all from the loop.
    Abrir();
    Configurar();
    m_linea->DejarDeLeer();
    QTest::keyClicks(m_ventana->findChild<QLineEdit *>(u"TxtIngresoComando"_s), u"65 66 67 68"_s);
    QTest::mouseClick(m_ventana->findChild<QPushButton *>(u"BtnAceptar"_s), Qt::LeftButton);
    for (int i = 0; i < 25; ++i)
        QTest::mouseClick(m_ventana->findChild<QPushButton *>(u"BtnEnviar"_s), Qt::LeftButton);
    Latido latido;
    m_ventana->findChild<QAction *>(u"BtnMConfiguracion"_s)->trigger();
    QDialog *caja = nullptr;
    QVERIFY(Girar(5000, [&] {
        return (caja = m_ventana->findChild<QDialog *>(u"DlgEnvioPendiente"_s)) && caja->isVisible();
    }));
    Girar(200);
    QTest::mouseClick(caja->findChild<QPushButton *>(u"BtnDescartar"_s), Qt::LeftButton);
    QVERIFY(Girar(5000, [&] { return !m_ventana->Estado().PuertoAbierto; }));
    Girar(50);
    QVERIFY2(SinEsperas(latido), qPrintable(Espera(latido)));
    QCOMPARE(m_mensajes->mensajes.size(), 1);
    QVERIFY(m_mensajes->mensajes[0].first.startsWith(u"Se descartaron 100 bytes"_s));
}

// The measure itself. A thread that sleeps is not waiting for a processor,
// so a real 30 ms wait goes over the limit, loaded machine or not. A machine
// that stops, as an emulated one does when its host does not run it, is not
// TQX's: here a child stops the whole process for 50 ms, as the host would.
void PruebaSinEsperas::laMedida_data()
{
    QTest::addColumn<int>("esperaMs");   // the window's thread sleeps
    QTest::addColumn<int>("detenidoMs"); // or the process is stopped
    QTest::addColumn<bool>("pasa");      // over the limit
    QTest::newRow("una espera de verdad pasa del límite") << 30 << 0 << true;
    QTest::newRow("la máquina detenida no es de TQX") << 0 << 50 << false;
}

void PruebaSinEsperas::laMedida()
{
    QFETCH(int, esperaMs);
    QFETCH(int, detenidoMs);
    QFETCH(bool, pasa);
    Latido latido;
    pid_t detenedor = -1;
    bool hecho = false;
    QTimer::singleShot(5, [&] {
        if (detenidoMs > 0) {
            detenedor = ::fork();
            if (detenedor == 0) {
                const timespec pausa{0, detenidoMs * 1000000L};
                ::kill(::getppid(), SIGSTOP);
                ::nanosleep(&pausa, nullptr);
                ::kill(::getppid(), SIGCONT);
                ::_exit(0);
            }
        }
        if (esperaMs > 0)
            QThread::msleep(esperaMs);
        hecho = true;
    });
    // Until the wait is over and the child has let the process go on.
    QVERIFY(Girar(10000, [&] {
        if (detenedor > 0 && ::waitpid(detenedor, nullptr, WNOHANG) == detenedor)
            detenedor = 0;
        return hecho && detenedor <= 0;
    }));
    const QString cifras
        = u"%1 ms; %2 ms bloqueado, en %3; %4 ms como se sintió; %5 ms ausente"_s.arg(latido.PeorMs())
              .arg(latido.PeorBloqueoMs())
              .arg(latido.Donde())
              .arg(latido.PeorCrudoMs())
              .arg(latido.AusenteMs());
    qInfo("%s", qPrintable(cifras));
    QVERIFY2(latido.PeorCrudoMs() >= qMax(esperaMs, detenidoMs), qPrintable(cifras));
    QCOMPARE(latido.PeorMs() > EsperaMaximaMs, pasa);
    QCOMPARE(latido.PeorBloqueoMs() > EsperaMaximaMs, pasa);
}

QTEST_MAIN(PruebaSinEsperas)
#include "prueba_sinesperas.moc"
