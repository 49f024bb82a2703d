#include "core/Globals.h"

#include "core/DisplayState.h"
#include "core/InstallPaths.h"
#include "core/ProgramLanguage.h"
#include "core/StudentSession.h"
#include "platform/AppDirs.h"

#include <QCoreApplication>

#include <array>

TFormatSettings FormatSettingsIta;

TOperateModes OperateMode = omStandAlone;
TAppOperation AppOperation = opNone;
quint8 StatoDebug = 0;
bool DbInXml = false;
bool BassAvviato = false;

const QDateTime DataNulla(QDate(1900, 1, 1), QTime(12, 0));

namespace {

std::array<QStringList, kNumChapterSchemes>& chapterArrays() {
    static std::array<QStringList, kNumChapterSchemes> arrays;
    return arrays;
}

} // namespace

QStringList& chapterArray(ChapterScheme scheme) {
    const int index = static_cast<int>(scheme);
    return chapterArrays()[index >= 0 && index < kNumChapterSchemes ? index : 0];
}

void InitGlobals() {
    useItalianFormats();
    InitFormatSettingsIta();
    OperateMode = omStandAlone;
    AppOperation = opNone;
    StatoDebug = 0;
    DbInXml = false;
    installPaths() = InstallPaths{};
    // The executable's folder is known only once the application object exists; until then the
    // program folder stays empty.
    installPaths().PathPrg = QCoreApplication::instance() ? platform::programFolder() : QString();
    studentSession() = StudentSession{};
    displayState() = DisplayState{};
    for (QStringList& chapters : chapterArrays())
        chapters.clear();
}

void ResetGlobalsForTesting() {
    InitGlobals();
}

namespace {
// Every variable above holds its start value before main() runs, as the windows expect.
[[maybe_unused]] const bool kStartValuesSet = (InitGlobals(), true);
} // namespace
