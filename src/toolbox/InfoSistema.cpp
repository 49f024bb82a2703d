/*
 * Gathers the facts about the station and the installation as ready-made text for the information
 * page. The constructor lays out two lists of named, labelled fields, and CaricaInfoSistema later
 * fills them by name from the platform facilities, the toolbox, the install paths and the screen.
 * The names are the only link between the two steps, so a field renamed in one place must be
 * renamed in the other. Free memory or disk space that comes back negative is shown as "?".
 */
#include "toolbox/InfoSistema.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "platform/Display.h"
#include "platform/Drives.h"
#include "platform/SystemFacts.h"
#include "toolbox/TrkTools.h"

#include <QGuiApplication>
#include <QLocale>

#include <cmath>

namespace {

// Stands for a fact not read yet and also for one that could not be read, so the page shows both
// alike.
const QString Unknown = QStringLiteral("?");

// Rows keep the order they are written in, which is the order of the list. Labels are decoded as
// UTF-8, while names must stay plain Latin-1 because they are compared as keys.
QList<TInfoField> fields(std::initializer_list<std::pair<const char*, const char*>> rows) {
    QList<TInfoField> list;
    for (const auto& [name, label] : rows)
        list.append({QLatin1String(name), QString::fromUtf8(label), Unknown});
    return list;
}

// Bytes in a megabyte as the page counts them; gigabytesText multiplies it by another 1024.
constexpr double Mebi = 1024.0 * 1024.0;

// The display server the windows are shown on, as a person would name it.
QString graphicsSystemName() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("X11");
    // A prefix test, because Qt has several Wayland plugins, "wayland-egl" among them. Names not
    // known here are shown as Qt gives them.
    if (platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("Wayland");
    return platform.isEmpty() ? Unknown : platform;
}

} // namespace

// Each name here is a key that CaricaInfoSistema passes to setValue. A row whose name is not set
// there keeps its "?" for good.
TInfoSistema::TInfoSistema()
    : Param_Info1(fields({{"Info_SysOp", "Sistema operativo:"},
                          {"Info_SysUp", "Versione del kernel:"},
                          {"Info_NomPc", "Nome del computer:"},
                          {"Info_NomUs", "Nome utente:"},
                          {"Info_AccUs", "Tipo di account:"},
                          {"", ""},
                          {"Info_IntCn", "Connessione a internet:"},
                          {"Info_NetIp", "Indirizzo di rete IP:"},
                          {"Info_WgrPc", "Gruppo di lavoro:"},
                          {"Info_CpuPc", "CPU installata:"},
                          {"Info_RamPc", "RAM disponibile:"},
                          {"Info_AudPc", "Supporto audio:"}})),
      Param_Info2(fields({{"Info_VerVt", "Versione Vantorigo:"},
                          {"Info_MstDr", "Percorso master:"},
                          {"Info_AllDr", "Percorso allievi:"},
                          {"Info_ModOp", "Modo operativo:"},
                          {"", ""},
                          {"Info_DskSp", "Spazio libero dei dati:"},
                          {"Info_VerIE", "Versione Qt:"},
                          {"Info_VerFL", "Versione Flash player:"},
                          {"Info_ScrDx", "Sistema grafico:"},
                          {"Info_ScrSz", "Risoluzione video:"},
                          {"Info_ScrVb", "Scheda video:"}})) {
    // fields() gave the separator rows a "?" like the others; it is cleared here so that they
    // really show as empty lines.
    for (QList<TInfoField>* list : {&Param_Info1, &Param_Info2})
        for (TInfoField& field : *list)
            if (field.name.isEmpty())
                field.value.clear();
}

// Searches the first list, then the second. An unknown name gives an empty string, the same as a
// field whose value is empty.
QString TInfoSistema::value(const QString& name) const {
    for (const QList<TInfoField>* list : {&Param_Info1, &Param_Info2})
        for (const TInfoField& field : *list)
            if (field.name == name)
                return field.value;
    return {};
}

// A name found in neither list is ignored without a trace, so a misspelt key shows up only as a
// "?" left on the page.
void TInfoSistema::setValue(const QString& name, const QString& value) {
    for (QList<TInfoField>* list : {&Param_Info1, &Param_Info2})
        for (TInfoField& field : *list)
            if (field.name == name)
                field.value = value;
}

