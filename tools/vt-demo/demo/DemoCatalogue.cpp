/*
 * Plans the content of the demo tree: which master files exist, how their statements divide into
 * topics, and which figures and books go with each theme. The table of minimums is folded into one
 * plan per master file, built once and then shared by every caller. topicsOf turns such a plan
 * into topics, each tied to a chapter and a theme. Figure numbers are computed from family and
 * theme rather than stored, so the functions that number, count and look up figures must keep to
 * the same arithmetic.
 */
#include "demo/DemoCatalogue.h"

#include "students/QuizFiles.h"

#include <QSet>

#include <algorithm>

namespace demo {

namespace {

// The fewest statements each master must hold for the file checks of its quiz modes to pass.
struct Minimum {
    TModalitaQuiz mode;
    int records;
};
constexpr Minimum kMinimums[] = {
    {mqAuto, 7144},    {mqCig, 2056},     {mqAm, 2056},     {mqSuperC1, 1292}, {mqSuperC0, 664}, {mqSuperC, 3196},
    {mqSuperCx, 1904}, {mqSuperD1, 1126}, {mqSuperD, 2963}, {mqSuperDx, 1837}, {mqOld1M, 3398},  {mqOld2P, 3462},
    {mqOld3M, 1494},   {mqOld4P, 1558},   {mqCqc1M, 3698},  {mqCqc2P, 3776},   {mqCqc3M, 1766},  {mqCqc4P, 1844},
    {mqCqc5B, 1932},   {mqRevAm, 1593},   {mqRevAb, 1826},  {mqRevC0, 2067},   {mqRevC, 2095},   {mqRevD, 2097},
    {mqRevM, 2421},    {mqRevP, 2472},    {mqCapB, 1545},
};

// A topic with more statements than this runs out of distinct sentences to say.
constexpr int MaxStatementsPerTopic = 300;
// Topics are lettered from "A" by position, so the thirty-first gets the character with code 65 +
// 30 = 95, an underscore.
constexpr int MaxTopics = 31;

constexpr int FiguresPerBaseTheme = 6;
constexpr int FiguresPerProfessionalTheme = 4;

QList<int> chaptersOf(TModalitaQuiz mode) {
    if (mode == mqCig) // the moped sheet is built by code over chapters 1..10
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // A scheme may name a chapter many times. The set keeps one of each, and the sort is needed
    // because a QSet has no defined order.
    QSet<int> distinct;
    for (const QString& chapter : chapterScheme(chapterSchemeFor(mode)))
        distinct.insert(chapter.toInt());
    QList<int> chapters(distinct.begin(), distinct.end());
    std::sort(chapters.begin(), chapters.end());
    return chapters;
}

ThemeFamily familyOf(TModalitaQuiz mode) {
    const bool professional = IsModalitaSuperCD(mode) || IsModalitaCqcOld(mode) || IsModalitaCqc(mode) ||
                              (IsModalitaRevisione(mode) && mode != mqRevAm && mode != mqRevAb);
    return professional ? ThemeFamily::Professional : ThemeFamily::Base;
}

int perTheme(ThemeFamily family, bool small) {
    if (small)
        return 1;
    return family == ThemeFamily::Base ? FiguresPerBaseTheme : FiguresPerProfessionalTheme;
}

// Base figures come first and professional ones follow without a gap. If there were 25 base
// themes, the professional figures would start at 1 + 25 * 6 = 151, or at 26 in the small tree.
int firstFigure(ThemeFamily family, bool small) {
    return family == ThemeFamily::Base ? 1
                                       : 1 + int(themes(ThemeFamily::Base).size()) * perTheme(ThemeFamily::Base, small);
}

} // namespace

const QList<DemoMaster>& demoMasters() {
    // Built on the first call and unchanged afterwards, so the pointers demoMasterFor hands out
    // stay valid.
    static const QList<DemoMaster> masters = [] {
        QList<DemoMaster> out;
        for (const Minimum& m : kMinimums) {
            const TMasterFiles files = MasterFilesForModeQuiz(m.mode);
            const auto same =
                std::find_if(out.begin(), out.end(), [&](const DemoMaster& s) { return s.fileName == files.master; });
            if (same != out.end()) {
                // Modes that share a file share a plan, which must satisfy the most demanding of
                // them. Mode, chapters, family and style stay those of the first mode in the
                // table, so its order matters.
                same->minRecords = qMax(same->minRecords, m.records);
                continue;
            }
            DemoMaster plan;
            plan.mode = m.mode;
            plan.fileName = files.master;
            plan.topicsFile = files.topics;
            plan.minRecords = m.records;
            plan.chapters = chaptersOf(m.mode);
            plan.family = familyOf(m.mode);
            // The masters of the demo's students who read another language: 0002 (A and B, French)
            // and 0004 (C, German); the moped and AM masters as a school has them.
            const TMasterFiles superC = MasterFilesForModeQuiz(mqSuperC);
            // Compares file names rather than modes, so the master is marked whichever of its
            // modes came first.
            plan.translated = m.mode == mqAuto || m.mode == mqCig || m.mode == mqAm || files.master == superC.master;
            plan.style = m.mode == mqCig    ? BlockStyle::Triplets
                         : m.mode == mqCapB ? BlockStyle::OneTrueTriplets
                                            : BlockStyle::Statements;
            out.append(plan);
        }
        return out;
    }();
    return masters;
}

// Searches by file name, so a mode folded into another one's plan is found too. Returns null when
// no plan has the mode's master.
const DemoMaster* demoMasterFor(TModalitaQuiz mode) {
    const QString fileName = MasterFilesForModeQuiz(mode).master;
    for (const DemoMaster& plan : demoMasters())
        if (plan.fileName == fileName)
            return &plan;
    return nullptr;
}

QList<DemoTopic> topicsOf(const DemoMaster& plan) {
    const int themeCount = int(themes(plan.family).size());
    QList<int> topicChapters;
    QList<int> topicThemes;
    if (plan.chapters == QList<int>{0}) {
        // A single chapter: its statements are spread over the first ten themes.
        for (int theme = 0; theme < 10; ++theme) {
            topicChapters.append(0);
            topicThemes.append(theme);
        }
    } else {
        for (int chapter : plan.chapters) {
            topicChapters.append(chapter);
            // Chapters count from 1 and themes from 0; chapters beyond the last theme start over,
            // so with 25 themes chapter 27 takes theme 1.
            topicThemes.append((chapter - 1) % themeCount);
        }
    }
    // Rounds the division up: 7144 statements at 300 per topic need 24 topics. A plan with more
    // chapters than that keeps one topic per chapter.
    const int wanted = qMin(MaxTopics, qMax(int(topicChapters.size()),
                                            (plan.minRecords + MaxStatementsPerTopic - 1) / MaxStatementsPerTopic));
    // Extra topics take themes not used yet and go to the chapters in turn. When the themes run
    // out the loop ends, even below the wanted number.
    for (int extra = 0, theme = 0; topicChapters.size() < wanted && theme < themeCount; ++theme) {
        if (topicThemes.contains(theme))
            continue;
        topicChapters.append(plan.chapters[extra++ % plan.chapters.size()]);
        topicThemes.append(theme);
    }

    const QChar familyLetter = plan.family == ThemeFamily::Base ? QLatin1Char('B') : QLatin1Char('P');
    QList<DemoTopic> topics;
    for (int i = 0; i < topicChapters.size(); ++i) {
        DemoTopic topic;
        topic.chapter = topicChapters[i];
        topic.theme = topicThemes[i];
        // The index is one-based and padded to two digits: theme 4 of the base family gives "B05".
        topic.indice = familyLetter + QStringLiteral("%1").arg(topic.theme + 1, 2, 10, QLatin1Char('0'));
        topic.argomento = QChar(QLatin1Char('A').unicode() + i);
        topic.subArgomento = QStringLiteral("%1").arg(topic.chapter, 2, 10, QLatin1Char('0'));
        topics.append(topic);
    }
    return topics;
}

// In the full tree base theme 2 starts at 1 + 2 * 6 = 13 and owns figures 13 to 18; in the small
// tree it owns just figure 3.
QList<int> figuresOfTheme(ThemeFamily family, int theme, bool small) {
    const int count = perTheme(family, small);
    const int first = firstFigure(family, small) + theme * count;
    QList<int> figures;
    for (int i = 0; i < count; ++i)
        figures.append(first + i);
    return figures;
}

int figureCount(bool small) {
    // The figures before the first professional one, plus all the professional ones; this is also
    // the highest figure number.
    return firstFigure(ThemeFamily::Professional, small) - 1 +
           int(themes(ThemeFamily::Professional).size()) * perTheme(ThemeFamily::Professional, small);
}

// The inverse of figuresOfTheme: figures 13 and 18 both give (figure - 1) / 6 = 2. `small` must be
// the value the figures were numbered with, and the figure must lie between 1 and
// figureCount(small).
FigureOwner figureOwner(int figure, bool small) {
    const int professionalStart = firstFigure(ThemeFamily::Professional, small);
    if (figure >= professionalStart)
        return {ThemeFamily::Professional, (figure - professionalStart) / perTheme(ThemeFamily::Professional, small)};
    return {ThemeFamily::Base, (figure - 1) / perTheme(ThemeFamily::Base, small)};
}

QList<DemoBook> demoBooks() {
    return {
        {QStringLiteral("BKM2013.PIM"), QStringLiteral("Manuale di teoria A e B"), ThemeFamily::Base},
        {QStringLiteral("BKC2014.PIM"), QStringLiteral("Manuale per ciclomotori AM"), ThemeFamily::Base},
        {QStringLiteral("BKS2016.PIM"), QStringLiteral("Manuale per patenti superiori"), ThemeFamily::Professional},
        {QStringLiteral("BKQ2015.PIM"), QStringLiteral("Manuale CQC merci e persone"), ThemeFamily::Professional},
        {QStringLiteral("BKK2020.PIM"), QStringLiteral("Manuale CAP B"), ThemeFamily::Base},
    };
}

} // namespace demo
