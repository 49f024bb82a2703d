/*
 * Rewrites the display text of two columns with the default QLocale and passes everything else
 * through to the base proxy.
 */
#include "widgets/FileListDetails.h"

#include <QFileSystemModel>
#include <QLocale>

QVariant FileListDetails::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    // The file model takes only its own indexes, so the proxy's index is mapped first.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kSizeColumn:
        // Folders keep the model's own text.
        if (!files->isDir(source))
            return QLocale().formattedDataSize(files->size(source), 1);
        break;
    case kDateColumn:
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}
