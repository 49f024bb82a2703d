#pragma once

#include <QStringList>
#include <QTreeWidget>

class TOptionGroup;

// An option group as a tree of parameters: the caption on the left, the word on the right.
// A click on a toggle moves it to its next word, a menu offers its words, a folder is typed in
// place and a custom folder asks the window for its editor; every change goes through the group,
// which tells its handlers. The tree may also carry rows that are no options of the group: a
// menu whose word the window keeps, links and notes, optionally under captioned nodes.
class ParameterTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit ParameterTree(TOptionGroup& group, QWidget* parent = nullptr);

    // A top-level node for the rows added after it with it as their node.
    QTreeWidgetItem* addNode(const QString& caption);
    void addOption(const QString& name, const QString& caption, QTreeWidgetItem* node = nullptr);
    // Every option of the group, captioned by its key in the settings file.
    void addAllOptions();
    void addMenu(const QString& name, const QString& caption, const QStringList& words, QTreeWidgetItem* node);
    void addLink(const QString& href, const QString& caption, QTreeWidgetItem* node);
    void addNote(const QString& text, QTreeWidgetItem* node);

    // Shows the words the group holds now.
    void refresh();
    // The word of a menu row that is no option.
    QString menuWord(const QString& name) const;
    void setMenuWord(const QString& name, const QString& word);

    void setItemHeight(int height);
    // The row of an option, menu or link, for tests and for the window's layout.
    QTreeWidgetItem* row(const QString& name) const;
    // What a click on the row's word does.
    void activate(QTreeWidgetItem* item);
    // The word picked from a menu row (an option of the group or a menu of the window).
    void pick(QTreeWidgetItem* item, const QString& word);

signals:
    void entered();
    void menuChanged(const QString& name, const QString& oldWord, const QString& newWord);
    void linkClicked(const QString& href);
    void customEdit(const QString& name);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    enum class RowKind { Option, Menu, Link, Note };
    QTreeWidgetItem* addRow(RowKind kind, const QString& name, const QString& caption, QTreeWidgetItem* node);
    void itemEdited(QTreeWidgetItem* item, int column);
    void showMenu(QTreeWidgetItem* item, const QStringList& words);

    TOptionGroup& m_group;
    QHash<QString, QStringList> m_menuWords;
    QAbstractItemDelegate* m_rowHeight = nullptr;
    bool m_refreshing = false;
};
