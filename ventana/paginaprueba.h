#pragma once

#include <QByteArray>
#include <QList>

// The connection test page, as the writes that put it on the line, in order.
QList<QByteArray> PaginaPrueba();
