#include "app/textfit/TextFit.h"

#include "core/TextTable.h"

#include "widgets/BadgeButton.h"
#include "widgets/SmoothPanel.h"
#include "widgets/TouchKeyboard.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFrame>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>

#include <cmath>

namespace {

const QChar kEllipsis(0x2026);
// The least room a push button's caption keeps from its edges on either side: a border and air.
constexpr int kButtonMargin = 3;

// The style options the widgets build for their own painting; reached through these only to ask
// the style the same questions the widget asks when it paints.
struct PushButtonOptions : QPushButton {
    using QPushButton::initStyleOption;
};
struct CheckBoxOptions : QCheckBox {
    using QCheckBox::initStyleOption;
};
struct RadioButtonOptions : QRadioButton {
    using QRadioButton::initStyleOption;
};
struct GroupBoxOptions : QGroupBox {
    using QGroupBox::initStyleOption;
};

// One run of text without blanks, where it is drawn, in the window's coordinates.
struct Word {
    const QObject* owner;
    QString text;
    QRect rect;
};

QString pathOf(const QWidget* widget, const QWidget* window) {
    QStringList names;
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(QLatin1Char('/'));
}

QString withoutMnemonics(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

class Walk {
public:
    explicit Walk(QWidget* window) : m_window(window) {}

    QStringList run() {
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->window() != m_window || w->rect().isEmpty())
                continue;
            if (auto* label = qobject_cast<QLabel*>(w))
                checkLabel(label);
            else if (auto* button = qobject_cast<QPushButton*>(w))
                checkPushButton(button);
            else if (auto* box = qobject_cast<QCheckBox*>(w))
                checkIndicatorButton(box, QStyle::SE_CheckBoxContents, [box](QStyleOptionButton* o) {
                    static_cast<CheckBoxOptions*>(box)->initStyleOption(o);
                });
            else if (auto* radio = qobject_cast<QRadioButton*>(w))
                checkIndicatorButton(radio, QStyle::SE_RadioButtonContents, [radio](QStyleOptionButton* o) {
                    static_cast<RadioButtonOptions*>(radio)->initStyleOption(o);
                });
            else if (auto* tool = qobject_cast<QToolButton*>(w))
                checkToolButton(tool);
            else if (auto* bar = qobject_cast<QTabBar*>(w))
                checkTabBar(bar);
            else if (auto* view = qobject_cast<QGraphicsView*>(w))
                checkGraphics(view);
            else if (auto* edit = qobject_cast<QTextEdit*>(w); edit && edit->isReadOnly())
                checkReadOnlyText(edit);
            else if (auto* box = qobject_cast<QGroupBox*>(w))
                checkGroupBoxTitle(box);
            else if (auto* list = qobject_cast<QListView*>(w))
                checkListRows(list);
            else if (auto* table = qobject_cast<QTableView*>(w))
                checkGrid(
                    table, table->horizontalHeader(), [table](int column) { return table->columnWidth(column); },
                    [table](int column) { return table->isColumnHidden(column); });
            else if (auto* tree = qobject_cast<QTreeView*>(w))
                checkGrid(
                    tree, tree->header(), [tree](int column) { return tree->columnWidth(column); },
                    [tree](int column) { return tree->isColumnHidden(column); });
            else if (auto* panel = qobject_cast<SmoothPanel*>(w); panel && !panel->caption().isEmpty())
                checkNeeds(panel, panel->caption(),
                           layOut(panel, SmoothPanel::captionFont(), panel->caption(), panel->captionTextRect(),
                                  Qt::AlignLeft | Qt::AlignVCenter, panel),
                           panel->captionTextRect());
            else if (auto* keyboard = qobject_cast<TouchKeyboard*>(w))
                checkKeys(keyboard);
            else if (auto* badge = qobject_cast<BadgeButton*>(w); badge && !badge->text().trimmed().isEmpty())
                checkNeeds(badge, badge->text(),
                           layOut(badge, badge->captionFont(), badge->text(), badge->captionRect().toAlignedRect(),
                                  Qt::AlignLeft | Qt::AlignVCenter),
                           badge->captionRect().toAlignedRect());
        }
        checkOverlaps();
        checkFrameBorders();
        return m_faults;
    }

private:
    void fault(const QWidget* w, const QString& text, const QString& what) {
        m_faults << QStringLiteral("%1 \"%2\": %3").arg(pathOf(w, m_window), text, what);
    }

