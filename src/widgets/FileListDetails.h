#pragma once

#include <QIdentityProxyModel>

// The size and date columns of a file dialog's list as the program writes them everywhere else
// (Italian: "13/12/26, 18:23", "243,3 KiB"); Qt's own list writes them in the desktop's language
// ("13 Dec 2026"), whatever language the program speaks.
class FileListDetails : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override;
};
