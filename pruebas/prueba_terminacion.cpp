// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "ventana/arranque/terminacion.h"

#include <QSignalSpy>
#include <QTest>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Sends real signals and checks both answers to them: the first is turned into a Qt signal, and a
// second one kills the process. The first case runs in the test's own process, where the
// notifier's scope also shows what its destruction restores. The second needs a process that may
// die, so a forked child reports through a pipe and its exit status tells the rest.
class PruebaTerminacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void primeraSenalAvisa_data();
    void primeraSenalAvisa();
    void segundaSenalTermina();
};

void PruebaTerminacion::primeraSenalAvisa_data()
{
    QTest::addColumn<int>("senal");
    QTest::newRow("SIGTERM, al salir de la sesión") << int(SIGTERM);
    QTest::newRow("SIGINT, Ctrl-C") << int(SIGINT);
    QTest::newRow("SIGHUP, la terminal se cerró") << int(SIGHUP);
}

void PruebaTerminacion::primeraSenalAvisa()
{
    QFETCH(int, senal);
    struct sigaction antes = {};
    // With no new action given, sigaction only reads the current one.
    QCOMPARE(::sigaction(senal, nullptr, &antes), 0);
    {
        AvisoDeTerminar aviso;
        QSignalSpy pedidos(&aviso, &AvisoDeTerminar::Pedido);
        QCOMPARE(::kill(::getpid(), senal), 0);
        // Runs the event loop while it waits, as the notice may come after kill() returns.
        QTRY_COMPARE(pedidos.count(), 1);
    }
    // Once it is gone, the signal is handled as before.
    struct sigaction ahora = {};
    QCOMPARE(::sigaction(senal, nullptr, &ahora), 0);
    QVERIFY(ahora.sa_handler == antes.sa_handler);
}

void PruebaTerminacion::segundaSenalTermina()
{
    // In a child, with no Qt in it: only what a signal handler may use.
#ifdef __SANITIZE_THREAD__
    QSKIP("ThreadSanitizer no entrega las señales en un hijo de fork(): su manejador no corre");
#endif
    int informe[2];
    QCOMPARE(::pipe(informe), 0);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        const int lectura = InstalarSenalesDeTerminar();
        ::kill(::getpid(), SIGTERM);
        pollfd aviso{lectura, POLLIN, 0};
        // The zero timeout asks whether the notice is already there when kill() returns.
        const char vivo = ::poll(&aviso, 1, 0) == 1 ? 'a' : 'n';
        [[maybe_unused]] const ssize_t escrito = ::write(informe[1], &vivo, 1);
        ::kill(::getpid(), SIGINT);
        ::_exit(0);
    }
    QVERIFY(hijo > 0);
    ::close(informe[1]);
    char vivo = 0;
    // The parent closed its writing end, so a child that dies early makes this read return 0
    // instead of waiting forever.
    QCOMPARE(::read(informe[0], &vivo, 1), ssize_t(1));
    ::close(informe[0]);
    QCOMPARE(vivo, 'a'); // the first one only asked, and said so
    int estado = 0;
    QCOMPARE(::waitpid(hijo, &estado, 0), hijo);
    // A child that outlived SIGINT would reach _exit(0) and fail here.
    QVERIFY(WIFSIGNALED(estado));
    QCOMPARE(WTERMSIG(estado), SIGINT);
}

QTEST_GUILESS_MAIN(PruebaTerminacion)
#include "prueba_terminacion.moc"
