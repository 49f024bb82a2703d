/*
 * Validates installer names, finds the installer that a page's text lists for a build, and decides
 * from settings and times whether an update is due, keeping nothing between calls but the compiled
 * patterns.
 */
#include "admin/UpdatePage.h"

#include <QRegularExpression>

bool NomeInstallazioneValido(const QString& nome) {
    // \z, unlike $, also refuses a name followed by a newline.
    static const QRegularExpression forma(QStringLiteral(R"(\AUPDM_\d+\.\d+\.\d{3,}\.exe\z)"));
    return forma.match(nome).hasMatch();
}

std::optional<TVoceAggiornamento> CercaAggiornamento(const QString& pagina, const QString& build) {
    if (build.isEmpty())
        return std::nullopt;
    const QString voce = QStringLiteral("Vantorigo_") + build;
    const qsizetype p = pagina.indexOf(voce);
    if (p < 0)
        return std::nullopt;
    static const QRegularExpression nome(QStringLiteral(R"(UPDM_\d+\.\d+\.\d{3,}\.exe)"));
    // Skips one separator, whatever it is; the anchored match then accepts a name only exactly
    // there, not one further down the page.
    const qsizetype inizioNome = p + voce.size() + 1;
    const QRegularExpressionMatch m =
        nome.match(pagina, inizioNome, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (inizioNome > pagina.size() || !m.hasMatch())
        return std::nullopt;
    TVoceAggiornamento trovata;
    trovata.buildPagina = build;
    trovata.file = m.captured();
    // Drops "UPDM_" (5) and ".exe" (4): "UPDM_1.2.345.exe" has 16 characters, so mid(5, 7) gives
    // "1.2.345".
    trovata.versione = trovata.file.mid(5, trovata.file.size() - 9);
    return trovata;
}

bool AggiornamentoDovuto(bool abilitato, bool primoUpdateOk, int oreImpostate, bool inAttesa,
                         const QDateTime& ultimoUpdate, const QDateTime& adesso) {
    if (!abilitato)
        return false;
    // Whole hours, so 7199 seconds count as 1; the absolute value keeps a clock set back from
    // stopping updates.
    const qint64 ore = qAbs(ultimoUpdate.secsTo(adesso)) / 3600;
    // At 0 hours an update is due only until the first has succeeded; a negative setting makes
    // none due.
    const bool dovuto = oreImpostate >= 1 ? ore >= oreImpostate : oreImpostate == 0 && !primoUpdateOk;
    // While one is pending, another try waits 30 minutes from ultimoUpdate.
    return dovuto && (!inAttesa || adesso >= ultimoUpdate.addSecs(1800));
}
