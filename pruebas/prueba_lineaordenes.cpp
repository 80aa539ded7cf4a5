// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// The real program from a terminal, where no display can be reached: what
// it prints, where, and how it ends.

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

class PruebaLineaOrdenes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opciones_data();
    void opciones();
    void salidaQueNoSeEscribe_data();
    void salidaQueNoSeEscribe();
    void opcionesDeQtAbrenLaVentana_data();
    void opcionesDeQtAbrenLaVentana();
    void erroresEnCastellano();
};

using namespace Qt::StringLiterals;

namespace {

QString Programa()
{
    return qEnvironmentVariable("TQX_PROGRAMA");
}

// No display, no Wayland socket: a window could not open.
QProcessEnvironment SinPantalla(const QTemporaryDir &vacia)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        entorno.remove(QString::fromLatin1(variable));
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), vacia.path());
    return entorno;
}

} // namespace

void PruebaLineaOrdenes::opciones_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("enSalidaDeError"); // else on standard output, and nothing on the other
    QTest::addColumn<QString>("primeraLinea");
    const QString version = QStringLiteral("tqx (TQX) ") + qEnvironmentVariable("TQX_VERSION");
    const QString uso = QStringLiteral("Uso: tqx [OPCIÓN]...");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << false << version;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << false << uso;
    QTest::newRow("-h") << QStringList{"-h"} << 0 << false << uso;
    QTest::newRow("--version tras una opcion de Qt")
        << QStringList{"-style", "Fusion", "--version"} << 0 << false << version;
    QTest::newRow("opcion desconocida")
        << QStringList{"--puerto=1"} << 2 << true << "tqx: opción desconocida «--puerto=1»";
    QTest::newRow("opcion corta desconocida")
        << QStringList{"-x"} << 2 << true << "tqx: opción desconocida «-x»";
    QTest::newRow("desconocida tras una de Qt")
        << QStringList{"-platform", "xcb", "--rapido"} << 2 << true << "tqx: opción desconocida «--rapido»";
    QTest::newRow("opcion de Qt sin su valor")
        << QStringList{"-style"} << 2 << true << "tqx: a la opción «-style» le falta su valor";
    QTest::newRow("argumento de mas") << QStringList{"/dev/pts/0"} << 2 << true
                                      << "tqx: sobra el argumento «/dev/pts/0»: TQX no toma ninguno";
    // After "--", even what looks like an option is an argument.
    QTest::newRow("opcion tras --") << QStringList{"--", "--help"} << 2 << true
                                    << "tqx: sobra el argumento «--help»: TQX no toma ninguno";
}

void PruebaLineaOrdenes::opciones()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, estado);
    QFETCH(bool, enSalidaDeError);
    QFETCH(QString, primeraLinea);
    QTemporaryDir vacia;
    QProcess tqx;
    tqx.setProcessEnvironment(SinPantalla(vacia));
    tqx.start(Programa(), argumentos);
    QVERIFY2(tqx.waitForFinished(10000), "no terminó");
    QCOMPARE(tqx.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tqx.exitCode(), estado);
    const QString salida = QString::fromUtf8(tqx.readAllStandardOutput());
    const QString error = QString::fromUtf8(tqx.readAllStandardError());
    const QString &texto = enSalidaDeError ? error : salida;
    QVERIFY2((enSalidaDeError ? salida : error).isEmpty(), qPrintable(salida + error));
    QCOMPARE(texto.section(u'\n', 0, 0), primeraLinea);
    // As GNU asks, no line wider than 80 columns.
    for (const QString &linea : texto.split(u'\n'))
        QVERIFY2(linea.size() <= 80, qPrintable(u"%1 columnas: %2"_s.arg(linea.size()).arg(linea)));
    if (enSalidaDeError)
        QCOMPARE(texto.section(u'\n', 1, 1), QStringLiteral("Pruebe «tqx --help» para más información."));
}

void PruebaLineaOrdenes::salidaQueNoSeEscribe_data()
{
    QTest::addColumn<QString>("opcion");
    QTest::addColumn<QString>(
        "salida"); // "lleno", "tuberia": a pipe whose reader went, as a pager that quit; "cerrada"
    QTest::newRow("--help a un disco lleno") << QStringLiteral("--help") << u"lleno"_s;
    QTest::newRow("--version a un disco lleno") << QStringLiteral("--version") << u"lleno"_s;
    QTest::newRow("--help a una tubería cerrada") << QStringLiteral("--help") << u"tuberia"_s;
    QTest::newRow("--version sin salida estándar") << QStringLiteral("--version") << u"cerrada"_s;
}

