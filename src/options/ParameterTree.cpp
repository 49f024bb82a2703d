/*
 * Shows an option group as rows and turns clicks into changes of the group. Each row carries its
 * kind and name as item data, and activate chooses what a click does from these two. A new option
 * word reaches the group through changeByUser, from pick or from the in-place editor through
 * itemEdited, and refresh then reads the words back, so the group holds the value and the tree
 * only shows it. Menu rows differ: their current word lives in the row's second column and their
 * choices in m_menuWords. Cell texts are written under m_refreshing, so that itemEdited does not
 * take them for typing.
 */
#include "options/ParameterTree.h"

#include "settings/OptionsStore.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>

namespace {

// Both roles are stored on column 0. KindRole holds a RowKind as an int, NameRole the option or
// menu name or a link's address; nodes get no NameRole at all.
constexpr int KindRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;

// The settings files keep the keys and words the schools' files hold. A few of them name what the
// program had on another system (its start with the desktop, its video players); the tree says
// what the option does here.
struct LocalWording {
    const char* parameter;
    const char* caption;
    std::initializer_list<std::pair<const char*, const char*>> words; // stored word, shown word
};
const LocalWording kLocalWordings[] = {
    {"PStartAutorun", "Avvio automatico all'accesso al desktop", {}},
    {"PKeyCompressExe", "Compressione programma chiavetta", {}},
    {"PVideoEngineCross", "Finestra delle videolezioni", {{"DShow", "Sovrapposta"}, {"VFW", "Nel pannello"}}},
    {"PVideoAlphaBlend", "Dissolvenza finestra video", {}},
};

// Null means the option has no wording of its own, and the callers fall back to the stored key or
// word.
const LocalWording* localWording(const QString& parameter) {
    for (const LocalWording& wording : kLocalWordings)
        if (parameter == QLatin1String(wording.parameter))
            return &wording;
    return nullptr;
}

// Translates for display only, the group keeps the stored word: "VFW" of PVideoEngineCross reads
// "Nel pannello", while a word missing from the table is shown as it is.
QString shownWord(const QString& parameter, const QString& word) {
    if (const LocalWording* wording = localWording(parameter))
        for (const auto& [stored, shown] : wording->words)
            if (word == QLatin1String(stored))
                return QString::fromUtf8(shown);
    return word;
}

// The key of the settings file says what an option is about: "Abilita_Menu_Interno".
QString keyCaption(const QString& parameter) {
    if (const LocalWording* wording = localWording(parameter))
        return QString::fromUtf8(wording->caption);
    // Without a local caption the first key that stores this parameter's word gives the text, with
    // spaces for underscores; a parameter without such a key is captioned by its own name.
    for (const TSettingKey& key : settingKeys())
        if (key.value == TSettingValue::Word && key.parameter == parameter)
            return QString(key.key).replace(QLatin1Char('_'), QLatin1Char(' '));
    return parameter;
}

// Rows at least as high as the tree asks, whatever their text needs.
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int rowHeight = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A minimum, not a fixed height: with rowHeight 32 a row of 20 grows to 32 and one of 40
        // stays 40. The initial 0 leaves every row as its text needs it.
        size.setHeight(qMax(size.height(), rowHeight));
        return size;
    }
};

const TOptionItem* findOption(const TOptionGroup& group, const QString& name) {
    for (const TOptionItem& item : group.items())
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace

ParameterTree::ParameterTree(TOptionGroup& group, QWidget* parent) : QTreeWidget(parent), m_group(group) {
    setColumnCount(2);
    header()->hide();
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    // No click or key opens an editor by itself; only activate does, through editItem, for folder
    // options.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree is the delegate's parent because setItemDelegate does not take ownership.
    m_rowHeight = new RowHeightDelegate(this);
    setItemDelegate(m_rowHeight);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { activate(item); });
    // itemChanged also fires when code changes an item, not just after typing; itemEdited has to
    // tell the two apart.
    connect(this, &QTreeWidget::itemChanged, this, &ParameterTree::itemEdited);
}

QTreeWidgetItem* ParameterTree::addNode(const QString& caption) {
    auto* node = new QTreeWidgetItem(this, {caption});
    QFont bold = font();
    bold.setBold(true);
    node->setFont(0, bold);
    node->setFlags(Qt::ItemIsEnabled);
    // Marked as a note, so that activate has nothing to do for a node and refresh passes it by.
    node->setData(0, KindRole, static_cast<int>(RowKind::Note));
    // The constructor hides the expand arrows to keep a flat tree flush left; the first node needs
    // them back.
    setRootIsDecorated(true);
    return node;
}

QTreeWidgetItem* ParameterTree::addRow(RowKind kind, const QString& name, const QString& caption,
                                       QTreeWidgetItem* node) {
    auto* item = node ? new QTreeWidgetItem(node, {caption}) : new QTreeWidgetItem(this, {caption});
    item->setData(0, KindRole, static_cast<int>(kind));
    item->setData(0, NameRole, name);
    return item;
}

void ParameterTree::addOption(const QString& name, const QString& caption, QTreeWidgetItem* node) {
    QTreeWidgetItem* item = addRow(RowKind::Option, name, caption, node);
    const TOptionItem* option = findOption(m_group, name);
    // editItem opens an editor only on an item with the editable flag, so folders get it here.
    if (option && option->kind == TOptionKind::Folder)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    refresh();
}

void ParameterTree::addAllOptions() {
    for (const TOptionItem& option : m_group.items())
        addOption(option.name, keyCaption(option.name));
}

