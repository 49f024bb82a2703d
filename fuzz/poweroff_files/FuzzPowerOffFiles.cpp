// Any bytes as the school's power-off secret "Spegnimento.key" (read by every station from the
// share) and as a station's state of accepted orders "Spegnimento.dat": the secret is 32 bytes or
// none; the state keeps only well-formed orders, never more than a guard remembers, and writes out
// into text that reads back the same.
#include "shell/PowerOffOrder.h"
#include "shell/PowerOffSecret.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray secret = poweroff::secretFromText(bytes);
    if (!secret.isEmpty() && secret.size() != poweroff::SecretBytes)
        std::abort();
    const poweroff::AcceptedOrders accepted = poweroff::acceptedOrdersFromText(bytes);
    if (accepted.size() > 1024)
        std::abort();
    for (auto it = accepted.cbegin(); it != accepted.cend(); ++it)
        if (it.key().size() != 32)
            std::abort();
    if (poweroff::acceptedOrdersFromText(poweroff::acceptedOrdersText(accepted)) != accepted)
        std::abort();
    return 0;
}
