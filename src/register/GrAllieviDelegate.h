#pragma once

#include <QStyledItemDelegate>

#include <functional>

// The cells of the register's table: the selection in its gradient (the error one after a failed
// operation or a damaged archive), the languages as flags, the average as a bar from 0 to 10 in
// the wide layouts, and every row but the one being edited blanked while a student is edited.
class GrAllieviDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool mediaComeBarra = false;
    bool coloriErrore = false;
    // Register rows (from 1) painted over with the background.
    std::function<bool(int riga)> rigaNascosta;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The flag of a language number (0 Italian, 1 French, 2 German, 3 Slovenian; 4 no audio).
    static void disegnaBandiera(QPainter* painter, const QRect& area, int lingua);
};