    static QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

    // Lines of plain text laid out in `room` as the widget draws them; each word kept for the
    // overlap check. Returns the size the text needs.
    QSize layOut(const QWidget* w, const QString& text, const QRect& room, Qt::Alignment align) {
        return layOut(w, w->font(), text, room, align);
    }
    // `group`: the widget whose children's words these words must not touch (by default the
    // widget's siblings); a text a widget draws over its own children names the widget itself.
    QSize layOut(const QWidget* w, const QFont& font, const QString& text, const QRect& room, Qt::Alignment align,
                 const QWidget* group = nullptr) {
        const QFontMetrics fm(font);
        const QStringList lines = text.split(QLatin1Char('\n'));
        int width = 0;
        for (const QString& line : lines)
            width = qMax(width, fm.horizontalAdvance(line));
        const int height = int(lines.size()) * fm.lineSpacing() - fm.leading();
        int y = room.top();
        if (align & Qt::AlignBottom)
            y = room.bottom() + 1 - height;
        else if (align & Qt::AlignVCenter)
            y = room.top() + (room.height() - height) / 2;
        for (const QString& line : lines) {
            const int lineWidth = fm.horizontalAdvance(line);
            int x = room.left();
            if (align & Qt::AlignRight)
                x = room.right() + 1 - lineWidth;
            else if (align & Qt::AlignHCenter)
                x = room.left() + (room.width() - lineWidth) / 2;
            int start = 0;
            while (start < line.size()) {
                if (line.at(start).isSpace()) {
                    ++start;
                    continue;
                }
                int end = start;
                while (end < line.size() && !line.at(end).isSpace())
                    ++end;
                const QString word = line.mid(start, end - start);
                // The ink of the word: lines may stack closer than the font's full height.
                const QRect ink =
                    fm.tightBoundingRect(word).translated(x + fm.horizontalAdvance(line.left(start)), y + fm.ascent());
                addWord(w, word, ink, group);
                start = end;
            }
            y += fm.lineSpacing();
        }
        return {width, height};
    }

    void addWord(const QWidget* w, const QString& word, const QRect& rect, const QWidget* group = nullptr) {
        m_words[group ? group : w->parentWidget()]
            << Word{w, word, QRect(w->mapTo(m_window, rect.topLeft()), rect.size())};
        checkClipped(w, word, rect);
    }

    // A word must lie inside every parent up to the window; in a scrolled area only up to its
    // viewport, which shows a part of its contents on purpose.
    void checkClipped(const QWidget* w, const QString& word, const QRect& rect) {
        QRect inParent = rect.translated(w->pos());
        for (const QWidget* parent = w->parentWidget(); parent; parent = parent->parentWidget()) {
            auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            if (area && area->viewport() == parent)
                return;
            if (!parent->rect().contains(inParent)) {
                fault(w, word,
                      QStringLiteral("cut by %1 (%2 at %3,%4 in %5)")
                          .arg(pathOf(parent, m_window).isEmpty() ? QStringLiteral("the window")
                                                                  : pathOf(parent, m_window))
                          .arg(sizeText(inParent.size()))
                          .arg(inParent.x())
                          .arg(inParent.y())
                          .arg(sizeText(parent->size())));
                return;
            }
            if (parent == m_window)
                return;
            inParent.translate(parent->pos());
        }
    }

    void checkNeeds(const QWidget* w, const QString& text, QSize needed, const QRect& room) {
        // A pixel of a descender may go; more cuts letters.
        if (needed.width() > room.width() || needed.height() > room.height() + 1)
            fault(w, text, QStringLiteral("needs %1, has %2").arg(sizeText(needed), sizeText(room.size())));
    }