void ParameterTree::addMenu(const QString& name, const QString& caption, const QStringList& words,
                            QTreeWidgetItem* node) {
    addRow(RowKind::Menu, name, caption, node);
    // Choices are kept by name, so a second menu of the same name replaces the list of the first.
    m_menuWords.insert(name, words);
}

void ParameterTree::addLink(const QString& href, const QString& caption, QTreeWidgetItem* node) {
    // The address takes the place of the row's name, which is what linkClicked later sends.
    QTreeWidgetItem* item = addRow(RowKind::Link, href, caption, node);
    QFont underlined = font();
    underlined.setUnderline(true);
    item->setFont(0, underlined);
    item->setForeground(0, palette().color(QPalette::Link));
}

void ParameterTree::addNote(const QString& text, QTreeWidgetItem* node) {
    QTreeWidgetItem* item = addRow(RowKind::Note, {}, text, node);
    // Without the enabled flag activate returns at once for a note.
    item->setFlags(Qt::NoItemFlags);
    item->setFirstColumnSpanned(true);
}

QTreeWidgetItem* ParameterTree::row(const QString& name) const {
    // Unnamed rows are passed over, so an empty name finds nothing. Of several rows with one name
    // the first in tree order wins. The cast is there because the iterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<ParameterTree*>(this)); *it; ++it)
        if (!(*it)->data(0, NameRole).toString().isEmpty() && (*it)->data(0, NameRole).toString() == name)
            return *it;
    return nullptr;
}

void ParameterTree::refresh() {
    m_refreshing = true;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (static_cast<RowKind>(item->data(0, KindRole).toInt()) != RowKind::Option ||
            item->data(0, NameRole).isNull())
            continue;
        const QString name = item->data(0, NameRole).toString();
        item->setText(1, shownWord(name, m_group.GetParameter(name)));
        // Disabling clears the enabled flag that activate tests, so an option the group has
        // switched off ignores clicks until a later refresh enables it.
        item->setDisabled(!m_group.isEnabled(name));
    }
    m_refreshing = false;
}

QString ParameterTree::menuWord(const QString& name) const {
    const QTreeWidgetItem* item = row(name);
    return item ? item->text(1) : QString();
}

// Emits no menuChanged; pick does that itself, so a window can set the word without being told of
// its own change.
void ParameterTree::setMenuWord(const QString& name, const QString& word) {
    if (QTreeWidgetItem* item = row(name)) {
        m_refreshing = true;
        item->setText(1, word);
        m_refreshing = false;
    }
}

void ParameterTree::setItemHeight(int height) {
    static_cast<RowHeightDelegate*>(m_rowHeight)->rowHeight = height;
    // Row heights are taken from the delegate at layout time, so the new minimum shows only after
    // a new layout.
    doItemsLayout();
}

void ParameterTree::activate(QTreeWidgetItem* item) {
    // Callers other than the click signal can pass any row, even null, so the enabled flag is
    // checked here again.
    if (!item || !(item->flags() & Qt::ItemIsEnabled) || item->data(0, NameRole).isNull())
        return;
    const QString name = item->data(0, NameRole).toString();
    switch (static_cast<RowKind>(item->data(0, KindRole).toInt())) {
    case RowKind::Option: {
        const TOptionItem* option = findOption(m_group, name);
        if (!option)
            return;
        switch (option->kind) {
        case TOptionKind::Toggle: {
            if (option->choices.isEmpty())
                return;
            // Wraps round: with three choices the last has index 2, and (2 + 1) % 3 gives 0. A
            // word that is not among the choices has index -1 and so moves to the first.
            const qsizetype next = (option->choices.indexOf(option->word) + 1) % option->choices.size();
            pick(item, option->choices.at(next));
            break;
        }
        case TOptionKind::Menu:
            showMenu(item, option->choices);
            break;
        case TOptionKind::Folder:
            // Only opens the editor; the typed text arrives later in itemEdited.
            editItem(item, 1);
            break;
        case TOptionKind::Custom:
            emit customEdit(name);
            // A directly connected handler has finished by now, so a word it changed in the group
            // is shown at once.
            refresh();
            break;
        }
        break;
    }
    case RowKind::Menu:
        showMenu(item, m_menuWords.value(name));
        break;
    case RowKind::Link:
        emit linkClicked(name);
        refresh();
        break;
    case RowKind::Note:
        break;
    }
}

void ParameterTree::showMenu(QTreeWidgetItem* item, const QStringList& words) {
    QMenu menu(this);
    for (const QString& word : words)
        menu.addAction(word);
    const QRect place = visualItemRect(item);
    // exec waits for the user and answers null when the menu is dismissed, which leaves the word
    // as it was.
    if (const QAction* chosen = menu.exec(viewport()->mapToGlobal(QPoint(columnViewportPosition(1), place.bottom()))))
        pick(item, chosen->text());
}

void ParameterTree::pick(QTreeWidgetItem* item, const QString& word) {
    const QString name = item->data(0, NameRole).toString();
    if (static_cast<RowKind>(item->data(0, KindRole).toInt()) == RowKind::Menu) {
        // Read before setMenuWord overwrites the cell, the only place the old word is kept.
        const QString old = item->text(1);
        setMenuWord(name, word);
        emit menuChanged(name, old, word);
    } else {
        m_group.changeByUser(name, word);
    }
    refresh();
}

void ParameterTree::itemEdited(QTreeWidgetItem* item, int column) {
    if (m_refreshing || column != 1 || static_cast<RowKind>(item->data(0, KindRole).toInt()) != RowKind::Option)
        return;
    m_group.changeByUser(item->data(0, NameRole).toString(), item->text(1));
    // Shows the word the group holds after the change, which replaces the typed text if the two
    // differ.
    refresh();
}

void ParameterTree::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    emit entered();
}
