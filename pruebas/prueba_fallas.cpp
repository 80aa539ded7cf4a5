// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

// Every sentence that the line says to the user when something fails, each
// once, with its kind. The other tests tell failures apart by their kind.

#include "serie/controladores.h"
#include "serie/configuracionlinea.h"
#include "serie/diagnostico.h"
#include "serie/errorpuerto.h"
#include "serie/fallaspuerto.h"
#include "serie/politicabloqueo.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace Qt::StringLiterals;

using HacerFalla = std::function<Falla()>;
// Lets the alias be the type of a test column, which addColumn and QFETCH store and fetch through
// QMetaType. A row holds a callable rather than a finished Falla, so the failure is made while its
// own row runs, not while the table is being built.
Q_DECLARE_METATYPE(HacerFalla)

class PruebaFallas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs the two slots by name: the one ending in _data runs first and fills the table,
    // then cadaTexto runs once for each row. Renaming one without the other leaves the test
    // without its rows.
    void cadaTexto_data();
    void cadaTexto();
};

namespace {

// The port as the sentences name it, number and node already joined. The expected texts spell it
// out instead of using this constant, so a change here means changing them too.
const QString kPuerto = u"2 (/nodo/ttyUSB0)"_s;
// Also written out in the expected texts, inside the «rm» commands that the user is told to type.
const QString kArchivo = u"/run/lock/LCK..ttyUSB0"_s;

// The system's own words for an errno value. They depend on the C library and the locale, so the
// rows that end in them ask for them at run time instead of fixing them. strerror gives bytes in
// the locale's encoding, hence fromLocal8Bit.
QString DelSistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

// A lock with what the lock rows share: its kind, its path and its owner. A row that needs more,
// such as a pid or the parent process, sets it on its own copy; what it leaves alone keeps the
// defaults of Bloqueo.
Bloqueo BloqueoDe(Bloqueo::Tipo tipo)
{
    Bloqueo bloqueo;
    bloqueo.tipo = tipo;
    bloqueo.archivo = kArchivo;
    bloqueo.dueno = 0; // root, whose name every machine's own files have
    return bloqueo;
}

// The refusal for a single lock found. If the rule refuses nothing, a Falla saying «ninguna» takes
// its place: no row expects that text, so the row fails on a readable comparison instead of
// reading an empty result.
Falla PorBloqueo(const Bloqueo &bloqueo)
{
    return RechazoPorBloqueo({bloqueo}, kArchivo, kPuerto).value_or(Falla{TipoFalla::Sistema, u"ninguna"_s});
}

// Runs one of the rules RechazoDeDatos, RechazoDeParidad or RechazoDeParada on a line written as
// text, such as «9600, e, 7, 1», for the driver named. The settings must be valid: LeerSettings
// reports bad ones by throwing, and nothing here catches it. As in PorBloqueo, «ninguna» means
// that the rule had no objection.
template <typename Regla>
Falla PorRegla(Regla regla, const QString &settings, const QString &controlador)
{
    return regla(LeerSettings(settings), controlador, kPuerto)
        .value_or(Falla{TipoFalla::Sistema, u"ninguna"_s});
}

// LeerSettings throws its failure where the other functions return theirs; this turns the
// exception into a Falla, so that its row is compared like the rest.
Falla DeLeerSettings(const QString &texto)
{
    try {
        // The parsed line is dropped: only the exception matters here.
        LeerSettings(texto);
    } catch (const ErrorPuerto &error) {
        return {error.Tipo(), error.Descripcion()};
    }
    // Reached only when the text was accepted, which the row then shows as a mismatch.
    return {TipoFalla::Sistema, u"ninguna"_s};
}

} // namespace

