/*
 * Packs JPEG pictures into an image package, one item per Id, and saves it once all have been
 * added.
 */
#include "demo/DemoPackages.h"

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgImages.h"

#include <QBuffer>

namespace demo {

bool writeImagePackage(const QString& fileName, const QString& packageName, const QString& description,
                       const QList<PackageImage>& images, QString* error) {
    TJfPkgImages package;
    if (!package.SetPkgName(packageName, error))
        return false;
    package.SetDescription(description);
    const JfPictureKind* jpeg = jfpkg::pictureKindByExtension(QStringLiteral("jpg"));
    for (const PackageImage& image : images) {
        // Add can refuse an Id; the function then stops before anything is saved.
        TJfPkgImagesImage* item = package.Images()->Add(image.id, error);
        if (!item)
            return false;
        // QBuffer needs a non-const array, hence the copy of the const image's bytes.
        QByteArray bytes = image.jpeg;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        item->LoadFromStream(buffer, jpeg);
    }
    return package.SaveToFile(fileName, error);
}

} // namespace demo
