/*
 * Composes true/false statements by combining a situation, a condition and a predicate drawn from
 * the catalogue. For each topic, generateStatements makes one stem per pair of situation and
 * condition, shuffles the stems and visits them in rounds, taking one block of predicates per
 * visit. A stem remembers what it has already said, so a predicate is used at most once with it.
 * All random choices come from a generator seeded by master and topic, so the order of the draws
 * is part of the result: an added or moved draw changes the statements that follow.
 */
#include "demo/DemoStatements.h"

#include <QRandomGenerator>

#include <algorithm>

namespace demo {

namespace {

// A stem (situation and condition) and the predicates it has not used yet.
struct StemState {
    int situation = 0;
    int qualifier = 0;
    // The true and false lists together hold the same predicates as the mixed one; nextPredicates
    // keeps the three in step.
    QList<int> trueLeft;
    QList<int> falseLeft;
    QList<int> mixedLeft;
};

template <typename T> void shuffle(QList<T>& list, QRandomGenerator& rng) {
    // Fisher-Yates: each place from the last down swaps with a random place at or before it. Lists
    // of zero or one item draw nothing from the generator.
    for (qsizetype i = list.size() - 1; i > 0; --i)
        list.swapItemsAt(i, rng.bounded(int(i + 1)));
}

// Takes fewer than `count` items when the list is shorter.
QList<int> takeFront(QList<int>& list, int count) {
    QList<int> taken = list.mid(0, count);
    list.remove(0, taken.size());
    return taken;
}

// The predicates of the next block of the stem; empty when the stem has said all it can.
QList<int> nextPredicates(StemState& stem, BlockStyle style, int size) {
    QList<int> chosen;
    if (style == BlockStyle::OneTrueTriplets) {
        if (stem.trueLeft.isEmpty() || stem.falseLeft.size() < 2)
            return {};
        chosen = takeFront(stem.falseLeft, 2);
        // The true statement goes to place 0, 1 or 2, depending on how many true predicates are
        // left, so it is not found at a fixed place in the block.
        chosen.insert(stem.trueLeft.size() % 3, stem.trueLeft.takeFirst());
    } else {
        // Statements shown three at a time need whole blocks of three.
        if (style == BlockStyle::Triplets && stem.mixedLeft.size() < size)
            return {};
        chosen = takeFront(stem.mixedLeft, size);
    }
    // A predicate taken from one list must leave the others too, or the stem could repeat it in a
    // later block. Removing a value that is absent changes nothing.
    for (int p : chosen) {
        stem.trueLeft.removeOne(p);
        stem.falseLeft.removeOne(p);
        stem.mixedLeft.removeOne(p);
    }
    return chosen;
}

QString capitalized(const QString& text) {
    return text.left(1).toUpper() + text.mid(1);
}

Texts statementTexts(const Theme& theme, const StemState& stem, int predicate, int figure, BlockStyle style) {
    Texts texts;
    for (int lang = 0; lang < TextLanguages; ++lang) {
        const QString situation = theme.situations[stem.situation][lang];
        if (situation.isEmpty())
            continue; // Italian-only themes leave the translations empty
        QString head = situation;
        if (figure > 0)
            head += QStringLiteral(" (") + figureLabel()[lang] + QLatin1Char(' ') + QString::number(figure) +
                    QLatin1Char(')');
        head += QStringLiteral(" – ") + qualifiers()[stem.qualifier][lang];
        const QString claim = predicates()[predicate].text[lang];
        // Plain statements run on as one sentence after a colon. The triplet styles split stem and
        // claim with "¦" and start the claim with a capital.
        texts[lang] = style == BlockStyle::Statements
                          ? head + QStringLiteral(": ") + claim + QLatin1Char('.')
                          : head + QStringLiteral("¦") + capitalized(claim) + QLatin1Char('.');
    }
    return texts;
}

} // namespace

QList<DemoStatement> generateStatements(const DemoMaster& plan, const QList<DemoTopic>& topics, int perTopic,
                                        bool smallFigures) {
    QList<DemoStatement> statements;
    const QList<Theme>& family = themes(plan.family);
    const int predicateCount = int(predicates().size());
    int block = 0;
    for (int t = 0; t < topics.size(); ++t) {
        const DemoTopic& topic = topics[t];
        const Theme& theme = family[topic.theme];
        // The topic's index enters the seed (17 for the first, 7936 for the second), so topics
        // draw from separate sequences and a change in the draws of one does not shift those of
        // the next.
        QRandomGenerator rng(qHash(plan.fileName) ^ quint32(t * 7919 + 17));

        QList<StemState> stems;
        for (int s = 0; s < theme.situations.size(); ++s) {
            for (int q = 0; q < qualifiers().size(); ++q) {
                StemState stem;
                stem.situation = s;
                stem.qualifier = q;
                for (int p = 0; p < predicateCount; ++p) {
                    stem.mixedLeft.append(p);
                    (predicates()[p].trueStatement ? stem.trueLeft : stem.falseLeft).append(p);
                }
                shuffle(stem.mixedLeft, rng);
                shuffle(stem.trueLeft, rng);
                shuffle(stem.falseLeft, rng);
                stems.append(stem);
            }
        }
        shuffle(stems, rng);

        const QList<int> figures = figuresOfTheme(plan.family, topic.theme, smallFigures);
        int made = 0;
        int figureTurn = 0;
        // `idle` counts exhausted stems in a row; once it reaches the number of stems, a whole
        // round gave nothing and the topic ends, even below `perTopic`. The count is tested
        // between blocks, so with triplets a `perTopic` of 10 gives 12 statements.
        for (int round = 0, idle = 0; made < perTopic && idle < stems.size(); ++round) {
            StemState& stem = stems[round % stems.size()];
            // The upper bound is excluded: plain blocks ask for 4 to 8 statements, and the last
            // one of a stem may be shorter.
            const int size = plan.style == BlockStyle::Statements ? rng.bounded(4, 9) : 3;
            const QList<int> chosen = nextPredicates(stem, plan.style, size);
            if (chosen.isEmpty()) {
                ++idle;
                continue;
            }
            idle = 0;
            ++block;
            // About one block in three shows a figure, shared by all its statements. Figures are
            // taken in turn, so the theme must have at least one.
            const int figure = rng.bounded(3) == 0 ? figures[figureTurn++ % figures.size()] : 0;
            const QString difficolta = QStringLiteral("%1").arg(rng.bounded(1, 11), 2, 10, QLatin1Char('0'));
            for (int i = 0; i < chosen.size(); ++i) {
                const Predicate& predicate = predicates()[chosen[i]];
                DemoStatement statement;
                statement.id = int(statements.size()) + 1;
                // Chapter 3 and block 12 give "0300012". The block number runs on across topics,
                // so two topics of one chapter do not share a block.
                statement.blocco = QStringLiteral("%1%2")
                                       .arg(topic.chapter, 2, 10, QLatin1Char('0'))
                                       .arg(block, 5, 10, QLatin1Char('0'));
                statement.domanda = i + 1;
                statement.risposta = predicate.trueStatement;
                statement.capitolo = QStringLiteral("%1").arg(topic.chapter, 2, 10, QLatin1Char('0'));
                statement.indice = topic.indice;
                statement.difficolta = difficolta;
                statement.testo = statementTexts(theme, stem, chosen[i], figure, plan.style);
                statement.figura = figure;
                statement.aiuto = QStringLiteral("Ripassa il capitolo \"%1\" del manuale.").arg(theme.title[0]);
                statement.commento = predicate.comment;
                // Book pages follow the order of the themes from 1, as buildBooks draws them.
                statement.libro = topic.theme + 1;
                statements.append(statement);
            }
            made += int(chosen.size());
        }
    }
    return statements;
}

int fullSizePerTopic(const DemoMaster& plan, const QList<DemoTopic>& topics) {
    // Division rounded up: 1000 records over 7 topics give 1006 / 7 = 143 each, 1001 in all. The
    // topic list must not be empty.
    return (plan.minRecords + int(topics.size()) - 1) / int(topics.size());
}

QList<DemoStatement> fullSizeStatements(const DemoMaster& plan) {
    const QList<DemoTopic> topics = topicsOf(plan);
    return generateStatements(plan, topics, fullSizePerTopic(plan, topics), false);
}

} // namespace demo
