/*
 * Checks the topic chooser at two levels: plain tests drive TopicChooserModel with hand-made
 * totals, and fixture tests open the real form over the session's topics. A form test first sets
 * the kind of sequence and of order in the session, and the form's Temp fields where the use needs
 * them, then runs ShowModal through whileModal, whose callable acts on the open window and closes
 * it. The outcome is read afterwards from ArgomentiScelti and TempNumrDom. Topics and buttons
 * count from 0 but members of a topic set count from 1, so button 2 is member 3.
 */
#include "MenuFixture.h"

#include "core/DisplayState.h"
#include "core/StudentSession.h"
#include "engine/TopicChooserModel.h"
#include "shell/FormBlend.h"
#include "support/ScopedOption.h"
#include "widgets/BadgeButton.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

using State = TopicChooserModel::State;

TEST(TopicChooserModelTest, WindowHeightFollowsTopicCountAndUse) {
    struct Case {
        int topics;
        TopicUse use;
        int height;
    };
    // Practice is 20 taller than the other uses at 20 and 30 topics, yet all three uses agree at
    // 25, so that count has to be checked apart from its neighbours.
    const Case cases[] = {
        {25, TopicUse::Practice, 578}, {25, TopicUse::Reset, 578}, {25, TopicUse::Stick, 578},
        {30, TopicUse::Practice, 668}, {30, TopicUse::Reset, 648}, {30, TopicUse::Stick, 648},
        {20, TopicUse::Practice, 500}, {20, TopicUse::Reset, 480},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopicChooserModel::windowHeight(c.topics, c.use), c.height) << c.topics << " " << int(c.use);
}

// Each pair is {total, done}; the remaining fields of the topic keep their defaults.
TArrArgomenti counted(std::initializer_list<std::pair<int, int>> totalsAndDone) {
    TArrArgomenti topics;
    for (auto [total, done] : totalsAndDone) {
        TArgomento topic;
        topic.RecordTotali = total;
        topic.RecordSvolti = done;
        topics.append(topic);
    }
    return topics;
}

TEST(TopicChooserModelTest, AvailabilityAndBadgesByKindAndUse) {
    // All done, half done and untouched. The middle topic gives 5 both as what is left (10 - 5)
    // and as what was done, so it is the outer two that tell practice and reset apart.
    const TArrArgomenti topics = counted({{10, 10}, {10, 5}, {10, 0}});
    TopicChooserModel model;
    model.reset(3);

    model.refresh(topics, tsNormale, true); // practice: what is left to do
    EXPECT_EQ(model.topic(0).state, State::Unavailable);
    EXPECT_EQ(model.topic(0).badge, 0);
    // A topic with nothing to offer refuses the click, and toggle says so by returning false.
    EXPECT_FALSE(model.toggle(0));
    EXPECT_EQ(model.topic(1).badge, 5);
    EXPECT_EQ(model.topic(2).state, State::Available);

    model.refresh(topics, tsNormale, false); // reset: what was done
    EXPECT_EQ(model.topic(0).state, State::Available);
    EXPECT_EQ(model.topic(2).state, State::Unavailable);
    EXPECT_EQ(model.topic(1).badge, 5);

    // With tsErrore the badge follows the done count even though the practice flag is still true:
    // {10, 10} gives 10 and {10, 0} gives nothing, the reverse of tsNormale above.
    model.refresh(topics, tsErrore, true); // open errors count themselves
    EXPECT_EQ(model.topic(0).badge, 10);
    EXPECT_EQ(model.topic(2).state, State::Unavailable);
}

TEST(TopicChooserModelTest, SelectionSumSetAndFocus) {
    TopicChooserModel model;
    model.reset(5);
    // What is left per topic is 10, 0, 8, 6 and 4; the sums below are made of these.
    model.refresh(counted({{10, 0}, {10, 10}, {8, 0}, {6, 0}, {4, 0}}), tsNormale, true);
    TTopicSet start;
    start.include(1);
    start.include(2); // unavailable: stays so
    start.include(4);
    model.selectFrom(start);
    EXPECT_EQ(model.topic(1).state, State::Unavailable);
    // Members 1 and 4 are topics 0 and 3, so 10 + 6 = 16; member 2 adds nothing.
    EXPECT_EQ(model.selectedSum(), 16);
    // Topic 3 was selected and is now dropped, topic 4 is added: 10 + 4 = 14. The set keeps member
    // n at bit n, hence bits 1 and 5.
    EXPECT_TRUE(model.toggle(3));
    EXPECT_TRUE(model.toggle(4));
    EXPECT_EQ(model.selectedSet().bits(), (1u << 1) | (1u << 5));
    EXPECT_EQ(model.selectedSum(), 14);

    // Rows are two buttons wide. With nothing focused yet, the first step lands on 0 and not one
    // row further.
    model.focusRowBelow();
    EXPECT_EQ(model.focusIndex(), 0);
    model.focusRowBelow();
    model.focusRowBelow();
    model.focusRowBelow();
    EXPECT_EQ(model.focusIndex(), 4); // held at the last button
    // Up from 4 is 2, and the previous button is 1; one more row up would be -1 and is held at 0.
    model.focusRowAbove();
    model.focusPrevious();
    EXPECT_EQ(model.focusIndex(), 1);
    model.focusRowAbove();
    EXPECT_EQ(model.focusIndex(), 0);
}

