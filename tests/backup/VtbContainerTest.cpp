/*
 * Exercises the backup container from its raw bytes up to a whole restore, on files in temporary
 * folders. Bytes assembled in memory go through VtbReader by way of buffers, while VtbWriter and
 * BackupRestore work on files laid out by BackupTree. A restore test builds the tree, puts a
 * container beside it, then calls check and restore, in that order, on one object. Results are
 * judged by comparing bytes and snapshots of the tree, and several failures also by a piece of the
 * Italian error text, so rewording those messages breaks tests. The file size limit and its
 * signal, which belong to the whole process, are put back before the outcome is judged.
 */
#include "BackupTree.h"

#include "backup/BackupFiles.h"
#include "backup/BackupRestore.h"
#include "backup/RestoreJournal.h"
#include "backup/VtbReader.h"
#include "backup/VtbWriter.h"
#include "platform/SaveFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <numeric>

namespace {

// Two entries assembled by hand from the layout: "Allievi.rec" holding "Vantorigo\r\n" and
// "NQA0001.RKD" holding "ab" 20 times, each a zlib stream of level 6.
const QByteArray kGolden =
    QByteArray::fromHex("000b416c6c696576692e7265630b00000013000000789c0b4bcc2bc92fca4ccfe7e5020019d403d1"
                        "000b4e5141303030312e524b44280000000d000000789c4b4c4a240a0200387b0f3d");

// The container comes by value so that QBuffer has a non-const array of its own to point at. An
// empty list stands for a refusal, so the tests that expect one look at `error` too.
QList<VtbEntry> readEntries(QByteArray bytes, QString* error = nullptr) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    VtbReader reader;
    const bool ok = reader.check(buffer);
    // Filled after a success as well, replacing whatever the caller had in the string.
    if (error)
        *error = reader.errorString();
    return ok ? reader.entries() : QList<VtbEntry>();
}

// `entry` must come from this same container, since its offset points into these bytes. The
// outcome is tested with EXPECT because gtest's ASSERT macros need a function that returns void;
// after a failure the bytes written so far are still returned.
QByteArray extracted(QByteArray container, const VtbEntry& entry) {
    QBuffer in(&container);
    in.open(QIODevice::ReadOnly);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(VtbReader::extract(in, entry, out, nullptr), VtbReader::Outcome::Extracted);
    return bytes;
}

// Lowest byte first: 200 becomes C8 00 00 00. The four bytes from `at` on must already be in the
// array.
void setLe32(QByteArray& bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// The first length byte is fixed at zero, so the name can have at most 255 bytes. The eight zero
// bytes hold the place of the two sizes: after a name of 11 letters they start at 13 and 17. The
// packed size is the stream's real one, while `size` is whatever the caller declares.
QByteArray declaredEntry(const QByteArray& name, quint32 size, const QByteArray& stream) {
    QByteArray entry = QByteArray(1, '\0') + char(name.size()) + name + QByteArray(8, '\0') + stream;
    setLe32(entry, 2 + int(name.size()), size);
    setLe32(entry, 6 + int(name.size()), quint32(stream.size()));
    return entry;
}

} // namespace

// The same bytes are checked in both directions: a reader and a writer that shared one mistake
// would still agree with each other, but not with bytes assembled apart from them.
TEST(VtbContainer, HandAssembledContainerIsReadAndWrittenByteForByte) {
    const QList<VtbEntry> entries = readEntries(kGolden);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, "Allievi.rec");
    EXPECT_EQ(entries[0].size, 11u);
    EXPECT_EQ(entries[0].packedSize, 19u);
    EXPECT_EQ(entries[1].name, "NQA0001.RKD");
    EXPECT_EQ(extracted(kGolden, entries[0]), "Vantorigo\r\n");
    EXPECT_EQ(extracted(kGolden, entries[1]), QByteArray("ab").repeated(20));

    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", "Vantorigo\r\n");
    BackupTree::put(tree.all + "NQA0001.RKD", QByteArray("ab").repeated(20));
    BackupTree::put(tree.all + "Vuoto.RKD", {});
    // Two workers, and an empty file between the two real ones: skipping it must neither leave a
    // gap nor change the order of the entries.
    VtbWriter writer(2);
    const QString out = tree.dir.path() + "/golden.vtb";
    ASSERT_TRUE(writer.write(out, {{tree.stu + "Allievi.rec", "Allievi.rec"},
                                   {tree.all + "Vuoto.RKD", "Vuoto.RKD"},
                                   {tree.all + "NQA0001.RKD", "NQA0001.RKD"}}))
        << qPrintable(writer.errorString());
    EXPECT_EQ(BackupTree::get(out), kGolden); // the empty file has no entry
    EXPECT_EQ(writer.entriesWritten(), 2);
}

