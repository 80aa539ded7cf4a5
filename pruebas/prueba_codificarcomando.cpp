// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "comando/codificarcomando.h"
#include "comando/textoetiqueta.h"

#include <QTest>

using namespace Qt::StringLiterals;
// Lets both enums travel as columns of a test table, which stores its values by metatype.
Q_DECLARE_METATYPE(ModoComando)
Q_DECLARE_METATYPE(TipoFalla)

class PruebaCodificarComando : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest pairs each slot with the "_data" slot of the same name by that name, and runs it once
    // per row; renaming one without the other breaks the pair.
    void correctos_data();
    void correctos();
    void fallos_data();
    void fallos();
    void vacioEnCadaModo_data();
    void vacioEnCadaModo();
    void falloNombraElToken();
    void textoEtiqueta_data();
    void textoEtiqueta();
};

namespace {

// Fixed locales, so that these rows don't depend on the machine's settings. Spain and Argentina
// write a decimal comma.
const QLocale C = QLocale::c();
const QLocale Espanol(QLocale::Spanish, QLocale::Spain);
const QLocale Argentino(QLocale::Spanish, QLocale::Argentina);

// fromHex skips characters that aren't hex digits, so a typo in an expected value shortens it
// without a warning.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

void PruebaCodificarComando::correctos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<ModoComando>("modo");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QByteArray>("bytes");

    const auto D = ModoComando::Decimal;
    const auto H = ModoComando::Hexadecimal;
    const auto T = ModoComando::Texto;

    // Decimal tokens are split at single spaces and give one byte each: 65 is 41 in hexadecimal.
    QTest::newRow("dec letras") << "65 66 67" << D << C << Hex("414243");
    QTest::newRow("dec ESC @") << "27 64" << D << C << Hex("1b40");
    // One final space adds no token, while a leading or doubled one makes an empty token that
    // fails, as the rows of fallos_data show.
    QTest::newRow("dec un espacio final") << "27 64 " << D << C << Hex("1b40");
    QTest::newRow("dec cero") << "0 65 0" << D << C << Hex("004100");
    QTest::newRow("dec 255") << "255" << D << C << Hex("ff");
    QTest::newRow("dec signo mas") << "+5" << D << C << Hex("05");
    // Rounding comes before the range check: -0.4 becomes 0 and passes, though it was typed as
    // negative.
    QTest::newRow("dec menos cero") << "-0.4" << D << C << Hex("00");
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 254.5 gives 254, which still
    // fits a byte.
    QTest::newRow("dec mitad a par abajo") << "2.5" << D << C << Hex("02");
    QTest::newRow("dec mitad a par arriba") << "3.5" << D << C << Hex("04");
    QTest::newRow("dec 254.5 a 254") << "254.5" << D << C << Hex("fe");
    QTest::newRow("dec exponente") << "6.5e1" << D << C << Hex("41");
    // Only the space separates tokens; the tab stays in its token and the number is read past it.
    QTest::newRow("dec tab es parte del token") << "\t65" << D << C << Hex("41");
    QTest::newRow("dec es coma decimal") << "2,5 3,5" << D << Espanol << Hex("0204");
    // The comma is the decimal mark here: 0,255 is about a quarter and rounds to 0. Dropping it as
    // a thousands mark would send 255.
    QTest::newRow("dec es 0,255 es cero") << "0,255" << D << Espanol << Hex("00");
    QTest::newRow("dec ar 0,255 es cero") << "0,255" << D << Argentino << Hex("00");

