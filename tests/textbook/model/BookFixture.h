#pragma once

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgImagesImage.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <initializer_list>

// Adds a page of the book's size, one colour per Id, stored as JPEG as the page-import tool
// stores them; `contents` instead of a picture stores those bytes as the page's JPEG data.
inline void addBookPage(TJfPkgImages& book, int id, const QByteArray& contents = QByteArray()) {
    QBuffer data;
    data.open(QIODevice::ReadWrite);
    if (contents.isNull()) {
        QImage page(460, 653, QImage::Format_RGB32);
        page.fill(QColor((id * 30) % 256, 100, 200));
        ASSERT_TRUE(page.save(&data, "JPG"));
    } else {
        data.write(contents);
    }
    data.seek(0);
    TJfPkgImagesImage* item = book.Images()->Add(id);
    ASSERT_NE(item, nullptr);
    item->LoadFromStream(data, jfpkg::pictureKindByName(QStringLiteral("TJPEGImage")));
}

// A book with pages 0, 1, 2, 4 and 7 made with the package writer and read back from `file`.
inline void makeFixtureBook(TJfPkgImages& book, const QString& file) {
    TJfPkgImages written;
    for (int id : {0, 1, 2, 4, 7})
        addBookPage(written, id);
    QString error;
    ASSERT_TRUE(written.SaveToFile(file, &error)) << error.toStdString();
    ASSERT_TRUE(book.LoadFromFile(file, &error)) << error.toStdString();
}
