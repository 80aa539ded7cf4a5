#pragma once

#include <QByteArray>
#include <QString>

// How the red label shows a pending command: each byte as its character in
// the code page. Bytes without a visible character (controls, and the five
// that Windows-1252 leaves undefined) get a visible sign, so that a 00 byte
// never hides the rest of the command.
QString TextoEtiqueta(const QByteArray &bytes);
