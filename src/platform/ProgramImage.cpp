/*
 * Judges from the ELF header alone whether a file can be a program or library for this machine.
 * The file's header and the running program's own are read the same way, then compared by class
 * and machine, and the header's two tables must lie within the file. Nothing is loaded or run.
 */
#include "platform/ProgramImage.h"

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <elf.h>

#include <cstring>
#include <optional>

namespace platform {

namespace {

// The fields the loader looks at first, the same for both classes once read by size.
struct ElfHeader {
    unsigned char ident[EI_NIDENT] = {};
    quint16 type = 0;
    quint16 machine = 0;
    quint64 phoff = 0;
    quint64 shoff = 0;
    quint16 ehsize = 0;
    quint16 phentsize = 0;
    quint16 phnum = 0;
    quint16 shentsize = 0;
    quint16 shnum = 0;
};

template <class Ehdr> ElfHeader fields(const QByteArray& bytes) {
    Ehdr h{};
    // Copied rather than cast, as the bytes need not be aligned for Ehdr. `ident` stays zero here;
    // readHeader fills it in.
    std::memcpy(&h, bytes.constData(), sizeof h);
    return {{},         h.e_type,      h.e_machine, h.e_phoff,     h.e_shoff,
            h.e_ehsize, h.e_phentsize, h.e_phnum,   h.e_shentsize, h.e_shnum};
}

// The header of an ELF file of the running program's byte order; empty for anything else.
std::optional<ElfHeader> readHeader(QFile& file) {
    // Asks for the larger of the two headers; a shorter file gives fewer bytes, and the size each
    // class needs is checked below.
    const QByteArray bytes = file.read(sizeof(Elf64_Ehdr));
    if (bytes.size() < EI_NIDENT || std::memcmp(bytes.constData(), ELFMAG, SELFMAG) != 0)
        return std::nullopt;
    const auto* ident = reinterpret_cast<const unsigned char*>(bytes.constData());
    constexpr unsigned char kOwnOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
    // The fields are copied without swapping bytes, so the other byte order would give wrong
    // numbers.
    if (ident[EI_DATA] != kOwnOrder)
        return std::nullopt;
    ElfHeader header;
    if (ident[EI_CLASS] == ELFCLASS64 && bytes.size() >= qsizetype(sizeof(Elf64_Ehdr)))
        header = fields<Elf64_Ehdr>(bytes);
    else if (ident[EI_CLASS] == ELFCLASS32 && bytes.size() >= qsizetype(sizeof(Elf32_Ehdr)))
        header = fields<Elf32_Ehdr>(bytes);
    else
        return std::nullopt;
    std::memcpy(header.ident, ident, EI_NIDENT);
    return header;
}

// `size` is written only when the file opens; it is taken from the same open file as the header,
// so the two belong together.
std::optional<ElfHeader> headerOf(const QString& path, qint64* size = nullptr) {
    QFile file;
    if (!openRegularFile(file, path))
        return std::nullopt;
    if (size)
        *size = file.size();
    return readHeader(file);
}

// The running program's own header: what "this machine" means for the files it judges.
const std::optional<ElfHeader>& ownHeader() {
    // Without /proc (a confined start), the file the program was started from.
    static const std::optional<ElfHeader> own = [] {
        const std::optional<ElfHeader> proc = headerOf(QStringLiteral("/proc/self/exe"));
        return proc ? proc : headerOf(QCoreApplication::applicationFilePath());
    }();
    return own;
}

bool tableFits(quint64 offset, quint64 entrySize, quint64 entries, quint64 fileSize) {
    if (entries == 0)
        return true;
    // The order of the tests keeps the unsigned arithmetic from wrapping: the product is formed
    // only once it is known to be at most fileSize, and qMax avoids a division by zero. In a file
    // of 1000 bytes, two entries of 56 at offset 900 need 112 bytes where 100 are left, so they do
    // not fit; one does.
    return offset <= fileSize && entrySize <= fileSize && entries <= fileSize / qMax<quint64>(entrySize, 1) &&
           entrySize * entries <= fileSize - offset;
}

} // namespace

bool isLoadableProgram(const QString& path) {
    qint64 size = 0;
    const std::optional<ElfHeader> header = headerOf(path, &size);
    const std::optional<ElfHeader>& own = ownHeader();
    // Without a header of its own to compare with, every file is refused.
    if (!header || !own)
        return false;
    const auto fileSize = static_cast<quint64>(size);
    // ET_DYN covers shared libraries and position-independent programs, ET_EXEC programs with a
    // fixed address; object files and core dumps are refused.
    return header->ident[EI_CLASS] == own->ident[EI_CLASS] && header->machine == own->machine &&
           (header->type == ET_DYN || header->type == ET_EXEC) && header->ehsize <= fileSize &&
           tableFits(header->phoff, header->phentsize, header->phnum, fileSize) &&
           tableFits(header->shoff, header->shentsize, header->shnum, fileSize);
}

} // namespace platform
