#include "platform/FilesReadAhead.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPages = 16;

// Whether every page of the file is in the page cache.
bool cached(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const long page = sysconf(_SC_PAGESIZE);
    void* map = ::mmap(nullptr, size_t(page) * kPages, PROT_READ, MAP_SHARED, fd, 0);
    unsigned char resident[kPages] = {};
    const bool known = map != MAP_FAILED && ::mincore(map, size_t(page) * kPages, resident) == 0;
    if (map != MAP_FAILED)
        ::munmap(map, size_t(page) * kPages);
    ::close(fd);
    int pages = 0;
    for (const unsigned char r : resident)
        pages += r & 1;
    return known && pages == kPages;
}

// The file written to the disk and let go by the page cache.
void writtenAndEvicted(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(int(sysconf(_SC_PAGESIZE)) * kPages, 'x'));
    file.flush();
    ::fsync(file.handle());
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
}

} // namespace

// Whatever lies among the files (a FIFO with no writer, a folder, a missing name), the files after
// it are still asked for, and nothing waits.
TEST(FilesReadAheadTest, AsksForTheFilesPastWhatIsNoRegularFile) {
    TestFolder folder;
    const QString fifo = folder.file(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString regular = folder.file(QStringLiteral("STS0001.RKD"));
    writtenAndEvicted(regular);
    if (cached(regular))
        GTEST_SKIP() << "the temporary folder's file system keeps every file in memory";

    const QStringList names = {fifo, folder.path(), folder.file(QStringLiteral("missing")), regular};
    const platform::FilesReadAhead ahead(int(names.size()), [names](int index) {
        return platform::FilesReadAhead::File{QFile::encodeName(names[index]), 0};
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return cached(regular); }, 5000)) << "the file was not read ahead";
}
