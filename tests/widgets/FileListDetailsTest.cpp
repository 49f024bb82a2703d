/*
 * Puts one file of known length and time in a temporary folder and reads its row through
 * FileListDetails, laid over a QFileSystemModel, under an Italian default locale.
 */
#include "widgets/FileListDetails.h"

#include <QDateTime>
#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// The desktop here speaks no Italian (the tests run in the C locale): the list must not follow it.
TEST(FileListDetails, SizesAndDatesAreWrittenInTheProgramsLanguage) {
    // A copy of the current default, which the last line puts back for other tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("01-Vantorigo.vtb")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 249139 / 1024 = 243.2998, hence 243,3 KiB with the Italian comma.
    file.write(QByteArray(249'139, 'x'));
    const QDateTime written(QDate(2026, 12, 13), QTime(18, 23));
    // setFileTime needs an open file, so it comes before close().
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    QFileSystemModel files;
    FileListDetails details;
    details.setSourceModel(&files);
    const QModelIndex root = details.mapFromSource(files.setRootPath(folder.path()));
    // The model reads folders in another thread, so the row arrives only while events run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return details.rowCount(root) == 1; }));
    const QString date = details.index(0, FileListDetails::kDateColumn, root).data().toString();
    const QString size = details.index(0, FileListDetails::kSizeColumn, root).data().toString();
    EXPECT_EQ(date.toStdString(), "13/12/26 18:23");
    EXPECT_EQ(size.toStdString(), "243,3 KiB");
    EXPECT_EQ(details.index(0, 0, root).data().toString(), QStringLiteral("01-Vantorigo.vtb"));
    QLocale::setDefault(before);
}
