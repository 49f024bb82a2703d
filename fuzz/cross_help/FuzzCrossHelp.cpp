// Any bytes as the crossroads help "Crosshlp.txt": every crossroads of the menus, and the two
// emergency variants, finds its line or none, and the text shown for a line is the line with the
// clip's first digit in place.
#include "crossroads/model/CrossHelp.h"
#include "crossroads/model/CrossLists.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QStringList lines =
        crosshelp::linesOf(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    QList<int> numbers = crosslists::numbers(mmTutti);
    numbers << 619 << 645 << 6190 << 6450;
    for (const int number : numbers) {
        const QString clip = QString::number(number).left(3);
        const QString name = crosshelp::nameFor(clip, number >= 1000 ? 2 : 0);
        const int line = crosshelp::lineOf(lines, name);
        if (line < -1 || line >= lines.size() ||
            (line >= 0 && lines[line].left(12) != QStringLiteral("Incrocio ") + name))
            std::abort();
        if (line >= 0 && crosshelp::textOf(lines[line], clip).size() != lines[line].size())
            std::abort();
    }
    return 0;
}
