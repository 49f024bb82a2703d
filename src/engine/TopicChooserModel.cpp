/*
 * Holds what a grid of topic buttons shows: each entry has a state, a badge and progress figures,
 * and selection and focus work on that one list. reset sizes the list, refresh fills in counts and
 * availability, and selectFrom, toggle and the focus moves build on that. Unavailable entries
 * cannot be selected, so refresh has to come before selectFrom. The selection is read back as a
 * badge sum or as a set of topic numbers, which are list indexes plus one.
 */
#include "engine/TopicChooserModel.h"

#include <algorithm>

TopicUse topicUseFor(TTipoOrdineSq order) {
    switch (order) {
    case toArgReset:
        return TopicUse::Reset;
    case toArgKey:
        return TopicUse::Stick;
    default:
        return TopicUse::Practice;
    }
}

int TopicChooserModel::windowHeight(int buttonCount, TopicUse use) {
    // Integer division counts full pairs of buttons: 10 give 5 * 39 + 110 = 305, and 11 give the
    // same. The cap comes before the reduction below, so 32 buttons end at 668 for Practice and at
    // 648 otherwise.
    int height = std::min((buttonCount / 2) * 39 + 110, kMaxHeight);
    if (buttonCount % 2 == 0 && use != TopicUse::Practice)
        height -= 20;
    return height;
}

QColor TopicChooserModel::buttonColor(State state) {
    switch (state) {
    case State::Selected:
        return QColor(255, 128, 64);
    case State::Unavailable:
        return QColor(129, 142, 113);
    case State::Available:
        break;
    }
    return QColor(53, 86, 41);
}

QColor TopicChooserModel::textColor(State state) {
    switch (state) {
    case State::Selected:
        return Qt::black;
    case State::Unavailable:
        return QColor(128, 128, 128);
    case State::Available:
        break;
    }
    return Qt::white;
}

void TopicChooserModel::reset(int topicCount) {
    m_topics = QList<Topic>(std::clamp(topicCount, 0, kMaxButtons));
    m_focus = -1;
}

void TopicChooserModel::refresh(const TArrArgomenti& topics, TTipoSequenza kind, bool disableFull) {
    const bool remainingKind = kind == tsNormale || kind == tsDifficile;
    const bool openKind = kind == tsDubbia || kind == tsErrore;
    for (int i = 0; i < count() && i < topics.size(); ++i) {
        Topic& topic = m_topics[i];
        topic.total = topics[i].RecordTotali;
        topic.done = topics[i].RecordSvolti;
        if (!remainingKind && !openKind)
            continue;
        const int remaining = topic.total - topic.done;
        const bool available = openKind ? topic.done > 0 : (disableFull ? remaining > 0 : topic.done > 0);
        // A selected topic keeps its selection across a refresh unless it has become unavailable.
        if (!available)
            topic.state = State::Unavailable;
        else if (topic.state != State::Selected)
            topic.state = State::Available;
        // With total 20 and done 5, a normal topic shows 15 and a doubtful one shows 5.
        topic.badge = openKind ? topic.done : remaining;
    }
}

void TopicChooserModel::selectFrom(TTopicSet start) {
    for (int i = 0; i < count(); ++i) {
        if (m_topics[i].state != State::Unavailable)
            m_topics[i].state = start.contains(i + 1) ? State::Selected : State::Available;
    }
}

bool TopicChooserModel::toggle(int index) {
    if (index < 0 || index >= count() || m_topics[index].state == State::Unavailable)
        return false;
    State& state = m_topics[index].state;
    state = state == State::Selected ? State::Available : State::Selected;
    return true;
}

int TopicChooserModel::selectedSum() const {
    int sum = 0;
    for (const Topic& topic : m_topics) {
        if (topic.state == State::Selected)
            sum += topic.badge;
    }
    return sum;
}

TTopicSet TopicChooserModel::selectedSet() const {
    TTopicSet set;
    for (int i = 0; i < count(); ++i) {
        if (m_topics[i].state == State::Selected)
            set.include(i + 1); // numbers above 31 do not fit the set and are left out by it
    }
    return set;
}

void TopicChooserModel::setFocus(int index) {
    // std::clamp needs a lower bound no greater than the upper one, which an empty list would
    // break.
    if (count() == 0)
        return;
    m_focus = std::clamp(index, 0, count() - 1);
}

void TopicChooserModel::focusNext() {
    setFocus(m_focus < 0 ? 0 : m_focus + 1);
}

void TopicChooserModel::focusPrevious() {
    setFocus(std::max(m_focus - 1, 0));
}

void TopicChooserModel::focusRowAbove() {
    setFocus(std::max(m_focus - 2, 0));
}

void TopicChooserModel::focusRowBelow() {
    // Two columns make a row step of 2. Without focus the first topic is taken, since -1 + 2 would
    // land on the second.
    setFocus(m_focus < 0 ? 0 : m_focus + 2);
}
