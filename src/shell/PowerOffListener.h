#pragma once

#include "shell/PowerOffOrder.h"

#include <QObject>
#include <QString>

class QSocketNotifier;

// The UDP port on which a station hears the school server. It listens only while active; every
// datagram that arrives is handed on whole, on the GUI thread. A plain socket of the system:
// the start of the program does not wait for a network library.
class PowerOffListener : public QObject {
    Q_OBJECT
public:
    explicit PowerOffListener(QObject* parent = nullptr);
    ~PowerOffListener() override;

    // Any address ("0.0.0.0") on port 26769 unless told otherwise (tests stay on "127.0.0.1").
    void setEndpoint(const QString& ipv4Address, quint16 port);
    quint16 port() const { return m_port; }

    // False when the port cannot be opened (the reason goes to the log).
    bool setActive(bool active);
    bool isActive() const { return m_socket >= 0; }

signals:
    // `sender` is the sender's address in dotted form.
    void datagramReceived(const QByteArray& datagram, const QString& sender);

private:
    void readPending();

    int m_socket = -1;
    QSocketNotifier* m_notifier = nullptr;
    QString m_address = QStringLiteral("0.0.0.0");
    quint16 m_port = poweroff::Port;
};