    QTest::newRow("hex mayusculas") << "1B 40" << H << C << Hex("1b40");
    QTest::newRow("hex minusculas") << "1b 40" << H << C << Hex("1b40");
    // Unlike in decimal, an empty hexadecimal token is a zero byte, so a leading or doubled space
    // adds 00. One final space still adds nothing.
    QTest::newRow("hex espacio inicial") << " 41" << H << C << Hex("0041");
    QTest::newRow("hex dos espacios") << "41  42" << H << C << Hex("410042");
    QTest::newRow("hex un espacio final") << "41 " << H << C << Hex("41");
    // Hexadecimal reading stops at the first character that is no digit and keeps what it has: ZZ
    // gives 0 and 1G gives 1.
    QTest::newRow("hex no digito es cero") << "41 ZZ" << H << C << Hex("4100");
    QTest::newRow("hex corta en no digito") << "1G" << H << C << Hex("01");
    QTest::newRow("hex FF") << "FF" << H << C << Hex("ff");
    QTest::newRow("hex ceros delante") << "00FF" << H << C << Hex("ff");
    QTest::newRow("hex muchos ceros delante") << "0000000000041" << H << C << Hex("41");
    // The 0 is read and the x stops it, so the result is 00 and not 41. A sign stops it before the
    // first digit, with the same result.
    QTest::newRow("hex prefijo 0x") << "0x41" << H << C << Hex("00");
    QTest::newRow("hex signo menos") << "-1" << H << C << Hex("00");
    QTest::newRow("hex signo mas") << "+41" << H << C << Hex("00");
    // Tab and LF are skipped inside a token, so 4 and 1 join as 41; CR ends the number and leaves
    // 4.
    QTest::newRow("hex salta tab y LF") << "4\t\n1" << H << C << Hex("41");
    QTest::newRow("hex CR corta") << "4\r1" << H << C << Hex("04");

    QTest::newRow("texto con espacio") << "hola mundo" << T << C << QByteArray("hola mundo");
    // One byte per character, as in Windows-1252: í is ed and € is 80.
    QTest::newRow("texto acentos") << u"Cía €"_s << T << C << Hex("43ed612080");
    QTest::newRow("texto espacios intactos") << "  a  " << T << C << QByteArray("  a  ");
    // "á" pasted as "a" and a combining acute accent: one character, one byte.
    QTest::newRow("texto acento descompuesto") << u"Ci\u0301a"_s << T << C << Hex("43ed61");
}

void PruebaCodificarComando::correctos()
{
    QFETCH(QString, texto);
    QFETCH(ModoComando, modo);
    QFETCH(QLocale, locale);
    QFETCH(QByteArray, bytes);

    const ResultadoComando resultado = CodificarComando(texto, modo, locale);
    // Must come before std::get, which throws if the result holds another alternative; QVERIFY
    // leaves the function on failure.
    QVERIFY(std::holds_alternative<QByteArray>(resultado));
    QCOMPARE(std::get<QByteArray>(resultado).toHex(' '), bytes.toHex(' '));
}