class FormArgomentiTest : public MenuTest {
protected:
    QString topicKey(int index) const { return studentSession().ArrArgomenti[index].Indice; }
};

TEST_F(FormArgomentiTest, PracticeEscConfirmsAndFullTopicIsNotSelectable) {
    ASSERT_GE(studentSession().ArrArgomenti.size(), 3);
    ASSERT_EQ(argomenti->topicButtons.size(), studentSession().ArrArgomenti.size());
    // Answering without a count finishes the topic, which leaves practice nothing to offer on
    // button 0.
    ASSERT_GT(answerTopic(topicKey(0), QStringLiteral("Normali")), 0);
    studentSession().TipoSequenza = tsNormale;
    studentSession().TipoOrdineSq = toArgomentoMista;
    whileModal(
        argomenti.get(),
        [this] {
            EXPECT_EQ(argomenti->height(),
                      TopicChooserModel::windowHeight(int(studentSession().ArrArgomenti.size()), TopicUse::Practice));
            EXPECT_FALSE(argomenti->ArkAnnulla->isVisible());
            argomenti->topicButtons[0]->click(); // all done: nothing happens
            argomenti->topicButtons[2]->click();
            EXPECT_EQ(argomenti->topicButtons[0]->badge(), QStringLiteral("0"));
            EXPECT_EQ(argomenti->topicButtons[2]->color(), QColor(255, 128, 64));
            // One topic is selected, so the total shown must be that topic's own badge.
            EXPECT_EQ(argomenti->LbDomSelect->text(), argomenti->topicButtons[2]->badge());
            // ArkAnnulla is hidden in this use, so Esc has to hand over the selection and not drop
            // it.
            releaseKey(argomenti.get(), Qt::Key_Escape);
        },
        [this] { argomenti->ShowModal(); });
    EXPECT_FALSE(argomenti->isVisible());
    TTopicSet expected;
    expected.include(3);
    EXPECT_EQ(argomenti->ArgomentiScelti, expected);
    // Topic 2 had no answers, so what is left of it is its whole total.
    EXPECT_EQ(argomenti->TempNumrDom, studentSession().ArrArgomenti[2].RecordTotali);
}

TEST_F(FormArgomentiTest, TheCoverBehindLeavesTheChooserUncovered) {
    // With the fade enabled the cover belongs behind the chooser: BackFormAttivo is set while the
    // form is open and cleared once it closes, but no FormOverlay child may lie on the chooser
    // itself.
    ScopedOption fades(Opzioni.Param_EDisplay, QStringLiteral("PImgsFormsFade"), QStringLiteral("Abilitata"));
    studentSession().TipoSequenza = tsNormale;
    studentSession().TipoOrdineSq = toArgomentoMista;
    whileModal(
        argomenti.get(),
        [this] {
            EXPECT_TRUE(displayState().BackFormAttivo);
            EXPECT_TRUE(argomenti->findChildren<QWidget*>(QStringLiteral("FormOverlay")).isEmpty());
            releaseKey(argomenti.get(), Qt::Key_Escape);
        },
        [this] { argomenti->ShowModal(); });
    EXPECT_FALSE(displayState().BackFormAttivo);
}

