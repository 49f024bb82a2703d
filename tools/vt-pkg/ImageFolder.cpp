/*
 * Moves pictures between a folder and an image package. Filling takes two passes: the first reads
 * just the file names and settles which file gets which Id, the second adds the items and loads
 * the files, so a clash of numbers is found while the package is still untouched. Extraction goes
 * the other way and names the files by Id. Both stop at the first failure and undo nothing: items
 * already added and files already written stay.
 */
#include "ImageFolder.h"

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgImages.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

bool addImagesFromFolder(TJfPkgImages& package, const QString& folder, QTextStream& err) {
    const QDir dir(folder);
    if (!dir.exists()) {
        err << "vt-pkg: la cartella " << folder << " non esiste.\n";
        return false;
    }
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+)$"));
    QMap<int, QString> byId;
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (!jfpkg::pictureKindByExtension(file.suffix()))
            continue;
        const QRegularExpressionMatch number = trailingNumber.match(file.completeBaseName());
        bool ok = false;
        const int id = number.hasMatch() ? number.captured(1).toInt(&ok) : -1;
        // A number too large for an int fails here as a missing one does; the file is skipped, not
        // refused.
        if (!ok) {
            err << "vt-pkg: " << file.fileName() << " non ha un numero alla fine del nome: saltato.\n";
            continue;
        }
        // 012.jpg and Pag12.jpg both give 12, and nothing tells which one is meant, so the run
        // stops.
        if (byId.contains(id)) {
            err << "vt-pkg: " << file.fileName() << " e " << QFileInfo(byId[id]).fileName()
                << " hanno lo stesso numero " << id << ".\n";
            return false;
        }
        byId.insert(id, file.filePath());
    }
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        QString error;
        TJfPkgImagesImage* item = package.Images()->Add(it.key(), &error);
        if (!item || !item->LoadFromFile(it.value(), &error)) {
            err << "vt-pkg: " << QFileInfo(it.value()).fileName() << ": " << error << "\n";
            return false;
        }
        // Checked even after a load without error: a picture with no dimensions is refused too.
        if (item->Width() <= 0 || item->Height() <= 0) {
            err << "vt-pkg: " << QFileInfo(it.value()).fileName() << ": immagine non leggibile.\n";
            return false;
        }
    }
    return true;
}

bool extractImagesToFolder(TJfPkgImages& package, const QString& folder, QTextStream& err) {
    if (!QDir().mkpath(folder)) {
        err << "vt-pkg: impossibile creare la cartella " << folder << ".\n";
        return false;
    }
    const QDir dir(folder);
    for (int i = 0; i < package.Images()->Count(); ++i) {
        const TJfPkgImagesImage* item = package.Images()->GetItems(i);
        if (item->Empty())
            continue;
        // An item without a picture kind still gets a file: 12.dat for Id 12.
        const QString extension =
            item->GraphicClass() ? item->GraphicClass()->extensions.first() : QStringLiteral("dat");
        const QString fileName = dir.filePath(QStringLiteral("%1.%2").arg(item->Id()).arg(extension));
        const QByteArray bytes = item->ReadNativeStream();
        QString error;
        // A size mismatch leaves `error` empty and never reaches saveFile; the message then drops
        // its colon.
        if (bytes.size() != item->Size() || !platform::saveFile(fileName, bytes, &error)) {
            err << "vt-pkg: impossibile scrivere " << fileName << (error.isEmpty() ? "" : ": ") << error << ".\n";
            return false;
        }
    }
    return true;
}
