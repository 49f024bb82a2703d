/*
 * Answers the two information switches on standard output and tells the caller whether it did, so
 * that true means the run is over and false means a normal start.
 */
#include "app/InfoSwitches.h"

#include "platform/BuildMarker.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage = "Uso: Vantorigo [--help | --version]\n"
                               "Esercitazione per l'esame di teoria della patente di guida. Senza argomenti apre la\n"
                               "finestra di accesso.\n"
                               "\n"
                               "  --help       mostra questo aiuto ed esce\n"
                               "  --version    mostra la versione (build) ed esce\n"
                               "\n"
                               "Avvii particolari (il primo argomento decide):\n"
                               "  -rk2010 -c:CODICE -n:COGNOME§NOME -m:MODALITÀ   avvio da chiavetta o personalizzato\n"
                               "  -importVr    importa la configurazione del prodotto precedente\n"
                               "  -rebuild     edizione casa: ricrea l'archivio dell'allievo mancante\n";

} // namespace

bool answerInfoSwitch(int argc, char* argv[]) {
    // Without arguments argv[1] is null, which strcmp must not receive.
    if (argc < 2)
        return false;
    // The match is exact and looks at the first argument alone: "-rebuild --help" prints nothing
    // here and returns false.
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        // The named QByteArray keeps the bytes alive until printf has read them through
        // constData().
        const QByteArray build = platform::buildText(platform::ownFileVersion()).toLatin1();
        std::printf("Vantorigo %s\n", build.constData());
        return true;
    }
    return false;
}
