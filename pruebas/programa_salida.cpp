// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX as it runs, on a test's pseudo-terminal as port 1 at 1200 baud, with
// the lock folder the test names: the same window and the same ending as
// the program's. What a user does at it comes one line at a time on
// standard input; each step done, and what the program shows meanwhile, is
// said on standard output:
//     abrir          the line is chosen and the port opened  -> «abierto»
//     enviar         a 10-byte command is sent 100 times      -> «enviado»
//     configuracion  the menu «&Configuración»
//     caja           «Aceptar» with the command empty: a message box
//     descartar      «Descartar» on the box that shows while the port closes
//     aceptar        «OK» on the message box that is open
//     cerrar         the window is closed, as a window manager closes it
// and, as it happens:
//     «cuadro»       the box of the close shows
//     «mensaje: T»   a message box shows, saying T
//     «lista»        the line's lists are back
//     «soltado»      the port has let its device go
//
//     tqx-prueba-salida /dev/pts/N carpeta-de-bloqueos
//
// With TQX_CIERRE_LENTO naming a fifo, the last close of the port's device
// waits until the test writes a byte there: an adapter whose close takes
// its time.

#include "teclado.h"
#include "serie/dispositivosserie.h"
#include "serie/puertoserie.h"
#include "ventana/arranque/programa.h"
#include "ventana/cierre/dialogovaciado.h"
#include "ventana/form1.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QByteArray RutaDeDescriptor(int numero)
{
    char enlace[64];
    std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", numero);
    char ruta[PATH_MAX];
    const ssize_t largo = ::readlink(enlace, ruta, sizeof ruta);
    return largo > 0 ? QByteArray(ruta, largo) : QByteArray();
}

// Whether `numero` is the last descriptor of this process on its file.
bool Ultimo(int numero, const QByteArray &ruta)
{
    DIR *carpeta = ::opendir("/proc/self/fd");
    if (!carpeta)
        return true;
    bool ultimo = true;
    const int propio = ::dirfd(carpeta);
    while (const dirent *entrada = ::readdir(carpeta)) {
        const int otro = std::atoi(entrada->d_name);
        if (entrada->d_name[0] != '.' && otro != numero && otro != propio && RutaDeDescriptor(otro) == ruta)
            ultimo = false;
    }
    ::closedir(carpeta);
    return ultimo;
}

QByteArray DispositivoLento;

} // namespace

// The program's own close(), before the C library's: the port's device,
// closed for the last time, waits for the test's byte.
extern "C" int close(int numero)
{
    const char *fifo = std::getenv("TQX_CIERRE_LENTO");
    if (fifo && !DispositivoLento.isEmpty() && ::isatty(numero)) {
        const QByteArray ruta = RutaDeDescriptor(numero);
        if (ruta == DispositivoLento && Ultimo(numero, ruta)) {
            const int espera = ::open(fifo, O_RDONLY | O_CLOEXEC);
            char byte = 0;
            while (espera >= 0 && ::read(espera, &byte, 1) < 0 && errno == EINTR) {}
            if (espera >= 0)
                ::syscall(SYS_close, espera);
        }
    }
    return int(::syscall(SYS_close, numero));
}

namespace {

Form1 *Ventana()
{
    for (QWidget *ventana : QApplication::topLevelWidgets()) {
        if (auto *form1 = qobject_cast<Form1 *>(ventana))
            return form1;
    }
    return nullptr;
}

void Decir(const QByteArray &hecho)
{
    std::printf("%s\n", hecho.constData());
    std::fflush(stdout);
}

// What the program shows, said as it shows.
class Testigo : public QObject
{
public:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Show)
            return false;
        if (qobject_cast<DialogoVaciado *>(objeto))
            Decir("cuadro");
        else if (auto *caja = qobject_cast<QMessageBox *>(objeto))
            Decir("mensaje: " + caja->text().toUtf8());
        else if (objeto->objectName() == u"CmbPuerto")
            Decir("lista");
        return false;
    }
};

void Hacer(const QByteArray &paso)
{
    Form1 *ventana = Ventana();
    if (!ventana)
        qFatal("no hay ventana");
    const auto boton = [ventana](const char *nombre) {
        return ventana->findChild<QPushButton *>(QLatin1StringView(nombre));
    };
    if (paso == "abrir") {
        LineaDePrueba linea;
        linea.velocidad = Velocidad1200;
        ElegirLinea(ventana, linea);
        QTest::mouseClick(boton("BtnAceptarConfiguracion"), Qt::LeftButton);
        if (!ventana->Estado().PuertoAbierto)
            qFatal("no se abrió el puerto");
        auto *puerto = ventana->findChild<PuertoSerie *>(QStringLiteral("MSComm1"));
        QObject::connect(puerto, &PuertoSerie::Soltado, [] { Decir("soltado"); });
        Decir("abierto");
    } else if (paso == "enviar") {
        auto *entrada = ventana->findChild<QLineEdit *>(QStringLiteral("TxtIngresoComando"));
        entrada->clear();
        QTest::keyClicks(entrada, QStringLiteral("65 66 67 68 69 70 71 72 73 74"));
        QTest::mouseClick(boton("BtnAceptar"), Qt::LeftButton);
        for (int i = 0; i < 100; ++i)
            QTest::mouseClick(boton("BtnEnviar"), Qt::LeftButton);
        Decir("enviado");
    } else if (paso == "configuracion") {
        ventana->findChild<QAction *>(QStringLiteral("BtnMConfiguracion"))->trigger();
    } else if (paso == "caja") {
        // The box holds its own loop: the step ends first.
        QTimer::singleShot(0, ventana, [ventana, boton] {
            ventana->findChild<QLineEdit *>(QStringLiteral("TxtIngresoComando"))->clear();
            QTest::mouseClick(boton("BtnAceptar"), Qt::LeftButton);
        });
    } else if (paso == "descartar") {
        if (auto *caja = ventana->findChild<DialogoVaciado *>())
            QTest::mouseClick(caja->findChild<QPushButton *>(QStringLiteral("BtnDescartar")), Qt::LeftButton);
    } else if (paso == "aceptar") {
        for (QWidget *abierta : QApplication::topLevelWidgets()) {
            if (auto *caja = qobject_cast<QMessageBox *>(abierta); caja && caja->isVisible())
                QTest::mouseClick(caja->button(QMessageBox::Ok), Qt::LeftButton);
        }
    } else if (paso == "cerrar") {
        ventana->windowHandle()->close();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    if (argc != 3)
        qFatal("uso: tqx-prueba-salida /dev/pts/N carpeta-de-bloqueos");
    DispositivoSerie linea;
    linea.ruta = QString::fromLocal8Bit(argv[1]);
    DispositivoLento = QFile::encodeName(linea.ruta);
    const QStringList carpetas{QString::fromLocal8Bit(argv[2])};
    Testigo testigo;
    aplicacion.installEventFilter(&testigo);

    QByteArray entrada;
    QSocketNotifier pasos(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&pasos, &QSocketNotifier::activated, [&entrada, &pasos] {
        char bloque[256];
        const ssize_t leidos = ::read(STDIN_FILENO, bloque, sizeof bloque);
        if (leidos <= 0) {
            pasos.setEnabled(false);
            return;
        }
        entrada.append(bloque, leidos);
        for (qsizetype fin; (fin = entrada.indexOf('\n')) >= 0;) {
            const QByteArray paso = entrada.left(fin);
            entrada.remove(0, fin + 1);
            Hacer(paso);
        }
    });
    return CorrerVentana([linea] { return QList<DispositivoSerie>{linea}; }, carpetas);
}
