// Any bytes as a stick student's "Allievo.dat" or a home installation's "Home.dat": read into the
// student's values or refused with a log line, never a failure.
#include "../FuzzSupport.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "platform/AppDirs.h"
#include "settings/Opzioni.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzApplication();
    static const bool once = [] {
        // The home file's reading saves the settings: they go to the scratch folder, unlogged.
        platform::setExecutablePathForTesting(fuzzScratchFolder() + QStringLiteral("Vantorigo"));
        ModoLogging = 0;
        return true;
    }();
    (void)once;
    const QString fileName = fuzzInputFile(QStringLiteral("Allievo.dat"), data, size);
    QString code, surname, name, category, line3, line10, line11;
    int language = 0;
    int questions = 0;
    TTopicSet topics;
    Opzioni.LeggiDatAllKey(fileName, code, surname, name, category, language, topics, questions, line3, line10, line11);
    Opzioni.LeggiDatAllHome(fileName, code, surname, name);
    return 0;
}
