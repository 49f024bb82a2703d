#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace demo {

struct PackageImage {
    int id = 0;
    QByteArray jpeg;
};

// Writes an image package (".pim") holding the JPEG pictures under their Ids.
bool writeImagePackage(const QString& fileName, const QString& packageName, const QString& description,
                       const QList<PackageImage>& images, QString* error);

} // namespace demo
