// Any bytes as the text "vt-pkg build" turns into a variable package: applied or stopped at a
// named line; what is applied writes out as lines that build the same package again.
#include "../FuzzSupport.h"

#include "../../tools/vt-pkg/VarsText.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgVars.h"

#include <QTextStream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzApplication();
    static JfPkgHost host;
    QString messages;
    QTextStream err(&messages);
    TJfPkgVars package;
    if (!applyVarsText(package, fuzzBytes(data, size), QStringLiteral("testo"), err)) {
        err.flush();
        if (messages.isEmpty())
            std::abort(); // a refusal must say why
        return 0;
    }
    const QStringList lines = varsTextLines(package);
    TJfPkgVars again;
    if (!applyVarsText(again, lines.join(QLatin1Char('\n')).toUtf8(), QStringLiteral("righe"), err) ||
        varsTextLines(again) != lines)
        std::abort();
    return 0;
}
