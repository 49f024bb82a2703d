#pragma once

#include "shell/PowerOffOrder.h"

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

// The UDP port on which a station hears the school server. It listens only while active; every
// datagram that arrives is handed on whole, on the GUI thread.
class PowerOffListener : public QObject {
    Q_OBJECT
public:
    explicit PowerOffListener(QObject* parent = nullptr);

    // Any address on port 26769 unless told otherwise (tests stay on the loopback).
    void setEndpoint(const QHostAddress& address, quint16 port);
    quint16 port() const { return m_port; }

    // False when the port cannot be opened (the reason goes to the log).
    bool setActive(bool active);
    bool isActive() const;

signals:
    void datagramReceived(const QByteArray& datagram, const QHostAddress& sender);

private:
    void readPending();

    QUdpSocket* m_socket = nullptr;
    QHostAddress m_address = QHostAddress::AnyIPv4;
    quint16 m_port = poweroff::Port;
};