    void checkLabel(QLabel* label) {
        // A label with a buddy underlines its mnemonic letter instead of writing the "&".
        const QString text = label->buddy() ? withoutMnemonics(label->text()) : label->text();
        if (text.trimmed().isEmpty() || !label->pixmap().isNull())
            return;
        if (text.contains(kEllipsis))
            fault(label, text, QStringLiteral("elided"));
        const int m = label->margin();
        const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
        const bool rich =
            label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich || label->wordWrap()) {
            QSize needed;
            if (rich) {
                QTextDocument doc;
                doc.setDefaultFont(label->font());
                doc.setDocumentMargin(0);
                doc.setHtml(text);
                if (label->wordWrap())
                    doc.setTextWidth(room.width());
                // Down to the last line's text: the space a list keeps below it is no text to cut.
                doc.documentLayout()->documentSize(); // lays the document out
                qreal bottom = 0;
                for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
                    const QTextLayout* lines = block.layout();
                    if (!lines || lines->lineCount() == 0)
                        continue;
                    const QTextLine line = lines->lineAt(lines->lineCount() - 1);
                    bottom = qMax(bottom, lines->position().y() + line.y() + line.height());
                }
                needed = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(bottom)));
            } else {
                needed = QFontMetrics(label->font())
                             .boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, text)
                             .size();
            }
            checkNeeds(label, text, needed, room);
            QRect drawn(room.topLeft(), needed.boundedTo(room.size()));
            addWord(label, text, QStyle::alignedRect(label->layoutDirection(), label->alignment(), drawn.size(), room));
            return;
        }
        QSize needed = layOut(label, text, room, label->alignment());
        // A mark (a cross, a tick) is one glyph drawn large: its ink must fit, not a line of text.
        if (text.size() == 1 && !text.at(0).isLetterOrNumber())
            needed = QFontMetrics(label->font()).tightBoundingRect(text).size();
        checkNeeds(label, text, needed, room);
    }

    void checkPushButton(QPushButton* button) {
        const QString text = withoutMnemonics(button->text());
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionButton option;
        static_cast<PushButtonOptions*>(button)->initStyleOption(&option);
        QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (!option.icon.isNull())
            room.setLeft(room.left() + option.iconSize.width() + 4);
        // A caption that runs into the button's border reads as cut: the program's look draws its
        // own border and with it drops the style's margin, so a button needs padding of its own.
        room &= button->rect().adjusted(kButtonMargin, 0, -kButtonMargin, 0);
        checkNeeds(button, text, layOut(button, text, room, Qt::AlignCenter), room);
    }

    // A tool button writes its caption in its whole face but for the frame; a picture beside it
    // takes its own width first.
    void checkToolButton(QToolButton* button) {
        const QString text = withoutMnemonics(button->text());
        const bool picture = !button->icon().isNull();
        // Without a picture the button shows its text whatever its style says.
        if (text.trimmed().isEmpty() || (picture && (button->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                                                     button->toolButtonStyle() == Qt::ToolButtonFollowStyle)))
            return;
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        QRect room = button->rect().adjusted(frame, frame, -frame, -frame);
        if (picture && button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            room.setLeft(room.left() + button->iconSize().width() + 4);
        checkNeeds(button, text, layOut(button, text, room, Qt::AlignCenter), room);
    }

    template <typename Fill>
    void checkIndicatorButton(QAbstractButton* button, QStyle::SubElement contents, Fill fill) {
        const QString text = withoutMnemonics(button->text());
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionButton option;
        fill(&option);
        const QRect room = button->style()->subElementRect(contents, &option, button);
        checkNeeds(button, text, layOut(button, text, room, Qt::AlignLeft | Qt::AlignVCenter), room);
    }

    void checkTabBar(QTabBar* bar) {
        const QFontMetrics fm(bar->font());
        const int margin = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = withoutMnemonics(bar->tabText(i));
            if (!bar->isTabVisible(i) || text.trimmed().isEmpty())
                continue;
            QRect room = bar->tabRect(i);
            const bool sideways =
                (bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast ||
                 bar->shape() == QTabBar::TriangularWest || bar->shape() == QTabBar::TriangularEast) &&
                room.height() > room.width();
            if (sideways)
                room = QRect(0, 0, room.height(), room.width());
            // Tabs as wide as a caption of two lines (a side pager) wrap it.
            room = room.adjusted(margin, 0, -margin, 0);
            const int wrap = room.height() >= 2 * fm.lineSpacing() ? int(Qt::TextWordWrap) : 0;
            checkNeeds(bar, text, fm.boundingRect(room, int(Qt::AlignCenter) | wrap, text).size(), room);
        }
    }

    // The style sizes a title's room to the title in the font it writes it with (bold or not, as
    // the style likes): the title is whole when that room lies inside the box.
    void checkGroupBoxTitle(QGroupBox* box) {
        const QString text = withoutMnemonics(box->title());
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionGroupBox option;
        static_cast<GroupBoxOptions*>(box)->initStyleOption(&option);
        const QRect room = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        if (!box->rect().contains(room))
            fault(box, text,
                  QStringLiteral("title needs %1 at %2,%3, the box is %4")
                      .arg(sizeText(room.size()))
                      .arg(room.x())
                      .arg(room.y())
                      .arg(sizeText(box->size())));
        layOut(box, box->font(), text, room, Qt::AlignLeft | Qt::AlignVCenter, box);
    }

    // A list is meant to scroll up and down, so rows below its bottom are no fault; but a row wider
    // than the list is cut for a person who does not think of scrolling sideways.
    void checkListRows(QListView* list) {
        if (list->wordWrap() || !list->model())
            return;
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        const int room = list->viewport()->width();
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            if (list->isRowHidden(row))
                continue;
            const QModelIndex index = list->model()->index(row, list->modelColumn(), list->rootIndex());
            const QString text = index.data(Qt::DisplayRole).toString();
            const QVariant rowFont = index.data(Qt::FontRole);
            const QFontMetrics fm(rowFont.isValid() ? rowFont.value<QFont>() : list->font());
            int needed = fm.horizontalAdvance(text) + margin;
            if (!index.data(Qt::DecorationRole).isNull())
                needed += list->iconSize().width() + margin;
            if (!text.trimmed().isEmpty() && needed > room)
                fault(list, text, QStringLiteral("row needs %1 px, the list has %2").arg(needed).arg(room));
        }
    }

    // A grid (a table, or the top rows of a tree) scrolls its rows, and its columns where it has
    // to; but every header and every cell shown holds its text whole in its column.
    template <typename Width, typename Hidden>
    void checkGrid(QAbstractItemView* view, QHeaderView* header, Width columnWidth, Hidden columnHidden) {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QModelIndex root = view->rootIndex();
        const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int column = 0; column < model->columnCount(root); ++column) {
            if (columnHidden(column))
                continue;
            const int room = columnWidth(column);
            if (header->isVisible()) {
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                // A header's text may reach into its section's margins.
                const int needed = QFontMetrics(header->font()).horizontalAdvance(title);
                if (!title.trimmed().isEmpty() && needed > room)
                    fault(header, title, QStringLiteral("header needs %1 px, the column has %2").arg(needed).arg(room));
            }
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex index = model->index(row, column, root);
                const QRect cell = view->visualRect(index);
                if (cell.isEmpty() || !view->viewport()->rect().intersects(cell))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                const QVariant cellFont = index.data(Qt::FontRole);
                const QFontMetrics fm(cellFont.isValid() ? cellFont.value<QFont>() : view->font());
                int needed = fm.horizontalAdvance(text) + margin;
                if (!index.data(Qt::DecorationRole).isNull())
                    needed += view->iconSize().isValid() ? view->iconSize().width() + margin : 0;
                if (!text.trimmed().isEmpty() && needed > cell.width())
                    fault(view, text,
                          QStringLiteral("cell %1,%2 needs %3 px, has %4")
                              .arg(row)
                              .arg(column)
                              .arg(needed)
                              .arg(cell.width()));
            }
        }
    }

    void checkKeys(TouchKeyboard* keyboard) {
        for (int i = 0; i < keyboard->keyCount(); ++i) {
            const QString text = keyboard->keyCaption(i);
            if (text.trimmed().isEmpty())
                continue;
            const QRect room = keyboard->keyRect(i).toRect();
            checkNeeds(keyboard, text, layOut(keyboard, keyboard->keyFont(i), text, room, Qt::AlignCenter), room);
        }
    }

    // A text to read (a report) either fits or can be scrolled: never a last line cut in half.
    void checkReadOnlyText(QTextEdit* edit) {
        const QSize needed = edit->document()->size().toSize();
        const QSize room = edit->viewport()->size();
        const QString text = edit->toPlainText().section(QLatin1Char('\n'), -1).trimmed();
        if (needed.height() > room.height() && !edit->verticalScrollBar()->isVisible())
            fault(edit, text, QStringLiteral("needs %1, has %2, no scroll bar").arg(sizeText(needed), sizeText(room)));
        if (needed.width() > room.width() && !edit->horizontalScrollBar()->isVisible())
            fault(edit, text, QStringLiteral("needs %1, has %2, no scroll bar").arg(sizeText(needed), sizeText(room)));
    }

    // Charts draw their texts as graphics items: every one whole, inside the view, apart.
    void checkGraphics(QGraphicsView* view) {
        if (!view->scene())
            return;
        QList<Word> words;
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* textItem = qgraphicsitem_cast<QGraphicsTextItem*>(item);
            if (!textItem || !textItem->isVisible())
                continue;
            const QString text = textItem->toPlainText();
            if (text.trimmed().isEmpty())
                continue;
            if (text.contains(kEllipsis) || text.contains(QLatin1String("...")))
                fault(view, text, QStringLiteral("elided"));
            const qreal margin = textItem->document()->documentMargin();
            const QRectF inScene =
                textItem->mapRectToScene(textItem->boundingRect().adjusted(margin, margin, -margin, -margin));
            const QRect inView = view->mapFromScene(inScene).boundingRect();
            if (!view->viewport()->rect().contains(inView))
                fault(view, text,
                      QStringLiteral("outside the chart (%1 at %2,%3 in %4)")
                          .arg(sizeText(inView.size()))
                          .arg(inView.x())
                          .arg(inView.y())
                          .arg(sizeText(view->viewport()->size())));
            for (const Word& other : words) {
                if (other.rect.intersects(inView))
                    fault(view, text, QStringLiteral("drawn over \"%1\"").arg(other.text));
            }
            words << Word{textItem, text, inView};
        }
    }

    // Words of two different widgets under one parent must not touch, unless one is the other's
    // shadow (the same word a pixel or two aside).
    void checkOverlaps() {
        for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
            const QList<Word>& words = it.value();
            for (int i = 0; i < words.size(); ++i) {
                for (int j = i + 1; j < words.size(); ++j) {
                    const Word& a = words[i];
                    const Word& b = words[j];
                    if (a.owner == b.owner || !a.rect.adjusted(-3, 0, 3, 0).intersects(b.rect))
                        continue;
                    const QPoint offset = a.rect.topLeft() - b.rect.topLeft();
                    if (a.text == b.text && offset.manhattanLength() <= 4)
                        continue;
                    fault(static_cast<const QWidget*>(a.owner), a.text,
                          QStringLiteral("drawn over \"%1\" of %2")
                              .arg(b.text, pathOf(static_cast<const QWidget*>(b.owner), m_window)));
                }
            }
        }
    }

    // A plain frame drawn around some of its siblings (a button's caption beside its picture, a
    // group of controls) holds their words whole: a word across its border reads as spilling out.
    void checkFrameBorders() {
        for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
            if (!it.key())
                continue;
            for (const QObject* child : it.key()->children()) {
                auto* frame = qobject_cast<const QFrame*>(child);
                if (!frame || frame->metaObject() != &QFrame::staticMetaObject || !frame->isVisible())
                    continue;
                const QRect border(frame->mapTo(m_window, QPoint(0, 0)), frame->size());
                for (const Word& word : it.value()) {
                    if (word.rect.intersects(border) && !border.contains(word.rect))
                        fault(static_cast<const QWidget*>(word.owner), word.text,
                              QStringLiteral("across the border of %1").arg(pathOf(frame, m_window)));
                }
            }
        }
    }

    QWidget* m_window;
    QStringList m_faults;
    QHash<const QWidget*, QList<Word>> m_words;
};

} // namespace

