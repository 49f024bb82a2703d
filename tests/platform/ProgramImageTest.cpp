/*
 * Checks which files pass as a program this machine can load. The running test binary is the good
 * sample, and most bad ones are made from it by cutting it short or changing one ELF header field.
 * Each sample is written to disk under the same name and judged there.
 */
#include "platform/ProgramImage.h"

#include "support/TestEnvironment.h"

#include <QFile>

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

namespace {

QByteArray ownProgram() {
    QFile self(QStringLiteral("/proc/self/exe"));
    return self.open(QIODevice::ReadOnly) ? self.readAll() : QByteArray();
}

// `program` with one header field of `size` bytes at `offset` set to `value`.
QByteArray withField(QByteArray program, int offset, quint64 value, int size) {
    // Copies the value's lowest bytes, which come first on a little-endian machine: EM_S390, 22,
    // in 2 bytes is written as 16 00 in hex. The parameter is a copy, so the caller's bytes stay
    // whole.
    std::memcpy(program.data() + offset, &value, size);
    return program;
}

} // namespace

TEST(ProgramImage, OnlyAWholeProgramOfThisMachineIsLoadable) {
    TestFolder tmp;
    const QByteArray program = ownProgram();
    ASSERT_GT(program.size(), qsizetype(sizeof(Elf64_Ehdr)));
    const struct {
        const char* name;
        QByteArray bytes;
        bool loadable;
    } cases[] = {
        {"this very program", program, true},
        {"cut before its section table", program.left(program.size() - 1), false},
        {"header alone", program.left(sizeof(Elf64_Ehdr)), false},
        {"another machine's", withField(program, offsetof(Elf64_Ehdr, e_machine), EM_S390, 2), false},
        {"a relocatable object", withField(program, offsetof(Elf64_Ehdr, e_type), ET_REL, 2), false},
        {"32-bit class", withField(program, EI_CLASS, ELFCLASS32, 1), false},
        {"a text file", QByteArray("#!/bin/sh\nexit 0\n"), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = tmp.file("Vantorigo");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(c.bytes), c.bytes.size());
        // Closed before the check, or bytes still in the buffer would make the file look cut
        // short.
        out.close();
        EXPECT_EQ(platform::isLoadableProgram(file), c.loadable);
    }
    EXPECT_FALSE(platform::isLoadableProgram(tmp.file("missing")));
    // A FIFO in the program's place is refused at once, without waiting for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tmp.file("fifo")).constData(), 0600), 0);
    EXPECT_FALSE(platform::isLoadableProgram(tmp.file("fifo")));
}
