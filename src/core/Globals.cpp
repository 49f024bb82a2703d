#include "core/Globals.h"

#include "platform/AppDirs.h"

#include <QCoreApplication>

TFormatSettings FormatSettingsIta;

TModalitaQuiz ModoQuiz;
TvtScreenMode vtScreenMode;
platform::DisplayMode ModoGrCorrente;
bool AutoResumeResolution;
int IdLingua;

int CodiceAllievo;
bool BassAvviato = false;
bool ArchivioAllievoAperto;
TOperateModes OperateMode;
TArrArgomenti ArrArgomenti;
TTopicSet ArgomentiSelezionati;
TTipoSequenza TipoSequenza;
TTipoOrdineSq TipoOrdineSq;
int NumDomandeKey;
TTopicSet ArgomentiKey;
bool DbInXml;
TInfoCustomAllievo InfoCustomAllievo;
Qt::CursorShape SaveCursor;
QDateTime DataNulla;
TAppOperation AppOperation;
quint8 StatoDebug;

QStringList ArrCapitoliEsame_AB;
QStringList ArrCapitoliEsame_CG;
QStringList ArrCapitoliEsame_AM;
QStringList ArrCapitoliEsame_S1;
QStringList ArrCapitoliEsame_S2;
QStringList ArrCapitoliEsame_S3;
QStringList ArrCapitoliEsame_S4;
QStringList ArrCapitoliEsame_S5;
QStringList ArrCapitoliEsame_S6;
QStringList ArrCapitoliEsame_S7;
QStringList ArrCapitoliEsame_Q1;
QStringList ArrCapitoliEsame_Q2;
QStringList ArrCapitoliEsame_Q3;
QStringList ArrCapitoliEsame_Q4;
QStringList ArrCapitoliEsame_C1;
QStringList ArrCapitoliEsame_C2;
QStringList ArrCapitoliEsame_C3;
QStringList ArrCapitoliEsame_C4;
QStringList ArrCapitoliEsame_C5;
QStringList ArrCapitoliEsame_KB;
QStringList ArrCapitoliEsame_RA;
QStringList ArrCapitoliEsame_RB;
QStringList ArrCapitoliEsame_R0;
QStringList ArrCapitoliEsame_RC;
QStringList ArrCapitoliEsame_RD;
QStringList ArrCapitoliEsame_RM;
QStringList ArrCapitoliEsame_RP;

QStringList& chapterArray(ChapterScheme scheme) {
    // In ChapterScheme order.
    static QStringList* const arrays[kNumChapterSchemes] = {
        &ArrCapitoliEsame_AB, &ArrCapitoliEsame_CG, &ArrCapitoliEsame_AM, &ArrCapitoliEsame_S1, &ArrCapitoliEsame_S2,
        &ArrCapitoliEsame_S3, &ArrCapitoliEsame_S4, &ArrCapitoliEsame_S5, &ArrCapitoliEsame_S6, &ArrCapitoliEsame_S7,
        &ArrCapitoliEsame_Q1, &ArrCapitoliEsame_Q2, &ArrCapitoliEsame_Q3, &ArrCapitoliEsame_Q4, &ArrCapitoliEsame_C1,
        &ArrCapitoliEsame_C2, &ArrCapitoliEsame_C3, &ArrCapitoliEsame_C4, &ArrCapitoliEsame_C5, &ArrCapitoliEsame_KB,
        &ArrCapitoliEsame_RA, &ArrCapitoliEsame_RB, &ArrCapitoliEsame_R0, &ArrCapitoliEsame_RC, &ArrCapitoliEsame_RD,
        &ArrCapitoliEsame_RM, &ArrCapitoliEsame_RP,
    };
    const int index = static_cast<int>(scheme);
    return *arrays[index >= 0 && index < kNumChapterSchemes ? index : 0];
}

void InitGlobals() {
    InitFormatSettingsIta();
    ModoQuiz = mqAuto;
    vtScreenMode = smNormal;
    ModoGrCorrente = platform::DisplayMode{};
    AutoResumeResolution = false;
    IdLingua = 0;

    // The executable's folder is known only once the application object exists; until then the
    // program folder stays empty.
    installPaths() = InstallPaths{};
    installPaths().PathPrg = QCoreApplication::instance() ? platform::executableDir() : QString();

    CodiceAllievo = 0;
    ArchivioAllievoAperto = false;
    OperateMode = omStandAlone;
    ArrArgomenti.clear();
    ArgomentiSelezionati.clear();
    TipoSequenza = tsNulla;
    TipoOrdineSq = toNulla;
    NumDomandeKey = 1;
    ArgomentiKey.clear();
    DbInXml = false;
    InfoCustomAllievo = TInfoCustomAllievo{};
    SaveCursor = Qt::ArrowCursor;
    DataNulla = QDateTime(QDate(1900, 1, 1), QTime(12, 0));
    AppOperation = opNone;
    StatoDebug = 0;
    for (int i = 0; i < kNumChapterSchemes; ++i)
        chapterArray(static_cast<ChapterScheme>(i)).clear();
}

void ResetGlobalsForTesting() {
    InitGlobals();
}

namespace {
// Every variable above holds its start value before main() runs, as the windows expect.
[[maybe_unused]] const bool kStartValuesSet = (InitGlobals(), true);
} // namespace
