#include "dispositivosserie.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

struct Entrada {
    int clase;
    QString familia;
    qulonglong numero;
    DispositivoSerie dispositivo;
};

int ClaseDeFamilia(const QString &familia)
{
    if (familia == u"ttyS")
        return 0;
    if (familia == u"ttyUSB")
        return 2;
    if (familia == u"ttyACM")
        return 3;
    return 1;
}

QString LeerAtributo(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(archivo.readAll()).trimmed();
}

} // namespace

QList<DispositivoSerie> ListarDispositivosSerie(const QString &raizSysfs, const QString &raizDev)
{
    static const QRegularExpression nombreTty(QStringLiteral("^(tty[A-Za-z]+)([0-9]+)$"));
    QList<Entrada> entradas;
    const QDir raiz(raizSysfs);
    const QStringList nombres = raiz.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &nombre : nombres) {
        const QRegularExpressionMatch partes = nombreTty.match(nombre);
        // Only nodes backed by hardware have a device; virtual consoles and
        // pseudo-terminals have none.
        if (!partes.hasMatch() || !QFileInfo::exists(raiz.filePath(nombre + QStringLiteral("/device"))))
            continue;
        const QString familia = partes.captured(1);
        bool admiteUnoYMedio = false;
        if (familia == u"ttyS") {
            // The 8250 driver registers every ttyS it reserves; type 0 is a
            // slot with no UART behind it.
            const QString tipo = LeerAtributo(raiz.filePath(nombre + QStringLiteral("/type")));
            if (tipo.isEmpty() || tipo == u"0")
                continue;
            admiteUnoYMedio = true;
        }
        entradas.append({ClaseDeFamilia(familia), familia, partes.captured(2).toULongLong(),
                         {raizDev + u'/' + nombre, admiteUnoYMedio}});
    }
    std::sort(entradas.begin(), entradas.end(), [](const Entrada &a, const Entrada &b) {
        return std::tie(a.clase, a.familia, a.numero) < std::tie(b.clase, b.familia, b.numero);
    });
    QList<DispositivoSerie> dispositivos;
    for (const Entrada &entrada : entradas)
        dispositivos.append(entrada.dispositivo);
    return dispositivos;
}

std::optional<DispositivoSerie> DispositivoDePuerto(qint16 numero,
                                                    const QList<DispositivoSerie> &dispositivos)
{
    if (numero < 1 || numero > dispositivos.size())
        return std::nullopt;
    return dispositivos.at(numero - 1);
}

QString DescribirDispositivos(const QList<DispositivoSerie> &dispositivos)
{
    if (dispositivos.isEmpty())
        return QStringLiteral("Este sistema no tiene puertos serie.");
    QStringList lista;
    for (qsizetype i = 0; i < dispositivos.size(); ++i)
        lista << QStringLiteral("%1 = %2").arg(i + 1).arg(dispositivos[i].ruta);
    return QStringLiteral("Puertos serie de este sistema: %1.").arg(lista.join(QStringLiteral(", ")));
}