// The kind depends on the rounded value: outside the 16-bit range it is Desbordamiento, and inside
// that range but outside 0 to 255 it is ArgumentoInvalido.
void PruebaCodificarComando::fallos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<ModoComando>("modo");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TipoFalla>("tipo");

    const auto D = ModoComando::Decimal;
    const auto H = ModoComando::Hexadecimal;
    const auto NoNumero = TipoFalla::NoEsNumero;
    const auto Desborde = TipoFalla::Desbordamiento;
    const auto Invalido = TipoFalla::ArgumentoInvalido;

    QTest::newRow("dec espacio inicial") << " 65" << D << C << NoNumero;
    QTest::newRow("dec dos espacios") << "65  66" << D << C << NoNumero;
    QTest::newRow("dec letras al final") << "12abc" << D << C << NoNumero;
    // Many floating-point parsers accept these words; here they count as no number.
    QTest::newRow("dec inf") << "inf" << D << C << NoNumero;
    QTest::newRow("dec nan") << "nan" << D << C << NoNumero;
    QTest::newRow("dec Infinity") << "Infinity" << D << C << NoNumero;
    QTest::newRow("dec prefijo hex") << "0x41" << D << C << NoNumero;
    QTest::newRow("dec es punto decimal") << "2.5" << D << Espanol << NoNumero;
    // The C locale groups no thousands, though Qt's would.
    QTest::newRow("dec C sin miles 0,255") << "0,255" << D << C << NoNumero;
    QTest::newRow("dec C sin miles 1,000") << "1,000" << D << C << NoNumero;
    // This row exists only where the system's locale is C, so the number of rows varies between
    // machines.
    if (QLocale::system().language() == QLocale::C)
        QTest::newRow("dec C del sistema sin miles") << "0,255" << D << QLocale::system() << NoNumero;
    // The point groups thousands in Argentina, so this is 1000: a good number, but too large for a
    // byte.
    QTest::newRow("dec ar miles con punto") << "1.000" << D << Argentino << Invalido;
    QTest::newRow("dec 256") << "256" << D << C << Invalido;
    QTest::newRow("dec -1") << "-1" << D << C << Invalido;
    // The even neighbour of 255.5 is 256, one past the largest byte.
    QTest::newRow("dec 255.5 redondea a 256") << "255.5" << D << C << Invalido;
    QTest::newRow("dec -0.6 redondea a -1") << "-0.6" << D << C << Invalido;
    QTest::newRow("dec 32767") << "32767" << D << C << Invalido;
    QTest::newRow("dec 32768") << "32768" << D << C << Desborde;
    // Rounded first, to 32768, and only then compared with the 16-bit limit of 32767.
    QTest::newRow("dec 32767.5 redondea a 32768") << "32767.5" << D << C << Desborde;
    QTest::newRow("dec -32768") << "-32768" << D << C << Invalido;
    QTest::newRow("dec -32769") << "-32769" << D << C << Desborde;
    QTest::newRow("dec 70000") << "70000" << D << C << Desborde;
    // Beyond what a double can hold, yet reported as an overflow and not as text that is no
    // number.
    QTest::newRow("dec 1e400") << "1e400" << D << C << Desborde;
    QTest::newRow("dec -1e400") << "-1e400" << D << C << Desborde;
    // One bad token fails the whole command, even after good ones; with several, the first decides
    // the kind.
    QTest::newRow("dec primero bueno luego malo") << "65 300" << D << C << Invalido;
    QTest::newRow("dec primer fallo manda") << "abc 70000" << D << C << NoNumero;

    QTest::newRow("hex 100") << "100" << H << C << Invalido;
    // The hexadecimal limit is wider than the decimal one: FFFF (65535) is still only invalid, and
    // 10000 (65536) is the first to overflow.
    QTest::newRow("hex FFFF") << "FFFF" << H << C << Invalido;
    QTest::newRow("hex 10000") << "10000" << H << C << Desborde;
    // As a signed 32-bit number this would be -32768, which fits 16 bits; it has to overflow all
    // the same.
    QTest::newRow("hex FFFF8000") << "FFFF8000" << H << C << Desborde;
    QTest::newRow("hex nueve digitos") << "123456789" << H << C << Desborde;
    // 2^32 and 2^32 + FF: without saturation they would wrap to 00 and FF.
    QTest::newRow("hex 100000000") << "100000000" << H << C << Desborde;
    QTest::newRow("hex 1000000FF") << "1000000FF" << H << C << Desborde;
    // Leading zeros don't count towards the size: this is 100, that is 256.
    QTest::newRow("hex ceros y 100") << "000000000100" << H << C << Invalido;
    QTest::newRow("hex primero bueno luego malo") << "41 100" << H << C << Invalido;

    QTest::newRow("texto ideograma") << u"a日b"_s << ModoComando::Texto << C << TipoFalla::CaracterInvalido;
    QTest::newRow("texto emoji") << u"hola \U0001F600"_s << ModoComando::Texto << C
                                 << TipoFalla::CaracterInvalido;
    // No character of the code page is a "q" with an accent.
    QTest::newRow("texto acento sin forma compuesta")
        << u"q\u0301"_s << ModoComando::Texto << C << TipoFalla::CaracterInvalido;
}

