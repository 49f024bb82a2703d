// Any bytes as a settings file or a topic list: parsed or refused with a reason; what parses
// answers the readers' questions, takes a new value and writes out into bytes that read back with
// it. Parsed from memory: only the store's own closing save goes to a scratch file in memory.
#include "../FuzzSupport.h"

#include "core/Log.h"
#include "settings/XmlIni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString fileName = [] {
        ModoLogging = 0;
        return fuzzScratchFolder() + QStringLiteral("Vantorigo.xml");
    }();
    try {
        TXmlIni ini = TXmlIni::Parse(fileName, fuzzBytes(data, size));
        ini.setBackup(false);
        // As the topic list is read, and as the options are.
        const int total = ini.ReadInteger(QStringLiteral("Lista_Argomenti"), QStringLiteral("Totale"), -1);
        for (int i = 0; i < qBound(0, total, 40); ++i) {
            const QString section = QStringLiteral("Argomento_%1").arg(i, 2, 10, QLatin1Char('0'));
            ini.ReadString(section, QStringLiteral("Testo0"), QString());
            ini.ReadString(section, QStringLiteral("Indice"), QString());
        }
        ini.ReadString(QStringLiteral("Opzioni"), QStringLiteral("Modalita_Operativa"), QString());
        const QString value = QStringLiteral("valore \u00e8 <&>");
        ini.WriteString(QStringLiteral("Opzioni"), QStringLiteral("Chiave_Di_Prova"), value);
        const TXmlIni again = TXmlIni::Parse(fileName, ini.Contents());
        if (again.ReadString(QStringLiteral("Opzioni"), QStringLiteral("Chiave_Di_Prova"), QString()) != value ||
            again.Contents() != ini.Contents())
            std::abort();
    } catch (const TXmlIniError& error) {
        if (error.message().isEmpty())
            std::abort();
    }
    return 0;
}
