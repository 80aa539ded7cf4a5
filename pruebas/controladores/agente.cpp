// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// TQX's window in the guest, on the guest's own ports, driven by the test on
// the host as a user drives it: keys and clicks on the real widgets. One
// JSON object a line comes in on the channel named on the command line, and
// one goes back, with what the user would have seen meanwhile: the boxes
// (through the window's seam), which view shows, whether the port is open.

#include "../capturamensajes.h"
#include "../latido.h"
#include "../teclado.h"
#include "serie/dispositivosserie.h"
#include "ventana/cierre/dialogovaciado.h"
#include "serie/puertoserie.h"
#include "ventana/form1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class Agente
{
public:
    explicit Agente(int canal)
        : m_canal(canal)
        , m_ventana([] { return ListarDispositivosSerie(); })
    {
        m_ventana.show();
        m_notificador = std::make_unique<QSocketNotifier>(canal, QSocketNotifier::Read);
        QObject::connect(m_notificador.get(), &QSocketNotifier::activated, [this] { Leer(); });
        Responder({{u"listo"_s, true}});
    }

private:
    template <typename T>
    T *Control(const QString &nombre) const
    {
        T *control = m_ventana.findChild<T *>(nombre);
        if (!control)
            qFatal("la ventana no tiene %s", qPrintable(nombre));
        return control;
    }

    void Leer()
    {
        char bloque[4096];
        const ssize_t n = ::read(m_canal, bloque, sizeof bloque);
        // The test on the host went away: nobody drives the window any more.
        if (n == 0)
            QCoreApplication::quit();
        if (n <= 0)
            return;
        m_entrada.append(bloque, n);
        // A request runs the event loop; the next waits for it.
        m_notificador->setEnabled(false);
        for (qsizetype fin; (fin = m_entrada.indexOf('\n')) >= 0;) {
            const QJsonObject pedido = QJsonDocument::fromJson(m_entrada.left(fin)).object();
            m_entrada.remove(0, fin + 1);
            Responder(Atender(pedido));
        }
        m_notificador->setEnabled(true);
    }

    void Responder(QJsonObject respuesta)
    {
        QJsonArray mensajes;
        for (const auto &[mensaje, titulo] : std::as_const(m_mensajes.mensajes))
            mensajes.append(QJsonArray{titulo, mensaje});
        m_mensajes.mensajes.clear();
        respuesta.insert(u"mensajes"_s, mensajes);
        respuesta.insert(u"configuracion"_s, Control<QComboBox>(u"CmbPuerto"_s)->isVisible());
        respuesta.insert(u"abierto"_s, m_ventana.Estado().PuertoAbierto);
        respuesta.insert(u"vaciando"_s, Vaciado() != nullptr);
        // The port still letting go of what it closed: some drivers (pl2303)
        // sleep in close() at low speeds.
        respuesta.insert(u"soltando"_s, m_ventana.findChild<PuertoSerie *>(u"MSComm1"_s)->Soltando());
        const QByteArray linea = QJsonDocument(respuesta).toJson(QJsonDocument::Compact) + '\n';
        for (qsizetype hecho = 0; hecho < linea.size();) {
            const ssize_t n = ::write(m_canal, linea.constData() + hecho, linea.size() - hecho);
            if (n <= 0)
                qFatal("no se pudo responder por el canal");
            hecho += n;
        }
    }

    DialogoVaciado *Vaciado() const
    {
        DialogoVaciado *caja = m_ventana.findChild<DialogoVaciado *>();
        return caja && caja->isVisible() ? caja : nullptr;
    }

    QJsonObject Atender(const QJsonObject &pedido)
    {
        // Offscreen, a closed list or box stays the active window, where a
        // window manager gives the activation back: the user's keys go to
        // the window.
        if (!m_ventana.isActiveWindow()) {
            m_ventana.activateWindow();
            if (!QTest::qWaitForWindowActive(&m_ventana))
                return {{u"error"_s, u"la ventana no está activa"_s}};
        }
        const QString orden = pedido.value(u"orden"_s).toString();
        if (orden == u"elegir")
            return Elegir(pedido.value(u"linea"_s).toArray());
        if (orden == u"enviar")
            return Enviar(pedido.value(u"formato"_s).toString(), pedido.value(u"comando"_s).toString(),
                          pedido.value(u"veces"_s).toInt(1));
        if (orden == u"probar")
            return Probar(pedido.value(u"veces"_s).toInt(1));
        if (orden == u"configuracion")
            return Configuracion();
        if (orden == u"descartar")
            return Descartar();
        if (orden == u"puertos")
            return Puertos();
        if (orden == u"esperar")
            return Esperar(pedido.value(u"ms"_s).toInt());
        if (orden == u"programa")
            return Programa(pedido.value(u"ruta"_s).toString(u"/opt/tqx/tqx"_s),
                            pedido.value(u"pasos"_s).toArray());
        if (orden == u"terminarprograma")
            return TerminarPrograma();
        return {{u"error"_s, u"orden desconocida: %1"_s.arg(orden)}};
    }

    // The five lists, picked with the arrow keys, and «Aceptar».
    QJsonObject Elegir(const QJsonArray &linea)
    {
        const QStringList listas{u"CmbPuerto"_s, u"CmbVelocidad"_s, u"CmbBitsDatos"_s, u"CmbParidad"_s,
                                 u"CmbBitParada"_s};
        for (qsizetype i = 0; i < listas.size(); ++i) {
            auto *lista = Control<QComboBox>(listas[i]);
            const int posicion = lista->findText(linea.at(i).toString());
            if (posicion < 0)
                return {{u"error"_s, u"%1 no tiene «%2»"_s.arg(listas[i], linea.at(i).toString())}};
            ElegirConFlechas(lista, posicion);
        }
        Clic(u"BtnAceptarConfiguracion"_s);
        // The device closed a moment ago may still be being let go: the
        // window opens it once it is.
        Hasta([this] { return m_ventana.Estado().PuertoAbierto || !m_mensajes.mensajes.isEmpty(); }, 30000);
        return {};
    }

    // The command typed, its format, «Aceptar», and «Enviar» as many times.
    QJsonObject Enviar(const QString &formato, const QString &comando, int veces)
    {
        auto *entrada = Control<QLineEdit>(u"TxtIngresoComando"_s);
        entrada->clear();
        QTest::keyClicks(entrada, comando);
        const QString opcion = formato == u"texto" ? u"OptTexto"_s
            : formato == u"hex"                    ? u"OptHex"_s
                                                   : u"OptDecimal"_s;
        Control<QRadioButton>(opcion)->click();
        Clic(u"BtnAceptar"_s);
        for (int i = 0; i < veces && m_mensajes.mensajes.isEmpty(); ++i)
            Clic(u"BtnEnviar"_s);
        return {};
    }

    // «Test → Probar Conexión» from the keyboard, while the menu is there.
    QJsonObject Probar(int veces)
    {
        auto *menu = Control<QMenu>(u"BtnMTest"_s);
        for (int i = 0; i < veces && menu->menuAction()->isEnabled(); ++i) {
            // A menu left open by a case before would take Alt+T for
            // closing itself: the user closes it first.
            while (QWidget *abierto = QApplication::activePopupWidget()) {
                QTest::keyClick(abierto, Qt::Key_Escape);
                QCoreApplication::processEvents();
                if (QApplication::activePopupWidget() == abierto)
                    return {{u"error"_s, u"no se cierra un menú abierto"_s}};
            }
            // An emulated guest's offscreen window on a loaded host may miss
            // the keys, as «Configuración» does (VolverALasListas): the
            // technician presses them again.
            bool desplegado = false;
            for (int vez = 0; vez < 3 && !desplegado && menu->menuAction()->isEnabled(); ++vez) {
                QTest::keyClick(&m_ventana, Qt::Key_T, Qt::AltModifier);
                desplegado
                    = QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }, 5000);
            }
            if (!desplegado) {
                if (!menu->menuAction()->isEnabled())
                    break;
                QWidget *foco = QApplication::focusWidget();
                QWidget *activa = QApplication::activeWindow();
                QWidget *emergente = QApplication::activePopupWidget();
                return {
                    {u"error"_s,
                     u"Alt+T no abrió el menú «Test» (barra %1, ventana activa %2, foco %3, menú abierto %4)"_s
                         .arg(m_ventana.menuBar()->isEnabled() ? u"usable"_s : u"apagada"_s)
                         .arg(activa ? activa->objectName() + u" "_s
                                      + QLatin1StringView(activa->metaObject()->className())
                                     : u"ninguna"_s)
                         .arg(foco ? foco->objectName() + u" "_s
                                      + QLatin1StringView(foco->metaObject()->className())
                                   : u"ninguno"_s)
                         .arg(emergente ? QLatin1StringView(emergente->metaObject()->className())
                                        : QLatin1StringView("ninguno"))}};
            }
            QTest::keyClick(menu, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        return {};
    }

    // Alt+C, until the lists are back or the box that drains the line shows.
    QJsonObject Configuracion()
    {
        QTest::keyClick(&m_ventana, Qt::Key_C, Qt::AltModifier);
        Hasta([this] { return Control<QComboBox>(u"CmbPuerto"_s)->isVisible() || Vaciado(); }, 30000);
        return {};
    }

    QJsonObject Descartar()
    {
        DialogoVaciado *caja = Vaciado();
        if (!caja)
            return {{u"error"_s, u"no hay cuadro de vaciado"_s}};
        // From «Descartar» until the port has been let go, the window's
        // thread must never block.
        Latido latido;
        QSignalSpy soltado(m_ventana.findChild<PuertoSerie *>(u"MSComm1"_s), &PuertoSerie::Soltado);
        QTest::mouseClick(caja->findChild<QPushButton *>(u"BtnDescartar"_s), Qt::LeftButton);
        Hasta([&] { return Control<QComboBox>(u"CmbPuerto"_s)->isVisible() && !soltado.isEmpty(); }, 30000);
        return {{u"bloqueoMs"_s, latido.PeorBloqueoMs()},
                {u"ausenteMs"_s, latido.AusenteMs()},
                {u"donde"_s, latido.Donde()}};
    }

    // What each number of the open port list says, as its tooltip shows it
    // and a screen reader reads it.
    QJsonObject Puertos()
    {
        auto *lista = Control<QComboBox>(u"CmbPuerto"_s);
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Down, Qt::AltModifier);
        QJsonArray descripciones;
        for (int i = 0; i < lista->count(); ++i)
            descripciones.append(lista->itemData(i, Qt::AccessibleDescriptionRole).toString());
        QTest::keyClick(lista->view(), Qt::Key_Escape);
        return {{u"descripciones"_s, descripciones}};
    }

    // The event loop runs for `ms`, as the window does while the user looks;
    // the processor time it took says whether anything spins meanwhile. Not
    // QTest::qWait, which turns the loop every 10 ms (qtestsupport_core):
    // 1 % of a processor here, and a tenth of one in an emulated guest.
    QJsonObject Esperar(int ms)
    {
        const qint64 antes = TiempoProcesador();
        Girar(ms);
        return {{u"procesadorMs"_s, TiempoProcesador() - antes}};
    }

    // tqx itself, at `ruta`, under an X server of its own, given the
    // user's keys by xdotool: "Tab Down" presses keys, "escribir 27 64"
    // types a text. Each xdotool ends once the server has its keys, and the
    // server gives them to the one window in order, so the steps need no
    // pause between them. The program runs on until «terminarprograma»,
    // which the host sends once it has read what the keys sent.
    QJsonObject Programa(const QString &ruta, const QJsonArray &pasos)
    {
        const QString pantalla = u":7"_s;
        m_servidor = std::make_unique<QProcess>();
        m_servidor->start(u"Xvfb"_s, {pantalla, u"-nolisten"_s, u"tcp"_s});
        if (!Girar(60000, [] { return QFile::exists(u"/tmp/.X11-unix/X7"_s); }))
            return {{u"error"_s, u"Xvfb no abrió su pantalla"_s}};
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(u"DISPLAY"_s, pantalla);
        entorno.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_programa = std::make_unique<QProcess>();
        m_programa->setProcessEnvironment(entorno);
        m_programa->start(ruta, QStringList{});
        const auto xdotool = [&entorno](const QStringList &argumentos) {
            QProcess proceso;
            proceso.setProcessEnvironment(entorno);
            proceso.start(u"xdotool"_s, argumentos);
            return proceso.waitForFinished(60000) && proceso.exitCode() == 0;
        };
        // No window manager: the window gets the keyboard from xdotool.
        if (!xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"^TQX"_s, u"windowfocus"_s,
                      u"--sync"_s}))
            return {{u"error"_s, u"la ventana de tqx no apareció"_s}};
        for (const QJsonValue &valor : pasos) {
            const QString paso = valor.toString();
            const bool escribir = paso.startsWith(u"escribir "_s);
            const QStringList argumentos = escribir
                ? QStringList{u"type"_s, u"--delay"_s, u"50"_s, paso.mid(9)}
                : QStringList{u"key"_s, u"--delay"_s, u"50"_s} + paso.split(u' ');
            if (!xdotool(argumentos))
                return {{u"error"_s, u"xdotool no pudo con «%1»"_s.arg(paso)}};
        }
        return {};
    }

    QJsonObject TerminarPrograma()
    {
        for (std::unique_ptr<QProcess> *proceso : {&m_programa, &m_servidor}) {
            if (*proceso) {
                (*proceso)->terminate();
                (*proceso)->waitForFinished(10000);
                proceso->reset();
            }
        }
        return {};
    }

    static qint64 TiempoProcesador()
    {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    void Clic(const QString &boton) { QTest::mouseClick(Control<QPushButton>(boton), Qt::LeftButton); }

    template <typename Condicion>
    static void Hasta(const Condicion &condicion, int ms)
    {
        Girar(ms, condicion);
    }

    int m_canal;
    CapturaMensajes m_mensajes;
    Form1 m_ventana;
    std::unique_ptr<QSocketNotifier> m_notificador;
    QByteArray m_entrada;
    std::unique_ptr<QProcess> m_servidor;
    std::unique_ptr<QProcess> m_programa;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication aplicacion(argc, argv);
    if (argc != 2)
        qFatal("uso: tqx-agente CANAL");
    const int canal = ::open(argv[1], O_RDWR | O_NOCTTY);
    if (canal < 0)
        qFatal("no se pudo abrir %s", argv[1]);
    Agente agente(canal);
    return QApplication::exec();
}