void PruebaCodificarComando::fallos()
{
    QFETCH(QString, texto);
    QFETCH(ModoComando, modo);
    QFETCH(QLocale, locale);
    QFETCH(TipoFalla, tipo);

    const ResultadoComando resultado = CodificarComando(texto, modo, locale);
    const auto *fallo = std::get_if<Falla>(&resultado);
    // get_if gives null when the result is no Falla, so this check guards the lines that
    // dereference it.
    QVERIFY(fallo);
    QCOMPARE(fallo->tipo, tipo);
    QVERIFY(!fallo->descripcion.isEmpty());
}

void PruebaCodificarComando::vacioEnCadaModo_data()
{
    QTest::addColumn<ModoComando>("modo");
    QTest::newRow("decimal") << ModoComando::Decimal;
    QTest::newRow("hexadecimal") << ModoComando::Hexadecimal;
    QTest::newRow("texto") << ModoComando::Texto;
}

void PruebaCodificarComando::vacioEnCadaModo()
{
    QFETCH(ModoComando, modo);
    const ResultadoComando resultado = CodificarComando(QString(), modo, C);
    // Empty input is a result of its own, neither zero bytes nor a Falla, so a caller can tell it
    // apart in the three modes.
    QVERIFY(std::holds_alternative<Vacio>(resultado));
}

void PruebaCodificarComando::falloNombraElToken()
{
    // The user has to find the wrong token in what they typed, and tell the
    // three kinds apart.
    const auto descripcion = [](const QString &texto, ModoComando modo) {
        const ResultadoComando resultado = CodificarComando(texto, modo, C);
        const auto *fallo = std::get_if<Falla>(&resultado);
        // An unexpected success gives an empty text, which makes the contains checks below fail
        // instead of dereferencing null.
        return fallo ? fallo->descripcion : QString();
    };
    QVERIFY(descripcion("65 12abc", ModoComando::Decimal).contains("12abc"));
    QVERIFY(descripcion(u"a日"_s, ModoComando::Texto).contains(u"日"_s));
    // The emoji takes two UTF-16 units; the message must hold both, not half a character.
    QVERIFY(descripcion(u"\U0001F600"_s, ModoComando::Texto).contains(u"\U0001F600"_s));
    const QString noNumero = descripcion("x", ModoComando::Decimal);
    const QString desborde = descripcion("70000", ModoComando::Decimal);
    const QString invalido = descripcion("256", ModoComando::Decimal);
    // Being different doesn't carry over from pair to pair, so all three pairs are compared.
    QVERIFY(noNumero != desborde && desborde != invalido && invalido != noNumero);
}

void PruebaCodificarComando::textoEtiqueta_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");

    QTest::newRow("letras") << Hex("414243") << "ABC";
    // Control bytes show in caret notation, the byte plus 40 in hexadecimal: 1b becomes 5b, "[",
    // so ESC reads ^[.
    QTest::newRow("ESC @") << Hex("1b40") << "^[@";
    // A zero byte is shown like other control bytes and doesn't end the text.
    QTest::newRow("00 no corta") << Hex("410042") << "A^@B";
    QTest::newRow("CR LF") << Hex("0d0a") << "^M^J";
    QTest::newRow("US") << Hex("1f") << "^_";
    // DEL is the exception to adding 40: flipping that bit turns 7f into 3f, "?".
    QTest::newRow("DEL") << Hex("7f") << "^?";
    // Windows-1252 assigns no character to these five bytes; each shows as one replacement
    // character, so none vanishes from the label.
    QTest::newRow("indefinidos") << Hex("818d8f909d") << u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_s;
    QTest::newRow("pagina de codigos") << Hex("43ed6180ff") << u"Cía€ÿ"_s;
    QTest::newRow("vacio") << QByteArray() << QString();
}

void PruebaCodificarComando::textoEtiqueta()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    QCOMPARE(TextoEtiqueta(bytes), texto);
}

// Runs without an application object or event loop, so what is tested here must not need either.
QTEST_APPLESS_MAIN(PruebaCodificarComando)
#include "prueba_codificarcomando.moc"
