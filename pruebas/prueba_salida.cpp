// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// Every way the program's port closes, with the port open and bytes queued,
// against every state its device may be in: each byte reaches the device
// once and in order, or exactly the dropped count is said; TQX ends when
// it says it will, and leaves no lock file and no box behind.

#include "terminalprueba.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// How the close is asked for.
enum class Pedido {
    Configuracion, // the menu «&Configuración», and then the window's close
    Ventana,       // the window's close, as a window manager closes it
    Senal,         // a logout's SIGTERM, Ctrl-C's SIGINT, a closed terminal's SIGHUP
    Pantalla,      // the X server dies: Qt's X11 platform ends the program
};

// What the device does meanwhile.
enum class Equipo {
    Lee,         // it reads as the bytes come
    LeeDespues,  // it stopped reading, and reads again once the close is under way
    NoLee,       // it stopped reading, and the user chooses «Descartar»
    CierreLento, // it reads, but its last close takes its time
    CajaAbierta, // it reads, and a message box is open when the close is asked for
};

} // namespace

Q_DECLARE_METATYPE(Pedido)
Q_DECLARE_METATYPE(Equipo)

class PruebaSalida : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cerrarConElPuertoAbierto_data();
    void cerrarConElPuertoAbierto();
};

namespace {

const QByteArray Comando = "ABCDEFGHIJ";
constexpr int Veces = 100;

// Waits for a line of the program's that starts with `hecho`, and gives it;
// the lines before it are what the program said meanwhile.
std::optional<QByteArray> Esperar(QProcess &programa, const QByteArray &hecho)
{
    for (;;) {
        while (!programa.canReadLine()) {
            if (!programa.waitForReadyRead(60000))
                return std::nullopt;
        }
        const QByteArray linea = programa.readLine().trimmed();
        if (linea.startsWith(hecho))
            return linea;
    }
}

// Waits for the program to say `texto` on its standard error, which it
// keeps: what a program asked to end says there, with no box.
bool EsperarError(QProcess &programa, QByteArray &errores, const QByteArray &texto)
{
    while (!errores.contains(texto)) {
        QEventLoop bucle;
        QObject::connect(&programa, &QProcess::readyReadStandardError, &bucle, &QEventLoop::quit);
        QObject::connect(&programa, &QProcess::finished, &bucle, &QEventLoop::quit);
        QTimer::singleShot(60000, &bucle, &QEventLoop::quit);
        errores += programa.readAllStandardError();
        if (errores.contains(texto))
            return true;
        if (programa.state() == QProcess::NotRunning)
            return false;
        bucle.exec();
        const QByteArray nuevos = programa.readAllStandardError();
        if (nuevos.isEmpty() && programa.state() == QProcess::NotRunning)
            return false;
        errores += nuevos;
    }
    return true;
}

// An X server of the test's own, on a display it chose.
class ServidorX
{
public:
    bool Empezar()
    {
        m_servidor.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
        if (!m_servidor.waitForStarted())
            return false;
        while (!m_servidor.canReadLine()) {
            if (!m_servidor.waitForReadyRead(60000))
                return false;
        }
        m_pantalla = u":"_s + QString::fromLatin1(m_servidor.readLine().trimmed());
        return true;
    }
    QString Pantalla() const { return m_pantalla; }
    // As when the session's X server crashes.
    void Matar()
    {
        m_servidor.kill();
        m_servidor.waitForFinished();
    }
    ~ServidorX()
    {
        if (m_servidor.state() != QProcess::NotRunning)
            Matar();
    }

private:
    QProcess m_servidor;
    QString m_pantalla;
};

// The fifo where the device's slow last close waits for the test's byte.
// Held open both ways by the test, so that neither side's open waits for
// the other, and a program that never gets there holds up nothing.
class CierreLento
{
public:
    explicit CierreLento(const QString &ruta)
        : m_ruta(ruta)
    {
        if (::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0)
            m_fifo = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    ~CierreLento()
    {
        if (m_fifo >= 0)
            ::close(m_fifo);
    }
    CierreLento(const CierreLento &) = delete;
    CierreLento &operator=(const CierreLento &) = delete;

    bool Valido() const { return m_fifo >= 0; }
    QString Ruta() const { return m_ruta; }
    // The close ends.
    void Soltar() { [[maybe_unused]] const ssize_t escrito = ::write(m_fifo, "x", 1); }

private:
    QString m_ruta;
    int m_fifo = -1;
};

} // namespace

void PruebaSalida::cerrarConElPuertoAbierto_data()
{
    QTest::addColumn<Pedido>("pedido");
    QTest::addColumn<int>("senal");
    QTest::addColumn<Equipo>("equipo");
    QTest::addColumn<int>("veces"); // quick rows run again, to catch what goes wrong only sometimes
    struct Forma {
        const char *nombre;
        Pedido pedido;
        int senal;
    };
    const Forma formas[]{{"Configuración", Pedido::Configuracion, 0},
                         {"cerrar la ventana", Pedido::Ventana, 0},
                         {"SIGTERM", Pedido::Senal, SIGTERM},
                         {"SIGINT", Pedido::Senal, SIGINT},
                         {"SIGHUP", Pedido::Senal, SIGHUP},
                         {"muere el servidor X", Pedido::Pantalla, 0}};
    const std::pair<const char *, Equipo> equipos[]{{"el equipo lee", Equipo::Lee},
                                                    {"el equipo lee después", Equipo::LeeDespues},
                                                    {"el equipo no lee", Equipo::NoLee},
                                                    {"su último cierre tarda", Equipo::CierreLento},
                                                    {"con un mensaje abierto", Equipo::CajaAbierta}};
    for (const Forma &forma : formas) {
        for (const auto &[nombre, equipo] : equipos) {
            // A modal box takes the menu and the window's close from the user.
            if (equipo == Equipo::CajaAbierta
                && (forma.pedido == Pedido::Configuracion || forma.pedido == Pedido::Ventana))
                continue;
            const bool rapida = equipo == Equipo::Lee || equipo == Equipo::LeeDespues;
            QTest::addRow("%s, %s", forma.nombre, nombre)
                << forma.pedido << forma.senal << equipo
                << (rapida && forma.pedido != Pedido::Pantalla ? 5 : 1);
        }
    }
}

void PruebaSalida::cerrarConElPuertoAbierto()
{
    QFETCH(Pedido, pedido);
    QFETCH(int, senal);
    QFETCH(Equipo, equipo);
    QFETCH(int, veces);
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (pedido == Pedido::Pantalla && xvfb.isEmpty())
        QSKIP("no está Xvfb (paquete xvfb): no se puede matar un servidor X propio");
    const QByteArray esperado = Comando.repeated(Veces);
    for (int vez = 0; vez < veces; ++vez) {
        TerminalPrueba linea;
        QTemporaryDir carpeta;
        CierreLento lento(carpeta.filePath(u"cierre"_s));
        QVERIFY(lento.Valido());
        ServidorX servidor;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        if (pedido == Pedido::Pantalla) {
            QVERIFY(servidor.Empezar());
            entorno.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
            entorno.insert(u"DISPLAY"_s, servidor.Pantalla());
            // Qt's X11 platform leaves with exit(1), past every destructor:
            // what D-Bus and fontconfig hold then is nobody's leak.
            if (entorno.contains(u"ASAN_OPTIONS"_s))
                entorno.insert(u"ASAN_OPTIONS"_s, entorno.value(u"ASAN_OPTIONS"_s) + u":detect_leaks=0"_s);
        }
        if (equipo == Equipo::CierreLento)
            entorno.insert(u"TQX_CIERRE_LENTO"_s, lento.Ruta());
        QProcess programa;
        programa.setProcessEnvironment(entorno);
        programa.start(QStringLiteral(TQX_PROGRAMA_SALIDA),
                       {linea.Esclavo(), linea.CarpetasBloqueo().constFirst()});
        QVERIFY(programa.waitForStarted());
        programa.write("abrir\n");
        QVERIFY(Esperar(programa, "abierto"));
        const bool detenido = equipo == Equipo::LeeDespues || equipo == Equipo::NoLee;
        if (detenido)
            linea.DejarDeLeer();
        programa.write("enviar\n");
        QVERIFY(Esperar(programa, "enviado"));
        if (equipo == Equipo::CajaAbierta) {
            programa.write("caja\n");
            QVERIFY(Esperar(programa, "mensaje: Campo de texto vacío"));
        }

        // The close is asked for.
        switch (pedido) {
        case Pedido::Configuracion:
            programa.write("configuracion\n");
            break;
        case Pedido::Ventana:
            programa.write("cerrar\n");
            break;
        case Pedido::Senal:
            QCOMPARE(::kill(pid_t(programa.processId()), senal), 0);
            break;
        case Pedido::Pantalla:
            // While the box of the close shows, where there is one to see.
            if (detenido) {
                programa.write("cerrar\n");
                QVERIFY(Esperar(programa, "cuadro"));
            }
            servidor.Matar();
            break;
        }

        // What the device, and the user, do meanwhile.
        QByteArray aviso; // the message that says what did not go out
        if (equipo == Equipo::LeeDespues) {
            if (pedido != Pedido::Pantalla)
                QVERIFY(Esperar(programa, "cuadro"));
            linea.VolverALeer();
        } else if (equipo == Equipo::NoLee && pedido != Pedido::Pantalla) {
            QVERIFY(Esperar(programa, "cuadro"));
            programa.write("descartar\n");
            if (pedido != Pedido::Senal) {
                const std::optional<QByteArray> mensaje = Esperar(programa, "mensaje: ");
                QVERIFY(mensaje);
                aviso = *mensaje;
                programa.write("aceptar\n");
            }
        }
        QByteArray leido;
        QByteArray errores;
        if (equipo != Equipo::NoLee) {
            leido = linea.Leer(esperado.size(), 60000);
            if (equipo == Equipo::CierreLento) {
                // The window has gone back, or says that the port still closes.
                const QByteArray todavia = "El puerto todavía no terminó de cerrarse";
                if (pedido == Pedido::Configuracion)
                    QVERIFY(Esperar(programa, "lista"));
                else if (pedido == Pedido::Ventana)
                    QVERIFY(Esperar(programa, "mensaje: " + todavia));
                else if (pedido == Pedido::Senal)
                    QVERIFY(EsperarError(programa, errores, todavia));
                lento.Soltar();
            }
        }
        if (pedido == Pedido::Configuracion) {
            QVERIFY(Esperar(programa, "soltado"));
            programa.write("cerrar\n");
        }

        // It may have ended while its output was awaited: waitForFinished()
        // then says false at once.
        QVERIFY2(programa.state() == QProcess::NotRunning || programa.waitForFinished(60000),
                 "TQX no terminó");
        errores += programa.readAllStandardError();
        // Qt's X11 platform ends the program with 1 when its display goes.
        QVERIFY2(programa.exitStatus() == QProcess::NormalExit
                     && programa.exitCode() == (pedido == Pedido::Pantalla ? 1 : 0),
                 qPrintable(
                     u"terminó con %1: %2"_s.arg(programa.exitCode()).arg(QString::fromUtf8(errores))));
        QVERIFY2(QDir(linea.CarpetasBloqueo().constFirst()).isEmpty(), "quedó el archivo de bloqueo");
        if (equipo == Equipo::NoLee) {
            // Nothing went, and the count said is all of it.
            QCOMPARE(linea.LeerDisponible(), QByteArray());
            if (pedido == Pedido::Senal || pedido == Pedido::Pantalla)
                aviso = errores;
            const QByteArray cuenta = pedido == Pedido::Pantalla ? "No se enviaron 1000 bytes al puerto 1"
                                                                 : "Se descartaron 1000 bytes";
            QVERIFY2(aviso.contains(cuenta), (aviso + errores).constData());
        } else {
            // Each byte once, in order.
            leido += linea.LeerDisponible();
            QCOMPARE(leido.size(), esperado.size());
            QCOMPARE(leido, esperado);
            if (pedido == Pedido::Pantalla)
                QVERIFY2(errores.contains("Se envió todo lo pendiente"), errores.constData());
        }
    }
}

QTEST_GUILESS_MAIN(PruebaSalida)
#include "prueba_salida.moc"
