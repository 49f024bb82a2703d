/*
 * Finds the running build's entry in the update page, compares builds and decides when the
 * automatic check is due. Page text, settings and dates all come in as arguments, so nothing here
 * fetches or stores them. Builds that do not read and entries that are not found give false or an
 * empty result, not an error.
 */
#include "maintenance/model/UpdatePage.h"

#include "platform/InstallerPackage.h"

#include <QRegularExpression>

#include <array>

namespace {

// At most nine digits per part keep the conversion far from overflow, and the anchors refuse
// anything before or after the three numbers.
std::optional<std::array<qulonglong, 3>> buildNumbers(const QString& build) {
    static const QRegularExpression forma(QStringLiteral(R"(\A([0-9]{1,9})\.([0-9]{1,9})\.([0-9]{1,9})\z)"));
    const QRegularExpressionMatch m = forma.match(build);
    if (!m.hasMatch())
        return std::nullopt;
    return std::array<qulonglong, 3>{m.captured(1).toULongLong(), m.captured(2).toULongLong(),
                                     m.captured(3).toULongLong()};
}

} // namespace

bool isNewerBuild(const QString& candidate, const QString& running) {
    const auto later = buildNumbers(candidate);
    const auto now = buildNumbers(running);
    // Arrays compare from the left: 1.100.2 is later than 1.99.016, because 100 > 99 decides
    // before 2 and 16 are looked at.
    return later && now && *later > *now;
}

std::optional<TVoceAggiornamento> CercaAggiornamento(const QString& pagina, const QString& build) {
    if (build.isEmpty())
        return std::nullopt;
    const QString voce = QStringLiteral("Vantorigo_") + build;
    const qsizetype p = pagina.indexOf(voce);
    if (p < 0)
        return std::nullopt;
    const QString nome = platform::installerNameAt(pagina, p + voce.size() + 1);
    if (nome.isEmpty())
        return std::nullopt;
    TVoceAggiornamento trovata;
    trovata.buildPagina = build;
    trovata.file = nome;
    trovata.versione = platform::installerBuild(nome);
    return trovata;
}

bool AggiornamentoDovuto(bool abilitato, bool primoUpdateOk, int oreImpostate, bool inAttesa,
                         const QDateTime& ultimoUpdate, const QDateTime& adesso) {
    if (!abilitato)
        return false;
    // Whole hours, rounded down: 7199 seconds count as 1. The absolute value lets a last date in
    // the future, as after the clock was set back, count as elapsed time too.
    const qint64 ore = qAbs(ultimoUpdate.secsTo(adesso)) / 3600;
    const bool dovuto = oreImpostate >= 1 ? ore >= oreImpostate : oreImpostate == 0 && !primoUpdateOk;
    return dovuto && (!inAttesa || adesso >= ultimoUpdate.addSecs(1800));
}