QStringList textFitFaults(QWidget* window) {
    return Walk(window).run();
}

namespace {

// A person reads the window once it has settled: on a loaded display server the window's final
// size, and the layouts that follow it, can arrive some events after it is first exposed. A fault
// counts when it is still there, unchanged, after the window has had time to settle.
QStringList settledFaults(QWidget* window) {
    QStringList faults = textFitFaults(window);
    const QDeadlineTimer deadline(15000);
    while (!faults.isEmpty() && !deadline.hasExpired()) {
        QTest::qWait(250);
        QStringList again = textFitFaults(window);
        if (again == faults)
            break;
        faults = std::move(again);
    }
    return faults;
}

} // namespace

testing::AssertionResult textFits(QWidget* window, const char* showing) {
    // VT_TEXTFIT_PICTURES=<folder>: a picture of every window checked, for a person to look at.
    const QString pictures = qEnvironmentVariable("VT_TEXTFIT_PICTURES");
    if (!pictures.isEmpty()) {
        static int number = 0;
        window->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                .arg(pictures)
                                .arg(++number, 3, 10, QLatin1Char('0'))
                                .arg(QLatin1String(window->metaObject()->className()), QLatin1String(showing))
                                .replace(QLatin1Char(' '), QLatin1Char('-')));
    }
    const QStringList faults = settledFaults(window);
    if (faults.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << window->metaObject()->className() << " " << showing << ", " << faults.size()
                                       << " texts not whole:\n"
                                       << faults.join(QLatin1Char('\n')).toStdString();
}

