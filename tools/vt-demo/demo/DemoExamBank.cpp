/*
 * Builds statement banks of a chosen size and then marks an archive as answered except for chosen
 * groups. The steps are tied together by the Blocco code: examBank gives each group of three its
 * code, openBlocks picks some of those codes, and answerAllBut compares them with the Blocco field
 * of the archive. The archive therefore has to hold the same codes as the bank.
 */
#include "demo/DemoExamBank.h"

#include "dataset/ClientDataSet.h"
#include "demo/DemoCatalogue.h"

#include <QDateTime>
#include <QMap>

namespace demo {

namespace {
constexpr int GroupSize = 3;

QString twoDigits(int chapter) {
    return QStringLiteral("%1").arg(chapter, 2, 10, QLatin1Char('0'));
}
} // namespace

QList<DemoStatement> examBank(TModalitaQuiz mode, int blocksPerChapter) {
    const DemoMaster& plan = *demoMasterFor(mode);
    // The first topic listed for a chapter supplies the Indice of all its statements.
    QMap<int, QString> indexOf;
    for (const DemoTopic& topic : topicsOf(plan))
        if (!indexOf.contains(topic.chapter))
            indexOf.insert(topic.chapter, topic.indice);
    QList<DemoStatement> statements;
    // Runs on from chapter to chapter instead of restarting, so no two groups share a number.
    int block = 0;
    for (int chapter : plan.chapters) {
        for (int b = 0; b < blocksPerChapter; ++b) {
            ++block;
            for (int i = 1; i <= GroupSize; ++i) {
                DemoStatement s;
                s.id = int(statements.size()) + 1;
                // Chapter 3 with block 12 gives "0300012", which just fills the seven characters
                // of the master's Blocco field.
                s.blocco = twoDigits(chapter) + QStringLiteral("%1").arg(block, 5, 10, QLatin1Char('0'));
                s.domanda = i;
                s.risposta = i == 1;
                s.capitolo = twoDigits(chapter);
                s.indice = indexOf.value(chapter);
                s.difficolta = QStringLiteral("05");
                s.testo = {QStringLiteral("Affermazione %1 del gruppo %2.").arg(i).arg(block), QString(), QString(),
                           QString()};
                statements << s;
            }
        }
    }
    return statements;
}

QSet<QString> openBlocks(const QList<DemoStatement>& statements, int openPerChapter) {
    QMap<QString, QStringList> blocksOf;
    for (const DemoStatement& s : statements)
        if (!blocksOf[s.capitolo].contains(s.blocco))
            blocksOf[s.capitolo] << s.blocco;
    QSet<QString> open;
    for (const QStringList& blocks : std::as_const(blocksOf)) {
        // A chapter with fewer Blocchi than asked for opens all it has.
        const int count = qMin(openPerChapter, int(blocks.size()));
        // Ten Blocchi with three to open give positions 0, 3 and 6; as count is at most the size,
        // no position comes twice.
        for (int k = 0; k < count; ++k)
            open.insert(blocks[int(qint64(k) * blocks.size() / count)]);
    }
    return open;
}

void answerAllBut(ClientDataSet& archive, const QSet<QString>& open) {
    // A filter or a range would hide records from the loop. Only the filter is put back at the
    // end; range and index order stay cleared.
    const bool filtered = archive.Filtered();
    archive.SetFiltered(false);
    archive.CancelRange();
    archive.SetIndexFieldNames(QString()); // an index on dtEsame would move the records while they change
    const QDateTime answered(QDate(2024, 3, 1), QTime(9, 0));
    for (archive.First(); !archive.Eof(); archive.Next()) {
        if (open.contains(archive.FieldByName(QStringLiteral("Blocco")).AsString()))
            continue;
        archive.FieldByName(QStringLiteral("dtEsame")).SetAsDateTime(answered);
        archive.FieldByName(QStringLiteral("rsEsame")).SetAsBoolean(true);
        archive.Post();
    }
    archive.SetFiltered(filtered);
}

} // namespace demo