void PruebaFallas::cadaTexto_data()
{
    // The names must be those that cadaTexto fetches, and the values of a row must follow this
    // order.
    QTest::addColumn<HacerFalla>("hacer");
    QTest::addColumn<TipoFalla>("tipo");
    QTest::addColumn<QString>("texto");
    using enum TipoFalla;
    // Taking a HacerFalla turns lambdas and plain functions such as YaAbierto into the column's
    // exact type. Streamed directly, a lambda would have a type of its own, and Qt Test checks a
    // value's type against its column.
    const auto fila = [](const char *nombre, HacerFalla hacer, TipoFalla tipo, const QString &texto) {
        QTest::newRow(nombre) << std::move(hacer) << tipo << texto;
    };

    // Choosing and setting up the line.
    fila(
        "configuración inválida", [] { return DeLeerSettings(u"9600, x, 8, 1"_s); }, ConfiguracionInvalida,
        u"La configuración de la línea «9600, x, 8, 1» no es válida: la paridad debe ser e, o o n."_s);
    fila("ya abierto", YaAbierto, NoPreparado, u"El puerto ya está abierto."_s);
    fila("sin línea", SinLinea, NoPreparado, u"No se fijó la configuración de la línea."_s);
    fila("sin puerto", SinPuerto, NoPreparado, u"No se eligió el puerto."_s);
    fila(
        "no existe el puerto", [] { return NoExistePuerto(3, {}); }, NoExiste,
        u"No existe el puerto 3. Este sistema no tiene puertos serie."_s);
    fila(
        "todavía se cierra", [] { return TodaviaSeCierra(kPuerto); }, Cerrandose,
        u"El puerto 2 (/nodo/ttyUSB0) todavía se está cerrando: el dispositivo está terminando de enviar "
        "lo último. Vuelva a intentar en un momento."_s);

    // What the port cannot send, said before it is opened.
    fila(
        "4 bits", [] { return SinCuatroBits(kPuerto); }, LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no admite 4 bits de datos: Linux solo maneja de 5 a 8 bits de datos."_s);
    // The sentence depends on the data bits as well as the driver: for 5 it explains that the
    // driver accepts them but the adapter sends 8, while for 6, in the next row, it only says what
    // the adapter can send.
    fila(
        "5 bits en un FTDI", [] { return PorRegla(RechazoDeDatos, u"1200, n, 5, 1"_s, u"ftdi_sio"_s); },
        LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no puede enviar 5 bits de datos: su controlador (ftdi_sio) los "
        "acepta, pero el adaptador FTDI envía 8 en su lugar. Solo envía 7 u 8 bits de datos: elija 7 u 8."_s);
    fila(
        "6 bits en un FTDI", [] { return PorRegla(RechazoDeDatos, u"1200, n, 6, 1"_s, u"ftdi_sio"_s); },
        LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no puede enviar 6 bits de datos: el adaptador FTDI solo envía 7 u 8 "
        "bits de datos. Elija 7 u 8."_s);
    fila(
        "paridad en el UART mini",
        [] { return PorRegla(RechazoDeParidad, u"9600, e, 7, 1"_s, u"bcm2835-aux-uart"_s); }, LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no puede enviar paridad: el UART mini del Raspberry Pi no tiene bit "
        "de paridad. Elija la paridad «Ninguno»."_s);
    fila(
        "2 de parada en el UART mini",
        [] { return PorRegla(RechazoDeParada, u"9600, n, 8, 2"_s, u"bcm2835-aux-uart"_s); }, LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) solo envía 1 bit de parada: el UART mini del Raspberry Pi no envía "
        "más. Elija 1 bit de parada."_s);
    // Here the 7 data bits are the reason, and the sentence does not name the driver. The next
    // rows use 5 data bits, where the driver decides: 8250 sends 1.5 and so refuses 2, cp210x
    // sends 2 and so refuses 1.5.
    fila(
        "1.5 con 7 bits", [] { return PorRegla(RechazoDeParada, u"9600, e, 7, 1.5"_s, u"8250"_s); },
        LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no admite 1.5 bits de parada con 7 bits de datos: solo existen con 5 "
        "bits de datos. Elija 1 o 2 bits de parada."_s);
    fila(
        "2 donde se envía 1.5", [] { return PorRegla(RechazoDeParada, u"9600, n, 5, 2"_s, u"8250"_s); },
        LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no puede enviar 2 bits de parada con 5 bits de datos: su controlador "
        "(8250) envía 1.5 en su lugar. Elija 1.5 bits de parada, o 6 bits de datos o más."_s);
    fila(
        "1.5 donde se envía 2", [] { return PorRegla(RechazoDeParada, u"9600, n, 5, 1.5"_s, u"cp210x"_s); },
        LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no admite 1.5 bits de parada: su controlador (cp210x) envía 2 bits "
        "de parada con 5 bits de datos. Elija 1 o 2 bits de parada."_s);
    // With no driver name the sentence says «desconocido», and 2 stop bits are refused because
    // nobody can tell whether 1.5 would go out instead.
    fila(
        "parada que no se sabe", [] { return PorRegla(RechazoDeParada, u"9600, n, 5, 2"_s, QString()); },
        LineaNoAdmitida,
        u"El puerto 2 (/nodo/ttyUSB0) no admite 2 bits de parada con 5 bits de datos: no se sabe si su "
        "controlador (desconocido) envía 1.5 o 2. Elija 1 bit de parada, o 6 bits de datos o más."_s);

    // The device would not open.
    EstadoRuta sinPermiso;
    sinPermiso.sinPermiso = true;
    sinPermiso.grupo = u"dialout"_s;
    fila(
        "no se encontró", [] { return DiagnosticarApertura(ENOENT, {}, kPuerto); }, NoExiste,
        u"No se encontró el dispositivo del puerto 2 (/nodo/ttyUSB0): ¿se desconectó el adaptador?"_s);
    // The state is captured by value: the lambda runs after cadaTexto_data has returned, when a
    // reference to the local would dangle. The lock rows below do the same.
    fila(
        "sin permiso", [sinPermiso] { return DiagnosticarApertura(EACCES, sinPermiso, kPuerto); }, SinPermiso,
        u"No tiene permiso para usar el puerto 2 (/nodo/ttyUSB0). El dispositivo pertenece al grupo "
        "«dialout»: agregue su usuario a ese grupo (sudo usermod -aG dialout $USER) y vuelva a iniciar la "
        "sesión."_s);
    // EIO has no sentence of its own, unlike ENOENT and EACCES above, so the system's text closes
    // it.
    fila(
        "otro error al abrir", [] { return DiagnosticarApertura(EIO, {}, kPuerto); }, Sistema,
        u"No se pudo abrir el puerto 2 (/nodo/ttyUSB0): "_s + DelSistema(EIO));
    fila(
        "en uso", [] { return EnUsoPorOtro(kPuerto, std::nullopt); }, EnUso,
        u"El puerto 2 (/nodo/ttyUSB0) está en uso por otro programa. Ciérrelo y vuelva a intentar."_s);
    fila(
        "en uso por un proceso", [] { return EnUsoPorOtro(kPuerto, 4321); }, EnUso,
        u"El puerto 2 (/nodo/ttyUSB0) está en uso por otro programa (proceso 4321). Ciérrelo y vuelva a "
        "intentar."_s);
    fila(
        "sin reserva", [] { return SinReserva(kPuerto, EINVAL); }, Sistema,
        u"No se pudo reservar el puerto 2 (/nodo/ttyUSB0) para TQX: "_s + DelSistema(EINVAL));

    // Lock files.
    Bloqueo zombi = BloqueoDe(Bloqueo::Tipo::Zombi);
    // A zombie keeps its pid until its parent collects it, so the sentence needs both processes:
    // 4321 left the lock, and 1234, bash, is the one to close.
    zombi.pid = 4321;
    zombi.padre = 1234;
    zombi.nombrePadre = u"bash"_s;
    fila(
        "bloqueo de un zombi", [zombi] { return PorBloqueo(zombi); }, Bloqueado,
        u"El puerto 2 (/nodo/ttyUSB0) está tomado por el archivo de bloqueo /run/lock/LCK..ttyUSB0 del "
        "proceso 4321, que ya terminó pero su proceso padre (proceso 1234, bash) todavía no lo recogió. "
        "Cierre ese programa, o borre el archivo con «sudo rm /run/lock/LCK..ttyUSB0», y vuelva a intentar."_s);
    Bloqueo sinNumero = BloqueoDe(Bloqueo::Tipo::SinNumero);
    // Makes the suggested command a plain «rm»; the rows that leave it unset expect «sudo rm».
    sinNumero.borrable = true;
    fila(
        "bloqueo sin número", [sinNumero] { return PorBloqueo(sinNumero); }, Bloqueado,
        u"El puerto 2 (/nodo/ttyUSB0) está bloqueado por el archivo /run/lock/LCK..ttyUSB0, que no tiene "
        "número de proceso: no se sabe qué programa lo dejó. Si ningún programa usa el puerto, borre el "
        "archivo con «rm /run/lock/LCK..ttyUSB0» y vuelva a intentar."_s);
    fila(
        "bloqueo ilegible", [] { return PorBloqueo(BloqueoDe(Bloqueo::Tipo::Ilegible)); }, Bloqueado,
        u"El puerto 2 (/nodo/ttyUSB0) está bloqueado por el archivo /run/lock/LCK..ttyUSB0, que este "
        "usuario no puede leer (es de «root»): no se sabe qué programa lo dejó. Si ningún programa usa el "
        "puerto, borre el archivo con «sudo rm /run/lock/LCK..ttyUSB0» y vuelva a intentar."_s);
    Bloqueo tuberia = BloqueoDe(Bloqueo::Tipo::NoEsArchivo);
    // Goes into the middle of the sentence as it is, so it carries its own article.
    tuberia.clase = u"una tubería con nombre (FIFO)"_s;
    fila(
        "en lugar del bloqueo, otra cosa", [tuberia] { return PorBloqueo(tuberia); }, Bloqueado,
        u"En el lugar del archivo de bloqueo del puerto 2 (/nodo/ttyUSB0) (/run/lock/LCK..ttyUSB0) hay una "
        "tubería con nombre (FIFO), no un archivo. TQX no lo abre ni abre el puerto mientras esté ahí: "
        "bórrelo con «sudo rm /run/lock/LCK..ttyUSB0» y vuelva a intentar."_s);
    Bloqueo abandonado = BloqueoDe(Bloqueo::Tipo::Abandonado);
    abandonado.pid = 4321;
    fila(
        "bloqueo abandonado ajeno", [abandonado] { return PorBloqueo(abandonado); }, Bloqueado,
        u"Ningún programa usa el puerto 2 (/nodo/ttyUSB0), pero su archivo de bloqueo "
        "/run/lock/LCK..ttyUSB0 quedó de un proceso que ya no existe (proceso 4321). El archivo es de "
        "«root» y este usuario no puede borrarlo: bórrelo con «sudo rm /run/lock/LCK..ttyUSB0» y vuelva a "
        "intentar."_s);
    // The leading :: is needed because «using enum» brings in an enumerator of the same name,
    // which hides the function. The same goes for NoAbierto below.
    fila(
        "carpeta de bloqueos llena", [] { return ::SinBloqueo(ENOSPC, kArchivo, kPuerto); },
        TipoFalla::SinBloqueo,
        u"TQX no pudo crear el archivo de bloqueo /run/lock/LCK..ttyUSB0 del puerto 2 (/nodo/ttyUSB0): la "
        "carpeta está llena. Ningún programa tiene el puerto por eso; libere lugar en la carpeta y vuelva "
        "a intentar."_s);
    // Only the full folder, ENOSPC, gets advice of its own; EROFS ends in the system's text.
    fila(
        "carpeta de bloqueos que no se puede escribir", [] { return ::SinBloqueo(EROFS, kArchivo, kPuerto); },
        TipoFalla::SinBloqueo,
        u"TQX no pudo crear el archivo de bloqueo /run/lock/LCK..ttyUSB0 del puerto 2 (/nodo/ttyUSB0): "_s
            + DelSistema(EROFS));

    // The line the driver kept.
    fila(
        "configuración no admitida",
        [] { return ConfiguracionNoAdmitida(kPuerto, u"9600, n, 8, 1"_s, EINVAL); }, LineaRechazada,
        u"El puerto 2 (/nodo/ttyUSB0) no admite la configuración «9600, n, 8, 1»: "_s + DelSistema(EINVAL));
    fila(
        "otra línea",
        [] { return LineaNoAceptada(kPuerto, u"9600, e, 7, 1"_s, u"sin paridad en lugar de paridad par"_s); },
        LineaRechazada,
        u"El puerto 2 (/nodo/ttyUSB0) no aceptó la configuración «9600, e, 7, 1»: sin paridad en lugar de "
        "paridad par. TQX no envía con otra configuración que la elegida."_s);
    // Using and closing the port.
    fila("no abierto", ::NoAbierto, TipoFalla::NoAbierto, u"El puerto no está abierto."_s);
    // With 0 bytes pending the sentence stops at the lost connection; with 100, in the next row,
    // it adds how many were not sent.
    fila(
        "conexión perdida", [] { return ConexionPerdida(kPuerto, 0); }, Perdido,
        u"Se perdió la conexión con el puerto 2 (/nodo/ttyUSB0): el dispositivo ya no responde (¿se "
        "desconectó?)."_s);
    fila(
        "conexión perdida con bytes", [] { return ConexionPerdida(kPuerto, 100); }, Perdido,
        u"Se perdió la conexión con el puerto 2 (/nodo/ttyUSB0): el dispositivo ya no responde (¿se "
        "desconectó?). No se enviaron 100 bytes."_s);
    // Both this row and the next lose 100 bytes and close the port; the kind and the wording tell
    // bytes thrown away from bytes that the device did not take in time.
    fila(
        "descartados", [] { return Descartados(kPuerto, 100); }, Descartado,
        u"Se descartaron 100 bytes que no se habían enviado al puerto 2 (/nodo/ttyUSB0). El puerto se "
        "cerró."_s);
    fila(
        "no enviados", [] { return NoEnviados(kPuerto, 100); }, NoEnviado,
        u"No se enviaron 100 bytes al puerto 2 (/nodo/ttyUSB0): el dispositivo no los recibió a tiempo. El "
        "puerto se cerró."_s);
}

void PruebaFallas::cadaTexto()
{
    QFETCH(HacerFalla, hacer);
    QFETCH(TipoFalla, tipo);
    QFETCH(QString, texto);
    const Falla falla = hacer();
    // The text goes first: QCOMPARE leaves the function when it fails, and a wrong sentence says
    // more than a wrong kind.
    QCOMPARE(falla.descripcion, texto);
    QCOMPARE(falla.tipo, tipo);
}

// Runs on a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(PruebaFallas)
#include "prueba_fallas.moc"
