// Any bytes as a backup container ".vtb": the check never crashes, and every entry it accepts
// inflates to exactly its declared size.
#include "backup/BackupRestore.h"
#include "backup/VtbReader.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer container(&bytes);
    container.open(QIODevice::ReadOnly);
    VtbReader reader;
    if (!reader.check(container))
        return 0;
    BackupRestore::checkNames(reader.entries(), nullptr);
    for (const VtbEntry& entry : reader.entries()) {
        QByteArray contents;
        QBuffer out(&contents);
        out.open(QIODevice::WriteOnly);
        if (VtbReader::extract(container, entry, out, nullptr) != VtbReader::Outcome::Extracted ||
            contents.size() != qsizetype(entry.size))
            std::abort();
    }
    return 0;
}
