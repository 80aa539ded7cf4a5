// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "canal.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QThread>

// Carries newline-terminated JSON or plain bytes over a local socket or, once SobreLinea has set
// m_linea, over a pseudo-terminal that takes precedence. Leer and Bytes both draw on m_entrada, so
// what one leaves there the next receives. Pedir takes the next line as its answer without
// matching it to the request.
bool Canal::Conectar(const QString &ruta, int ms)
{
    // QEMU makes the socket once it listens; until then the connection is
    // refused at once, and tried again a moment later.
    QDeadlineTimer plazo(ms);
    while (!plazo.hasExpired()) {
        m_socket.connectToServer(ruta);
        if (m_socket.waitForConnected(1000))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void Canal::SobreLinea(TerminalPrueba &linea)
{
    // Only the pointer is kept, so the terminal must outlive its use here.
    m_linea = &linea;
}

bool Canal::Abierto() const
{
    return m_linea || m_socket.state() == QLocalSocket::ConnectedState;
}

QByteArray Canal::Recibir(int ms)
{
    if (m_linea)
        return m_linea->Leer(1, ms);
    m_socket.waitForReadyRead(ms);
    return m_socket.readAll();
}

void Canal::Escribir(const QJsonObject &objeto)
{
    EnviarBytes(QJsonDocument(objeto).toJson(QJsonDocument::Compact) + '\n');
}

QJsonObject Canal::Leer(int ms)
{
    QDeadlineTimer plazo(ms);
    for (;;) {
        const qsizetype fin = m_entrada.indexOf('\n');
        if (fin >= 0) {
            const QJsonObject objeto = QJsonDocument::fromJson(m_entrada.left(fin)).object();
            // With {"a":1} and a newline buffered, fin is 7 and eight bytes go; whatever follows
            // stays for the next call.
            m_entrada.remove(0, fin + 1);
            return objeto;
        }
        // Tested after the buffer, so a line already complete is returned even with no time left.
        if (plazo.hasExpired() || !Abierto())
            return {};
        m_entrada += Recibir(int(qMin<qint64>(plazo.remainingTime(), 100)));
    }
}

QJsonObject Canal::Pedir(const QJsonObject &pedido, int ms)
{
    Escribir(pedido);
    return Leer(ms);
}

QByteArray Canal::Bytes(qsizetype cantidad, int ms)
{
    QDeadlineTimer plazo(ms);
    // What has come already, without waiting.
    m_entrada += Recibir(0);
    while (m_entrada.size() < cantidad && !plazo.hasExpired() && Abierto())
        m_entrada += Recibir(int(qMin<qint64>(plazo.remainingTime(), 100)));
    // Hands over more than cantidad if more came, or less after the deadline.
    return std::exchange(m_entrada, {});
}

void Canal::EnviarBytes(const QByteArray &bytes)
{
    if (m_linea) {
        m_linea->Enviar(bytes);
        return;
    }
    m_socket.write(bytes);
    while (m_socket.bytesToWrite() > 0 && m_socket.waitForBytesWritten(5000)) {}
}
