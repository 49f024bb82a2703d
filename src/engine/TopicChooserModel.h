#pragma once

#include "core/Vocabulary.h"

#include <QColor>
#include <QList>

// How the topic chooser is being used, told apart by the order in force when it opens.
enum class TopicUse { Practice, Reset, Stick };
TopicUse topicUseFor(TTipoOrdineSq order);

// What the topic chooser shows and returns, without its window: one entry per topic button with
// its state and badge, the keyboard focus and the sum of the selected badges.
class TopicChooserModel {
public:
    enum class State { Available, Selected, Unavailable };
    struct Topic {
        State state = State::Available;
        int badge = 0;
        int total = 0; // the progress bar: maximum and position
        int done = 0;
    };

    static constexpr int kMaxButtons = 32; // two columns of sixteen
    static constexpr int kMaxHeight = 668;

    // The window height for a number of topic buttons.
    static int windowHeight(int buttonCount, TopicUse use);

    static QColor buttonColor(State state);
    static QColor textColor(State state);

    // One button per topic of the list (at most kMaxButtons), all available with badge 0.
    void reset(int topicCount);
    int count() const { return int(m_topics.size()); }
    const Topic& topic(int index) const { return m_topics[index]; }

    // Takes totals and done counts from the topic list. Normal and difficult questions are
    // available while some remain to do (disableFull) or while some were done (a reset erases
    // them); doubtful and wrong ones while some are still open. Other kinds leave the states.
    void refresh(const TArrArgomenti& topics, TTipoSequenza kind, bool disableFull);
    // Selects the available topics whose number (index + 1) is in the set, the others not.
    void selectFrom(TTopicSet start);
    // Toggles an available topic; an unavailable one stays as it is. False when nothing changed.
    bool toggle(int index);

    int selectedSum() const;
    // The numbers (index + 1) of the selected topics.
    TTopicSet selectedSet() const;

    // Keyboard focus: -1 for none.
    int focusIndex() const { return m_focus; }
    void clearFocus() { m_focus = -1; }
    void focusNext();
    void focusPrevious();
    void focusRowAbove();
    void focusRowBelow();

private:
    void setFocus(int index);

    QList<Topic> m_topics;
    int m_focus = -1;
};
