#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Facts about the machine and the account the program runs under.
// Linux meaning: an administrator account is root or a member of the groups that may use sudo
// ("sudo", "wheel", "admin"); the process is elevated when it runs with root's effective id;
// the machine is connected when a network interface other than loopback is up with an address
// beyond link-local.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    virtual QString computerName() = 0;
    virtual bool isAdministratorAccount() = 0;
    virtual bool isElevated() = 0;
    virtual bool isConnected() = 0;

    // For the information page of the options window. Linux meaning: the operating system is the
    // distribution's name (os-release) and its build the kernel release; the user is the login
    // name; the address is the first IPv4 address of an interface that is up, other than loopback;
    // the workgroup is the machine's DNS domain; the processor is the first "model name" of
    // /proc/cpuinfo; free virtual memory is the memory still available plus the free swap; the
    // display adapter is the kernel driver of the first graphics card with its PCI ids. A fact the
    // machine does not give is "Non rilevato" ("Non rilevata" for the adapter), the memory -1.
    virtual QString operatingSystem() = 0;
    virtual QString systemBuild() = 0;
    virtual QString userName() = 0;
    virtual QString ipAddress() = 0;
    virtual QString workgroup() = 0;
    virtual QString processorName() = 0;
    virtual qint64 freeVirtualMemory() = 0; // bytes
    virtual QString displayAdapter() = 0;
    virtual int refreshRate() = 0; // Hz of the primary screen, 0 when unknown
};

SystemFacts& systemFacts();
void setSystemFacts(SystemFacts* facts); // nullptr: the real ones again

} // namespace platform