void TInfoSistema::CaricaInfoSistema(const QString& versionText) {
    platform::SystemFacts& facts = platform::systemFacts();
    setValue(QStringLiteral("Info_SysOp"), facts.operatingSystem());
    setValue(QStringLiteral("Info_SysUp"), facts.systemBuild());
    setValue(QStringLiteral("Info_NomPc"), rkTools.GetComputerNetName());
    setValue(QStringLiteral("Info_NomUs"), facts.userName());
    setValue(QStringLiteral("Info_AccUs"), rkTools.TipoAccount());
    setValue(QStringLiteral("Info_IntCn"), TrkToolsText::BoolToAtt(rkTools.IsConnectedToInternet()));
    setValue(QStringLiteral("Info_NetIp"), facts.ipAddress());
    setValue(QStringLiteral("Info_WgrPc"), facts.workgroup());
    setValue(QStringLiteral("Info_CpuPc"), TrkToolsFiles::CleanCPUname(facts.processorName()));
    // A negative amount means it could not be read. Otherwise it is rounded to whole megabytes:
    // 8589934592 bytes give "8192 MB".
    const qint64 memory = facts.freeVirtualMemory();
    setValue(QStringLiteral("Info_RamPc"),
             memory < 0 ? Unknown : QString::number(std::llround(double(memory) / Mebi)) + QStringLiteral(" MB"));
    setValue(QStringLiteral("Info_AudPc"), TrkToolsText::BoolToAtt(rkTools.TestAudio()));

    setValue(QStringLiteral("Info_VerVt"), versionText);
    setValue(QStringLiteral("Info_MstDr"), installPaths().PathMst);
    setValue(QStringLiteral("Info_AllDr"), installPaths().PathAll);
    setValue(QStringLiteral("Info_ModOp"), enumName(OperateMode));
    // The data folder is where the students' work is written: its disk is the one that must not fill.
    const QString dataFolder = !installPaths().PathRdb.isEmpty()   ? installPaths().PathRdb
                               : !installPaths().PathAll.isEmpty() ? installPaths().PathAll
                                                                   : installPaths().PathPrg;
    // Without any folder the -1 takes the same way as a failed reading and ends as "?" below.
    const qint64 freeDisk = dataFolder.isEmpty() ? -1 : platform::drives().freeBytes(dataFolder);
    setValue(QStringLiteral("Info_DskSp"), freeDisk < 0 ? Unknown : gigabytesText(freeDisk));
    // The windows are drawn by the toolkit, the program's only browser component.
    setValue(QStringLiteral("Info_VerIE"), QString::fromLatin1(qVersion()));
    setValue(QStringLiteral("Info_VerFL"), QStringLiteral("Disabilitato"));
    setValue(QStringLiteral("Info_ScrDx"), graphicsSystemName());
    // Size and depth come from the display, the refresh rate from the system facts; together they
    // read like "1920x1080px 32bit 60Hz".
    const platform::DisplayMode mode = platform::display().currentMode();
    setValue(
        QStringLiteral("Info_ScrSz"),
        QStringLiteral("%1x%2px %3bit %4Hz").arg(mode.width).arg(mode.height).arg(mode.depth).arg(facts.refreshRate()));
    setValue(QStringLiteral("Info_ScrVb"), shortAdapterCaption(facts.displayAdapter()));
}

// Both cuts work on a copy, and a caption with neither pattern comes back unchanged.
QString shortAdapterCaption(const QString& caption) {
    QString text = caption;
    const QString vendor = QStringLiteral("(Microsoft Corporation");
    const qsizetype at = text.indexOf(vendor);
    // Keeps the bracket and the first letter after it, then adds "s)", so the vendor's long name
    // becomes "(Ms)". Whatever followed the name is dropped too.
    if (at >= 0)
        text = text.left(at + 2) + QStringLiteral("s)");
    // Five blanks in a row count as padding; shorter gaps are taken as part of the caption and
    // stay.
    const qsizetype padding = text.indexOf(QStringLiteral("     "));
    if (padding >= 0)
        text = text.left(padding).trimmed();
    return text;
}

QString gigabytesText(qint64 bytes) {
    QLocale locale;
    // Without this, 1024 GB would carry a thousands separator, easily misread as a decimal sign.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(double(bytes) / (Mebi * 1024.0), 'f', 2);
    const QString decimal = locale.decimalPoint();
    // Zeros are cut only behind a decimal sign, otherwise "100" would shrink to "1". In an Italian
    // locale 1610612736 bytes go from "1,50" to "1,5 GB", and 2147483648 from "2,00" through "2,"
    // to "2 GB".
    if (text.contains(decimal)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(decimal))
            text.chop(decimal.size());
    }
    return text + QStringLiteral(" GB");
}
