// Any bytes as the update page from the network, read as the program reads it (one byte a
// character), for the running build and for a build named by the page's first line: an entry is
// found or not, and a found installer's name is only ever the program's package for a build, a
// plain file name of the backup folder, with the new version taken from it.
#include "maintenance/model/UpdatePage.h"
#include "platform/InstallerPackage.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QString& page, const QString& build) {
    const std::optional<TVoceAggiornamento> entry = CercaAggiornamento(page, build);
    if (!entry)
        return;
    if (entry->versione.isEmpty() || platform::installerBuild(entry->file) != entry->versione ||
        platform::installerFileName(entry->versione) != entry->file || entry->file.contains(QLatin1Char('/')) ||
        entry->file.contains(QLatin1Char('\\')) || entry->buildPagina != build)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString page = QString::fromLatin1(bytes);
    check(page, QStringLiteral("1.00.015"));
    check(page, QString::fromLatin1(bytes.left(bytes.indexOf('\n')).left(16)));
    return 0;
}