std::string screenModeName(TvtScreenMode mode) {
    return mode == smFilm ? "Wide1366" : "Normal1024";
}

std::string languageName(int language) {
    switch (language) {
    case liFrancese:
        return "French";
    case liTedesco:
        return "German";
    case liSloveno:
        return "FourthColumn";
    default:
        return "Italian";
    }
}

testing::AssertionResult shownInLanguage(QWidget* window, int language, const char* showing) {
    // A row is told by its whole text: short fragments (" di ", "Menu") stand in too many texts.
    QHash<QString, QString> italianRows;
    for (int row = 0; row < TextRowCount; ++row) {
        const QString italian = tableText(static_cast<Txt>(row), 0).trimmed();
        const QString translated = tableText(static_cast<Txt>(row), language).trimmed();
        if (italian.size() >= 5 && italian.compare(translated, Qt::CaseInsensitive) != 0)
            italianRows.insert(italian.toCaseFolded(), translated);
    }
    QStringList faults;
    const auto check = [&](const QWidget* w, const QString& shown) {
        const auto row = italianRows.constFind(withoutMnemonics(shown).trimmed().toCaseFolded());
        if (row != italianRows.cend())
            faults << QStringLiteral("%1 \"%2\": Italian, \"%3\" expected")
                          .arg(pathOf(w, window), shown.trimmed(), row.value());
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            check(w, label->textFormat() == Qt::PlainText
                         ? label->text()
                         : QTextDocumentFragment::fromHtml(label->text()).toPlainText());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            check(w, button->text());
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            check(w, box->title());
        else if (auto* panel = qobject_cast<SmoothPanel*>(w))
            check(w, QTextDocumentFragment::fromHtml(panel->caption()).toPlainText());
        else if (auto* bar = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < bar->count(); ++i)
                check(w, bar->tabText(i));
    }
    if (faults.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << window->metaObject()->className() << " " << showing << ", " << faults.size()
                                       << " texts in Italian:\n"
                                       << faults.join(QLatin1Char('\n')).toStdString();
}

OpenedBoxesTextFit::OpenedBoxesTextFit() {
    qApp->installEventFilter(this);
}

OpenedBoxesTextFit::~OpenedBoxesTextFit() {
    qApp->removeEventFilter(this);
}

bool OpenedBoxesTextFit::eventFilter(QObject* watched, QEvent* event) {
    // Laid out and with its children shown by the time its own show event comes.
    auto* box = qobject_cast<QDialog*>(watched);
    if (event->type() == QEvent::Show && box && box->isWindow()) {
        ++m_walked;
        for (const QString& fault : textFitFaults(box))
            m_faults << QStringLiteral("%1: %2").arg(QLatin1String(box->metaObject()->className()), fault);
    }
    return false;
}

testing::AssertionResult OpenedBoxesTextFit::fit() const {
    if (m_faults.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << m_faults.size() << " texts not whole in the boxes that opened:\n"
                                       << m_faults.join(QLatin1Char('\n')).toStdString();
}