// The order of the sources, not the order in which workers finish, must decide the order of the
// entries, or the two containers would differ.
TEST(VtbContainer, ParallelWriterGivesTheSingleThreadedBytesAndReportsEveryFile) {
    BackupTree tree;
    QList<VtbSource> sources;
    for (int i = 0; i < 23; ++i) {
        // The size factor is 2 * i modulo 13, since 7919 leaves 2 when divided by 13. File 0 is
        // empty, file 1 has 34000 bytes, file 6 has 204000, file 7 drops to 17000 and file 13 is
        // empty again.
        const QString name = QStringLiteral("NQA%1.RKD").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Sizes from empty to a few hundred kilobytes, out of order, so workers finish out of turn.
        BackupTree::put(tree.all + name, BackupTree::contents(i, (i * 7919) % 13 * 17000));
        sources.append({tree.all + name, name});
    }
    VtbWriter single(1);
    VtbWriter parallel(6);
    QList<int> reported;
    // The list has no lock, so this relies on the writer never running two progress calls at once.
    parallel.progress = [&](int done, int total) {
        EXPECT_EQ(total, 23);
        reported.append(done);
    };
    ASSERT_TRUE(single.write(tree.dir.path() + "/one.vtb", sources));
    ASSERT_TRUE(parallel.write(tree.dir.path() + "/many.vtb", sources));
    const QByteArray one = BackupTree::get(tree.dir.path() + "/one.vtb");
    EXPECT_EQ(BackupTree::get(tree.dir.path() + "/many.vtb"), one);
    // Progress counts the sources, the two empty ones included, so it reaches 23 although the
    // container holds 21 entries.
    EXPECT_EQ(reported.size(), 23);
    EXPECT_EQ(reported.last(), 23);

    const QList<VtbEntry> entries = readEntries(one);
    ASSERT_EQ(entries.size(), single.entriesWritten());
    for (const VtbEntry& e : entries)
        EXPECT_EQ(extracted(one, e), BackupTree::get(tree.all + e.name)) << qPrintable(e.name);
}

// The missing file stands between two good ones and there are three workers, so good entries may
// already be packed when the failure is met. The old backup must survive until a new one is
// complete.
TEST(VtbContainer, AFailedWriteLeavesNoPartialFileAndKeepsTheOldOne) {
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", "lista");
    const QString out = tree.dir.path() + "/01-Vantorigo.vtb";
    BackupTree::put(out, "backup precedente");
    VtbWriter writer(3);
    EXPECT_FALSE(writer.write(out, {{tree.stu + "Allievi.rec", "Allievi.rec"},
                                    {tree.all + "NQA0001.RKD", "NQA0001.RKD"}, // missing
                                    {tree.stu + "Allievi.rec", "Allievi1.Rec"}}));
    EXPECT_TRUE(writer.errorString().contains("NQA0001.RKD")) << qPrintable(writer.errorString());
    EXPECT_EQ(BackupTree::get(out), "backup precedente");
    // QDir::Files leaves out the folders of the tree, so a temporary file left beside the backup
    // would show up here as a second name.
    EXPECT_EQ(QDir(tree.dir.path()).entryList(QDir::Files), QStringList({"01-Vantorigo.vtb"}));
}

