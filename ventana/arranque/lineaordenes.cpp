// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "lineaordenes.h"

#include "comun/fabricante.h"
#include "comun/version.h"

namespace {

// Qt's own options (QGuiApplication, QApplication and the X11 platform),
// written with one dash or two; those in the first list take a value, as the
// next argument or after "=".
const QStringList OpcionesQtConValor{QStringLiteral("platform"),
                                     QStringLiteral("platformpluginpath"),
                                     QStringLiteral("platformtheme"),
                                     QStringLiteral("plugin"),
                                     QStringLiteral("qwindowgeometry"),
                                     QStringLiteral("qwindowicon"),
                                     QStringLiteral("qwindowtitle"),
                                     QStringLiteral("session"),
                                     QStringLiteral("display"),
                                     QStringLiteral("geometry"),
                                     QStringLiteral("name"),
                                     QStringLiteral("title"),
                                     QStringLiteral("style"),
                                     QStringLiteral("stylesheet"),
                                     QStringLiteral("qmljsdebugger")};
// These match only when written without "=": "-reverse" passes, but "-reverse=1" ends as an
// unknown option.
const QStringList OpcionesQtSinValor{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                     QStringLiteral("nograb"), QStringLiteral("dograb"),
                                     QStringLiteral("sync")};

// Both values go in with a single arg() call, so a "%" inside one of them is not taken for a
// placeholder; %2 is filled in twice.
QString Ayuda()
{
    return QStringLiteral("Uso: tqx [OPCIÓN]...\n"
                          "Abre la ventana de TQX, que envía comandos a un equipo por puerto serie: una\n"
                          "impresora de tickets, una balanza, un visor.\n"
                          "\n"
                          "  -h, --help     muestra esta ayuda y termina\n"
                          "      --version  muestra la versión y termina\n"
                          "\n"
                          "También toma las opciones de Qt, como -platform, -style o -reverse.\n"
                          "TQX no guarda nada: cada vez que se abre empieza sin configurar.\n"
                          "\n"
                          "Informe los errores al soporte de Cía. Zarvel, %1,\n"
                          "o en <https://%2>.\n"
                          "Página de TQX: <https://%2>\n")
        .arg(TelefonoSoporte, DireccionWeb);
}

QString Version()
{
    return QStringLiteral("tqx (TQX) %1\n"
                          "Copyright (C) 2026 Cía. Zarvel\n"
                          "Licencia GPLv3+: GNU GPL versión 3 o posterior\n"
                          "<https://gnu.org/licenses/gpl.html>.\n"
                          "Esto es software libre: puede modificarlo y redistribuirlo.\n"
                          "No hay NINGUNA GARANTÍA, hasta donde lo permita la ley.\n")
        .arg(VersionTqx);
}

// The user's own text comes in as a value and not as the pattern, so an argument such as "%1" is
// shown as typed.
Orden Error(const QString &queFalla)
{
    return {Orden::Tipo::Error,
            QStringLiteral("tqx: %1\nPruebe «tqx --help» para más información.\n").arg(queFalla)};
}

} // namespace

// Goes from left to right and the first argument that decides wins: "--help x" gives the help,
// while "x --help" gives the error about "x". Qt's options are only checked and stepped over; the
// list stays as it was.
Orden LeerLineaDeOrdenes(const QStringList &argumentos)
{
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString &argumento = argumentos.at(i);
        // "--" ends the options, as everywhere: what follows is an argument.
        if (argumento == u"--") {
            // A "--" with nothing after it is accepted and the window opens; otherwise only the
            // first argument after it is named.
            if (i + 1 < argumentos.size())
                return Error(
                    QStringLiteral("sobra el argumento «%1»: TQX no toma ninguno").arg(argumentos.at(i + 1)));
            break;
        }
        if (argumento == u"--help" || argumento == u"-h")
            return {Orden::Tipo::Ayuda, Ayuda()};
        if (argumento == u"--version")
            return {Orden::Tipo::Version, Version()};
        // A lone "-" and an empty argument count as arguments too, not as options.
        if (!argumento.startsWith(u'-') || argumento == u"-")
            return Error(QStringLiteral("sobra el argumento «%1»: TQX no toma ninguno").arg(argumento));
        // One or two dashes go, no more: "--style" and "-style" both give "style", but "---style"
        // gives "-style", which is in neither list.
        QString nombre = argumento.mid(argumento.startsWith(u"--") ? 2 : 1);
        const qsizetype igual = nombre.indexOf(u'=');
        // Only the first "=" splits, and an empty value still counts as one: "-title=a=b" and
        // "-title=" both give "title" with a value.
        const bool conValor = igual >= 0;
        if (conValor)
            nombre.truncate(igual);
        if (OpcionesQtConValor.contains(nombre)) {
            // The index moves only when there is no "=": in "-platform xcb" it steps onto "xcb",
            // so the loop does not take that for a stray argument. The value is not examined, so
            // in "-title --help" the second word is the title.
            if (!conValor && ++i >= argumentos.size())
                return Error(QStringLiteral("a la opción «%1» le falta su valor").arg(argumento));
            continue;
        }
        if (OpcionesQtSinValor.contains(nombre) && !conValor)
            continue;
        // Quotes the whole argument, since `nombre` has lost its dashes and its value by now.
        return Error(QStringLiteral("opción desconocida «%1»").arg(argumento));
    }
    // The default Orden: open the window, with no text.
    return {};
}
