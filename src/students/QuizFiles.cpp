/*
 * Turns a quiz mode into the names of its master, topic and book files, and a student code into
 * the paths of his question archive and history. The mode's names carry no folder, since
 * InitMasterFilesForModeQuiz looks for them in the data folders and then in PathPrg, while the
 * student's paths start with PathAll. No name is checked against the disk here.
 */
#include "students/QuizFiles.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "toolbox/ToolsText.h"

namespace {

// "SQM2014." + n + ".RKD" style names of the numbered families.
QString numbered(const char* stem, int n, const char* extension) {
    return QString::fromLatin1(stem) + QString::number(n) + QString::fromLatin1(extension);
}

bool isHomeEdition() {
    return OperateMode == omVtHome || OperateMode == omCustomKey;
}

// The prefix follows OperateMode at the time of the call, so one code names different files at
// school and at home. PathAll is joined as it is and must end with its separator.
QString archiveName(const char* schoolPrefix, const char* homePrefix, int code) {
    const QString prefix = QString::fromLatin1(isHomeEdition() ? homePrefix : schoolPrefix);
    return installPaths().PathAll + prefix + TrkToolsText::PadL0(code, 4) + QStringLiteral(".RKD");
}

} // namespace

TMasterFiles MasterFilesForModeQuiz(TModalitaQuiz mode) {
    // loadBook cuts the last four characters to get the package name, so the extension must stay a
    // dot and three letters.
    const QString bookAB = QStringLiteral("BKM2013.PIM");
    const QString bookAM = QStringLiteral("BKC2014.PIM");
    const QString bookCDE = QStringLiteral("BKS2016.PIM");
    const QString bookCQC = QStringLiteral("BKQ2015.PIM");

    // The number is the mode's distance from the first of its range plus one: mqSuperC1 gives
    // SQM2014.1.RKD and ARGCDE1.XML. Reordering the enumerators would pair modes with other files.
    if (mode >= mqSuperC1 && mode <= mqSuperDx) {
        const int n = mode - mqSuperC1 + 1;
        return {numbered("SQM2014.", n, ".RKD"), numbered("ARGCDE", n, ".XML"), bookCDE};
    }
    if (mode >= mqOld1M && mode <= mqOld4P) {
        const int n = mode - mqOld1M + 1;
        return {numbered("QQM2019.", n, ".RKD"), numbered("ARG2019.", n, ".XML"), bookCQC};
    }
    if (mode >= mqCqc1M && mode <= mqCqc5B) {
        const int n = mode - mqCqc1M + 1;
        return {numbered("QQM2021.", n, ".RKD"), numbered("ARGCQC", n, ".XML"), bookCQC};
    }
    if (mode >= mqRevC0 && mode <= mqRevD) {
        const int n = mode - mqRevC0 + 1;
        return {numbered("SRV2016.", n, ".RKD"), numbered("ARGRVS", n, ".XML"), bookCDE};
    }
    // An empty book name makes loadBook clear the previous pages and succeed.
    if (mode == mqRevM || mode == mqRevP) {
        const int n = mode - mqRevM + 1;
        return {numbered("QRV2016.", n, ".RKD"), numbered("ARGRVQ", n, ".XML"), {}};
    }
    switch (mode) {
    case mqAuto:
        return {QStringLiteral("NQM2016.RKD"), QStringLiteral("ARG2013.XML"), bookAB};
    case mqCig:
        return {QStringLiteral("CQM2011.RKD"), QStringLiteral("ARGCIGC.XML"), {}};
    case mqAm:
        return {QStringLiteral("CQM2015.RKD"), QStringLiteral("ARGCIGC.XML"), bookAM};
    case mqRevAm:
        return {QStringLiteral("CRV2016.RKD"), QStringLiteral("ARGRVAM.XML"), bookAM};
    case mqRevAb:
        return {QStringLiteral("NRV2016.RKD"), QStringLiteral("ARGRVAB.XML"), bookAB};
    // Same files as mqCqc1M, number 1 of its range: rename them in both places.
    case mqCqcC:
        return {QStringLiteral("QQM2021.1.RKD"), QStringLiteral("ARGCQC1.XML"), bookCQC};
    case mqCapB:
        return {QStringLiteral("KQM2020.RKD"), QStringLiteral("ARGCAPB.XML"), QStringLiteral("BKK2020.PIM")};
    // With empty names loadWith fails, so InitMasterFilesForModeQuiz returns false.
    default:
        return {};
    }
}

QString GetNameArkAllievo(int CodiceAllievo) {
    return archiveName("NQA", "VTK", CodiceAllievo);
}

QString GetNameArkStorico(int CodiceAllievo) {
    return archiveName("STS", "STK", CodiceAllievo);
}