// Some of these containers have consistent headers and are wrong only inside a stream, so the
// reader's check has to inflate the data and not just walk from header to header.
TEST(VtbContainer, DamagedContainersAreRefusedWithAReason) {
    const QByteArray stream1 = QByteArray::fromHex("789c0b4bcc2bc92fca4ccfe7e5020019d403d1");
    // Two length bytes and 11 letters put the first size at 13 and the packed size at 17. The
    // stream runs from 21 to 39, so the second entry starts at 40 with the same layout, and the
    // whole container is 74 bytes.
    const int size1At = 13, packed1At = 17, size2At = 40 + 13, packed2At = 40 + 17;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QList<Case> cases;
    cases.append(Case{"empty file", {}});
    // The cuts fall in the length, before the name, in the name, in the packed size, in the first
    // stream, one byte before its end, in the second length and one byte before the end of the
    // container. 40 is not among them, because that cut leaves the first entry whole.
    for (int cut : {1, 2, 12, 20, 30, 39, 41, 73})
        cases.append(Case{"truncated", kGolden.left(cut)});
    cases.append(Case{"a stray byte after the last entry", kGolden + QByteArray(1, '\0')});
    QByteArray b = kGolden;
    // Only 13 bytes follow the second header, at 61.
    setLe32(b, packed2At, 200);
    cases.append(Case{"compressed size past the end", b});
    b = kGolden;
    setLe32(b, size1At, 0xFFFFFFFFu);
    cases.append(Case{"size of 4 GB", b});
    b = kGolden;
    // The stream inflates to 11 bytes, one fewer than declared here.
    setLe32(b, size1At, 12);
    cases.append(Case{"stream shorter than its size", b});
    b = kGolden;
    // The stream inflates to 40 bytes, one more than declared here.
    setLe32(b, size2At, 39);
    cases.append(Case{"stream longer than its size", b});
    // The two extra bytes are covered by raising the packed size from 19 to 21, so the second
    // entry is still found, now at 42. Only noticing that the stream ends before its packed size
    // does can refuse this one.
    b = kGolden.left(40) + "xx" + kGolden.mid(40);
    setLe32(b, packed1At, 21);
    cases.append(Case{"garbage after the stream inside its compressed size", b});
    b = kGolden;
    // Byte 21 is the first of the first stream, 0x78 in a good one.
    b[21] = 0;
    cases.append(Case{"not a zlib stream", b});
    b = kGolden;
    setLe32(b, size1At, 0);
    cases.append(Case{"size zero", b});
    b = QByteArray::fromHex("0000") + QByteArray::fromHex("0b00000013000000") + stream1;
    cases.append(Case{"empty name", b});
    cases.append(Case{"random bytes", BackupTree::contents(5, 3000)});

    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(readEntries(c.bytes, &error).isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// Sizes are declared, not real: the sum and the count are refused from the headers alone, before
// the first stream (two bytes of nothing) is looked at.
TEST(VtbContainer, ContainersDeclaringMoreThanASchoolHoldsAreRefusedFromTheirHeaders) {
    // The loop stops at the first sum above the limit: before each turn `code - 1` entries are in,
    // and one more is added while they still fit. The product is taken in 64 bits because it has
    // to pass 8 GB.
    QByteArray tooLarge;
    for (int code = 1; quint64(code - 1) * vtb::kMaxEntrySize <= vtb::kMaxTotalSize; ++code)
        tooLarge += declaredEntry(QStringLiteral("NQA%1.RKD").arg(code, 4, 10, QLatin1Char('0')).toLatin1(),
                                  vtb::kMaxEntrySize, "xx");
    // One entry more than the limit, each declaring a single byte so that the sum stays far from
    // its own limit. The name is the same throughout, so the count must be refused before a
    // repeated name is.
    QByteArray tooMany;
    for (int i = 0; i <= vtb::kMaxEntries; ++i)
        tooMany += declaredEntry("NQA0001.RKD", 1, "xx");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"more than 8 GB in all", tooLarge, "superano in tutto il limite di 8 GB"},
        {"more entries than names a backup can hold", tooMany, "più di 40003 file"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(readEntries(c.bytes, &error).isEmpty()) << c.what;
        // The text is compared because the two-byte streams would be refused anyway: a bare
        // failure would not show that the limit was what stopped the reader.
        EXPECT_TRUE(error.contains(c.error)) << c.what << ": " << qPrintable(error);
    }
}

// /dev/zero never ends, so a reader that tried to read it through would not come back. The kind of
// file has to be looked at first.
TEST(VtbContainer, SpecialFilesAreRefusedAtOnce) {
    VtbReader reader;
    EXPECT_FALSE(reader.check(QStringLiteral("/dev/zero")));
    EXPECT_TRUE(reader.errorString().contains("non è un file"));
    BackupTree tree;
    EXPECT_FALSE(reader.check(tree.dir.path()));
}

TEST(BackupNames, OnlyTheFilesOfABackupAreAccepted) {
    // Every entry gets the same numbers, so only the names can decide between accepted and
    // refused.
    auto entries = [](const QStringList& names) {
        QList<VtbEntry> list;
        for (const QString& n : names)
            list.append(VtbEntry{n, 1, 1, 0});
        return list;
    };
    EXPECT_TRUE(BackupRestore::checkNames(entries({"Allievi.rec", "allievi0.REC", "Allievi1.Rec", "NQA0001.RKD",
                                                   "sts0001.rkd", "VTK9999.RKD", "STK0002.RKD"}),
                                          nullptr));
    // Paths, wrong digits, and text before or after a good name must fail, so the whole name has
    // to match, with ASCII digits only. In the last two lists each name is good by itself: they
    // are refused because names differing only in case count as the same file.
    const QList<QStringList> refused = {
        {"../x"},
        {"a/b"},
        {".."},
        {"/etc/passwd"},
        {"..\\Allievi.rec"},
        {"Allievì.rec"},
        {""},
        {"Allievi2.rec"},
        {"NQA12345.RKD"},
        {"NQA0001.RKD.bak"},
        {"../NQA0001.RKD"},
        {"x/NQA0001.RKD"},
        {"XNQA0001.RKD"},
        {"XYZ0001.RKD"},
        {"NQA00a1.RKD"},
        {"NQA٠٠٠١.RKD"},
        {"Allievi.rec", "ALLIEVI.REC"},
        {"NQA0001.RKD", "nqa0001.rkd"},
    };
    for (const QStringList& names : refused) {
        QString error;
        EXPECT_FALSE(BackupRestore::checkNames(entries(names), &error)) << qPrintable(names.join(','));
        EXPECT_FALSE(error.isEmpty());
    }
}

// Codes come in numeric order, each archive followed by its history. STS0005 has no archive, so it
// is neither listed nor counted; NQA0007 has no history, so that file is reported as missing.
TEST(BackupFiles, ListOrderFollowsTheStudentCodes) {
    BackupTree tree;
    BackupTree::put(tree.stu + "allievi.REC", "lista");
    BackupTree::put(tree.stu + "Allievi0.Rec", "zero");
    BackupTree::put(tree.stu + "Allievi1.Rec", {}); // listed; an empty file gets no entry
    for (const char* name : {"NQA0360.RKD", "sts0360.rkd", "NQA0001.RKD", "STS0001.RKD", "VTK0002.RKD", "STK0002.RKD",
                             "STS0005.RKD", "NQA0007.RKD", "Note.txt"})
        BackupTree::put(tree.all + name, name);

    const BackupFileList list = listBackupFiles(tree.stu, tree.all);
    QStringList names;
    for (const VtbSource& s : list.files)
        names << s.name;
    // `name` has the fixed spelling used inside a backup, while `path` keeps the one found on
    // disk: allievi.REC is listed as Allievi.rec but still read from allievi.REC.
    EXPECT_EQ(names, QStringList({"Allievi.rec", "Allievi0.Rec", "Allievi1.Rec", "NQA0001.RKD", "STS0001.RKD",
                                  "VTK0002.RKD", "STK0002.RKD", "NQA0007.RKD", "NQA0360.RKD", "STS0360.RKD"}));
    EXPECT_EQ(list.files[0].path, tree.stu + "allievi.REC");
    EXPECT_EQ(list.files.last().path, tree.all + "sts0360.rkd");
    EXPECT_EQ(list.missing, QStringList({tree.all + "STS0007.RKD"}));
    // Codes 1, 2, 7 and 360.
    EXPECT_EQ(list.students, 4);
    EXPECT_TRUE(list.hasStudentsList);
}

TEST(BackupRestore, FilesGoBackToTheirOwnFoldersOverwritingThem) {
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", "lista vecchia");
    BackupTree::put(tree.all + "nqa0001.rkd", "archivio vecchio");
    BackupTree::put(tree.all + "STS0002.RKD", "non nel backup");
    const QString file = tree.dir.path() + "/b.vtb";
    BackupTree::put(file, kGolden);

    BackupRestore restore;
    QList<int> reported;
    // Both numbers are packed into one: 12 is the first file of two, 22 the second of two.
    restore.progress = [&](int done, int total) { reported.append(done * 10 + total); };
    ASSERT_TRUE(restore.check(file)) << qPrintable(restore.errorString());
    ASSERT_TRUE(restore.restore(tree.stu, tree.all)) << qPrintable(restore.errorString());
    EXPECT_EQ(reported, QList<int>({12, 22}));
    const QMap<QString, QByteArray> expected = {
        {tree.stu + "Allievi.rec", "Vantorigo\r\n"},
        {tree.all + "nqa0001.rkd", QByteArray("ab").repeated(20)}, // the existing spelling is kept
        {tree.all + "STS0002.RKD", "non nel backup"},
    };
    EXPECT_EQ(tree.snapshot(), expected);
}

namespace {

// A school of the three list files and 20 students' archives and histories, each file already
// in the tree with older bytes; NQA0010.RKD, in the middle, is 200 KB among files of a few KB.
// Packed into `container`; returns the files a restore must leave.
QMap<QString, QByteArray> packSchool(const BackupTree& tree, const QString& container) {
    QList<VtbSource> sources;
    QMap<QString, QByteArray> restored;
    // The new bytes go to a folder apart, from which they are packed, and the older ones to the
    // place the restore will overwrite. The map is keyed by full path, as a snapshot is, so the
    // two can be compared directly.
    const auto add = [&](const QString& folder, const QString& name, const QByteArray& bytes) {
        const QString source = tree.dir.path() + "/src/" + name;
        BackupTree::put(source, bytes);
        BackupTree::put(folder + name, "vecchio " + name.toLatin1());
        sources.append({source, name});
        restored.insert(folder + name, bytes);
    };
    for (const char* name : {"Allievi.rec", "Allievi0.Rec", "Allievi1.Rec"})
        add(tree.stu, name, BackupTree::contents(int(sources.size()), 480 * 20));
    for (int code = 1; code <= 20; ++code)
        for (const char* kind : {"NQA", "STS"}) {
            // The number of files added so far, so each file has its own seed: 0 to 2 for the
            // lists, 3 for NQA0001.RKD, 42 for STS0020.RKD.
            const int seed = int(sources.size());
            // The product is taken before the remainder, which keeps the sizes from 1000 to 9999:
            // seed 10 gives 9970, then 970, so 1970 bytes. NQA0010.RKD, with 204800, is the only
            // file above the 100 KB limit used by a failure test below.
            const int size = code == 10 && kind[0] == 'N' ? 200 * 1024 : 1000 + seed * 997 % 9000;
            add(tree.all, QStringLiteral("%1%2.RKD").arg(kind).arg(code, 4, 10, QLatin1Char('0')),
                BackupTree::contents(seed, size));
        }
    EXPECT_TRUE(VtbWriter().write(container, sources));
    return restored;
}

} // namespace

TEST(BackupRestore, ManyFilesStagedBySeveralWorkersComeBackByteForByte) {
    BackupTree tree;
    const QString file = tree.dir.path() + "/b.vtb";
    QMap<QString, QByteArray> expected = packSchool(tree, file);
    BackupTree::put(tree.all + "STS0021.RKD", "non nel backup");
    expected.insert(tree.all + "STS0021.RKD", "non nel backup");

    BackupRestore restore(4);
    QList<int> reported;
    restore.progress = [&](int done, int total) {
        EXPECT_EQ(total, 43);
        reported.append(done);
    };
    ASSERT_TRUE(restore.check(file)) << qPrintable(restore.errorString());
    ASSERT_TRUE(restore.restore(tree.stu, tree.all)) << qPrintable(restore.errorString());
    EXPECT_EQ(tree.snapshot(), expected); // no staged file left either
    // Progress must count 1 to 43 without gaps or swaps, even though four workers finish in no
    // fixed order.
    QList<int> inOrder(43);
    std::iota(inOrder.begin(), inOrder.end(), 1);
    EXPECT_EQ(reported, inOrder);
}

// Whichever worker meets the failure, none of the school's files changes and every staged file
// goes, those already written by the other workers too.
TEST(BackupRestore, AFailureInOneFileLeavesTheTreeAsItWasWithNoStagedFile) {
    // `spoil` runs on the packed school before the restore, and `inError` must appear in the
    // message. A case without a limit of its own keeps the one the process already has.
    struct Case {
        const char* what;
        const char* inError;
        std::function<void(const BackupTree&, const QString& container)> spoil;
        rlim_t fileSizeLimit = RLIM_INFINITY;
    };
    const Case cases[] = {
        {"a folder on a staged name", "NQA0010.RKD\": ",
         [](const BackupTree& tree, const QString&) {
             // A folder already has the name of the staged file, so that file cannot be created.
             QDir().mkpath(RestoreJournal::stagedName(tree.all + "NQA0010.RKD"));
         }},
        {"a stream whose check value is wrong", "\"NQA0010.RKD\" è danneggiato nel backup",
         [](const BackupTree&, const QString& container) {
             VtbReader reader;
             // A failed ASSERT in here leaves only this lambda, and the test goes on with the
             // container unspoiled.
             ASSERT_TRUE(reader.list(container));
             QFile file(container);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             for (const VtbEntry& e : reader.entries())
                 if (e.name == "NQA0010.RKD") {
                     // A zlib stream ends with the check value of its data, so changing its last
                     // byte leaves the data itself intact and spoils only the check. In a
                     // container like the one at the top, the first entry's last byte would be 21
                     // + 19 - 1 = 39.
                     const qint64 last = e.dataOffset + e.packedSize - 1;
                     ASSERT_TRUE(file.seek(last));
                     const char byte = char(file.read(1).at(0) ^ 0x5A);
                     // Reading the byte moved the position past it, so without this second seek
                     // the next byte would be overwritten instead.
                     ASSERT_TRUE(file.seek(last));
                     ASSERT_EQ(file.write(&byte, 1), 1);
                 }
         }},
        {"a write the file system refuses", "NQA0010.RKD.vtbrst\" non si scrive",
         [](const BackupTree&, const QString&) {}, 100 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackupTree tree;
        const QString file = tree.dir.path() + "/b.vtb";
        packSchool(tree, file);
        c.spoil(tree, file);
        // Taken after the spoiling, so that what the case itself put in the tree counts as the
        // state to be kept.
        const QMap<QString, QByteArray> before = tree.snapshot();

        BackupRestore restore(4);
        // Must succeed even for the spoiled stream: that damage comes to light only while the
        // files are being staged.
        ASSERT_TRUE(restore.check(file)) << qPrintable(restore.errorString());
        rlimit limits{};
        getrlimit(RLIMIT_FSIZE, &limits);
        // The smaller of the two, so a case never raises the limit. The hard limit stays as it is,
        // because a process without privileges could not raise it again afterwards.
        const rlimit lowered{std::min(c.fileSizeLimit, limits.rlim_cur), limits.rlim_max};
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        setrlimit(RLIMIT_FSIZE, &lowered);
        // The result is kept in a variable and judged only once the limit is back, since until
        // then it also holds for anything else this process writes to a file. The limit goes back
        // before the signal handler, so the low limit is never in force while the signal could end
        // the process.
        const bool restored = restore.restore(tree.stu, tree.all);
        setrlimit(RLIMIT_FSIZE, &limits);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(restored);
        EXPECT_TRUE(restore.errorString().contains(QString::fromUtf8(c.inError))) << qPrintable(restore.errorString());
        EXPECT_EQ(tree.snapshot(), before);
    }
}

TEST(BackupRestore, ARestoreThatTheDiskCannotHoldIsRefusedBeforeAnythingIsStaged) {
    BackupTree tree;
    BackupTree::put(tree.stu + "Allievi.rec", "lista");
    const QString file = tree.dir.path() + "/b.vtb";
    BackupTree::put(file, kGolden); // 11 + 40 bytes, both folders on one file system
    const QMap<QString, QByteArray> before = tree.snapshot();
    // The space counted is that of the unpacked files, not of the 74 bytes of the container. One
    // byte less than this is refused and exactly this much is enough.
    const qint64 needed = 51 + BackupRestore::kFreeSpaceReserve;

    BackupRestore restore;
    QStringList asked;
    qint64 free = needed - 1;
    // `free` is captured by reference, so the assignment further down changes the answer for the
    // second try.
    restore.freeSpace = [&](const QString& folder) {
        asked << folder;
        return free;
    };
    ASSERT_TRUE(restore.check(file));
    EXPECT_FALSE(restore.restore(tree.stu, tree.all));
    EXPECT_TRUE(restore.errorString().startsWith("spazio insufficiente")) << qPrintable(restore.errorString());
    EXPECT_EQ(asked.size(), 1) << "one file system, asked once for both folders";
    EXPECT_EQ(tree.snapshot(), before);

    // The same object restores after its refusal without a new check.
    free = needed;
    EXPECT_TRUE(restore.restore(tree.stu, tree.all)) << qPrintable(restore.errorString());
    EXPECT_EQ(BackupTree::get(tree.stu + "Allievi.rec"), "Vantorigo\r\n");
}

// The link is tried in both places where a write could follow it: as the backup's own name and as
// the name of a file to restore.
TEST(BackupRestore, ABackupOrARestoredNameThatIsALinkOutOfTheTreeIsNeverWrittenThrough) {
    BackupTree tree;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + "/documento.txt";
    BackupTree::put(outside, "di un altro");
    BackupTree::put(tree.dir.path() + "/src/Allievi.rec", "lista nel backup");
    BackupTree::put(tree.dir.path() + "/src/NQA0001.RKD", "archivio nel backup");
    const QList<VtbSource> sources = {{tree.dir.path() + "/src/Allievi.rec", "Allievi.rec"},
                                      {tree.dir.path() + "/src/NQA0001.RKD", "NQA0001.RKD"}};

    const QString linkedBackup = tree.dir.path() + "/02-Vantorigo.vtb";
    ASSERT_TRUE(QFile::link(outside, linkedBackup));
    VtbWriter writer;
    EXPECT_FALSE(writer.write(linkedBackup, sources));
    EXPECT_TRUE(writer.errorString().contains("collegamento simbolico")) << qPrintable(writer.errorString());
    EXPECT_EQ(BackupTree::get(outside), "di un altro");

    const QString file = tree.dir.path() + "/b.vtb";
    // The same sources pack well under a plain name, so the refusal above was due to the link
    // alone.
    ASSERT_TRUE(VtbWriter().write(file, sources));
    // An ordinary file that could be restored: it must keep its old bytes too, because one link
    // refuses the whole restore.
    BackupTree::put(tree.all + "NQA0001.RKD", "archivio attuale");
    ASSERT_TRUE(QFile::link(outside, tree.stu + "Allievi.rec"));
    const QMap<QString, QByteArray> before = tree.snapshot();
    BackupRestore restore;
    ASSERT_TRUE(restore.check(file));
    EXPECT_FALSE(restore.restore(tree.stu, tree.all));
    EXPECT_TRUE(restore.errorString().contains("collegamento simbolico")) << qPrintable(restore.errorString());
    EXPECT_EQ(tree.snapshot(), before) << "refused before anything is written";
    // Replacing the link with a regular file would also have spared the outside file, so the link
    // itself is checked as well.
    EXPECT_EQ(QFileInfo(tree.stu + "Allievi.rec").symLinkTarget(), outside);
    EXPECT_EQ(BackupTree::get(outside), "di un altro");
}