TEST_F(FormArgomentiTest, ResetUsePreselectsAndAnnullaCancels) {
    // The third argument limits how many questions are answered, and the return value is how many
    // were.
    ASSERT_EQ(answerTopic(topicKey(1), QStringLiteral("Normali"), 2), 2);
    studentSession().TipoOrdineSq = toArgReset;
    argomenti->TempDataset = &archive();
    argomenti->TempTipoSeq = tsNormale;
    argomenti->TempStartSetArg = TTopicSet((1u << 1) | (1u << 2)); // topic 0 has nothing to erase
    whileModal(
        argomenti.get(),
        [this] {
            EXPECT_TRUE(argomenti->ArkAnnulla->isVisible());
            EXPECT_EQ(argomenti->topicButtons[0]->color(), QColor(129, 142, 113));
            EXPECT_EQ(argomenti->topicButtons[1]->color(), QColor(255, 128, 64));
            // This counts what is left in the selected topics, not what a reset would erase: a
            // topic of 10 with 2 answered gives 8. Topic 0, refused by the preselection, adds
            // nothing.
            EXPECT_EQ(argomenti->ContaDomSelezionate(), studentSession().ArrArgomenti[1].RecordTotali - 2);
            argomenti->ArkAnnulla->click();
        },
        [this] { argomenti->ShowModal(); });
    // A cancel returns bit 0 alone. No topic uses that bit, since members start at 1, so it can't
    // be taken for a choice.
    EXPECT_EQ(argomenti->ArgomentiScelti, TTopicSet(1u));
    EXPECT_EQ(argomenti->TempNumrDom, 0);
}

TEST_F(FormArgomentiTest, StickUseWarnsAboveTheLimitButReturnsTheSum) {
    studentSession().TipoOrdineSq = toArgKey;
    argomenti->TempDataset = &archive();
    argomenti->TempTipoSeq = tsNormale;
    // A limit of 1 makes any two topics with questions too many.
    argomenti->TempDNflash = 1;
    whileModal(
        argomenti.get(),
        [this] {
            argomenti->topicButtons[0]->click();
            argomenti->topicButtons[1]->click();
            EXPECT_EQ(argomenti->LbTotale->text(), QStringLiteral("Numero di domande eccessivo:"));
            EXPECT_TRUE(argomenti->TimerLbLamp->isActive());
            // The warning does not block OK: both topics and their full sum still come back.
            argomenti->ArkOK->click();
        },
        [this] { argomenti->ShowModal(); });
    EXPECT_EQ(argomenti->ArgomentiScelti, TTopicSet((1u << 1) | (1u << 2)));
    EXPECT_EQ(argomenti->TempNumrDom,
              studentSession().ArrArgomenti[0].RecordTotali + studentSession().ArrArgomenti[1].RecordTotali);
}

// A topic list loaded again sets the buttons as new ones: its captions, no counts, nothing
// selected; a list of another length has as many buttons.
TEST_F(FormArgomentiTest, ALoadedTopicListSetsTheButtonsAnew) {
    const int topics = int(studentSession().ArrArgomenti.size());
    ASSERT_GE(topics, 3);
    // Counts and a selection must be there before the reload, or the zeros expected after it would
    // prove nothing.
    session().GetNumDomandePerArg(&archive(), tsNormale, true);
    argomenti->TopicClick(1);
    ASSERT_GT(argomenti->model().selectedSum(), 0);
    ASSERT_GT(argomenti->bars[1]->maximum(), 0);

    studentSession().ArrArgomenti[1].Testo = QStringLiteral("Un titolo nuovo");
    argomenti->CaricaBottoni();
    EXPECT_EQ(argomenti->topicButtons.size(), topics);
    EXPECT_EQ(argomenti->topicButtons[1]->text(), QStringLiteral("Un titolo nuovo"));
    EXPECT_EQ(argomenti->topicButtons[1]->toolTip(), QStringLiteral("Un titolo nuovo"));
    EXPECT_EQ(argomenti->model().selectedSum(), 0);
    for (int i = 0; i < topics; ++i) {
        EXPECT_EQ(argomenti->topicButtons[i]->badge(), QStringLiteral("0")) << i;
        EXPECT_EQ(argomenti->bars[i]->maximum(), 0) << i;
        // QProgressBar gives its minimum less one when it holds no value, so -1 here means reset,
        // which is different from a progress of 0.
        EXPECT_EQ(argomenti->bars[i]->value(), -1) << i;
    }
    EXPECT_EQ(argomenti->topicButtons[1]->color(), TopicChooserModel::buttonColor(argomenti->model().topic(1).state));

    // A shorter list must also drop the surplus button and its bar, as both lists are indexed by
    // topic.
    studentSession().ArrArgomenti.removeLast();
    argomenti->CaricaBottoni();
    EXPECT_EQ(argomenti->topicButtons.size(), topics - 1);
    EXPECT_EQ(argomenti->bars.size(), topics - 1);
}

} // namespace