void PruebaLineaOrdenes::salidaQueNoSeEscribe()
{
    // A full disk, a closed pipe or no standard output at all: the text did
    // not get out, and saying nothing would be a failure reported as
    // success. A closed pipe does not kill TQX with SIGPIPE either.
    QFETCH(QString, opcion);
    QFETCH(QString, salida);
    QTemporaryDir vacia;
    QProcess tqx;
    tqx.setProcessEnvironment(SinPantalla(vacia));
    int extremos[2] = {-1, -1};
    if (salida == u"tuberia") {
        QCOMPARE(::pipe(extremos), 0);
        ::close(extremos[0]);
        const int escritura = extremos[1];
        tqx.setChildProcessModifier([escritura] { ::dup2(escritura, STDOUT_FILENO); });
    } else if (salida == u"cerrada") {
        tqx.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    } else {
        tqx.setStandardOutputFile(QStringLiteral("/dev/full"));
    }
    tqx.start(Programa(), {opcion});
    if (extremos[1] >= 0)
        ::close(extremos[1]);
    QVERIFY2(tqx.waitForFinished(10000), "no terminó");
    QCOMPARE(tqx.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tqx.exitCode(), 2);
    QVERIFY2(tqx.readAllStandardError().startsWith("tqx: error de escritura: "),
             "no dijo que no pudo escribir");
}

void PruebaLineaOrdenes::opcionesDeQtAbrenLaVentana_data()
{
    // Started with standard input, output and error closed, as some
    // launchers do: /dev/null takes each, so that no file of TQX's own gets
    // their numbers and its messages.
    QTest::addColumn<bool>("sinEstandar");
    QTest::newRow("con entrada y salidas") << false;
    QTest::newRow("con los descriptores 0 a 2 cerrados") << true;
}

void PruebaLineaOrdenes::opcionesDeQtAbrenLaVentana()
{
    // Qt reads its own options and "--" ends them: the window opens, here on
    // no screen at all. Once its loop runs, it ends as a logout asks, by
    // closing the window, with status 0.
    QFETCH(bool, sinEstandar);
    QTemporaryDir vacia;
    QProcess tqx;
    tqx.setProcessEnvironment(SinPantalla(vacia));
    if (sinEstandar) {
        tqx.setChildProcessModifier([] {
            for (int numero = STDIN_FILENO; numero <= STDERR_FILENO; ++numero)
                ::close(numero);
        });
    }
    tqx.start(Programa(), {"-platform", "offscreen", "-style=Fusion", "-reverse", "--"});
    QVERIFY(tqx.waitForStarted());
    // The program takes SIGTERM itself just before it shows the window.
    const auto tomaSigterm = [&tqx] {
        QFile estado(QStringLiteral("/proc/%1/status").arg(tqx.processId()));
        if (!estado.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &linea : estado.readAll().split('\n')) {
            if (linea.startsWith("SigCgt:"))
                return ((linea.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        }
        return false;
    };
    QTRY_VERIFY2(tomaSigterm() || tqx.state() == QProcess::NotRunning, "no llegó a la ventana");
    QVERIFY2(tqx.state() == QProcess::Running, qPrintable(QString::fromUtf8(tqx.readAllStandardError())));
    if (sinEstandar) {
        for (int numero = STDIN_FILENO; numero <= STDERR_FILENO; ++numero)
            QCOMPARE(QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(tqx.processId()).arg(numero)),
                     u"/dev/null"_s);
    }
    tqx.terminate();
    QVERIFY(tqx.waitForFinished());
    QCOMPARE(tqx.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tqx.exitCode(), 0);
}

void PruebaLineaOrdenes::erroresEnCastellano()
{
    // What the system says of a failed write comes in the user's language,
    // as the rest of TQX, from the first message. A Spanish locale of the
    // test's own, made with localedef, where the system's are left as
    // they are.
    QTemporaryDir locales;
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("es_ES"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), locales.filePath(QStringLiteral("es_ES.UTF-8"))});
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
        QSKIP("localedef no puede armar es_ES.UTF-8: falta el paquete locales");
    QTemporaryDir vacia;
    QProcessEnvironment entorno = SinPantalla(vacia);
    // Only LC_ALL speaks: a caller's LANGUAGE (reprotest sets en_US:en)
    // comes before it for messages.
    for (const QString &variable : entorno.keys()) {
        if (variable == u"LANGUAGE" || variable == u"LANG" || variable.startsWith(u"LC_"))
            entorno.remove(variable);
    }
    entorno.insert(QStringLiteral("LOCPATH"), locales.path());
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("es_ES.UTF-8"));
    QProcess tqx;
    tqx.setProcessEnvironment(entorno);
    tqx.setStandardOutputFile(QStringLiteral("/dev/full"));
    tqx.start(Programa(), {QStringLiteral("--help")});
    QVERIFY2(tqx.waitForFinished(10000), "no terminó");
    QCOMPARE(tqx.exitCode(), 2);
    const QString error = QString::fromUtf8(tqx.readAllStandardError());
    QVERIFY2(error.startsWith(u"tqx: error de escritura: "_s), qPrintable(error));
    QVERIFY2(!error.contains(u"No space left on device"_s), qPrintable(error));
}

QTEST_GUILESS_MAIN(PruebaLineaOrdenes)
#include "prueba_lineaordenes.moc"
