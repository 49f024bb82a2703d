/*
 * Checks the system information page at three levels: with fakes, where each value must match an
 * exact text; with the real facts, where each named field must merely be filled; and through the
 * two formatting functions alone. CaricaInfoSistema() fills both lists from the mode, paths and
 * platform facts of that moment, so they are set before it is called. Until then a field reads
 * "?".
 */
#include "OptionsFixture.h"

#include "core/InstallPaths.h"
#include "support/FakeDisplay.h"
#include "support/FakeDrives.h"
#include "support/FakeMediaVolume.h"
#include "support/FakeSystemFacts.h"
#include "support/ScopedFake.h"
#include "toolbox/InfoSistema.h"

#include <QGuiApplication>

using platform::PathMap;

TEST_F(OptionsTest, InformationPageShowsTheFactsInItsFormats) {
    ScopedFake<FakeSystemFacts, platform::setSystemFacts> facts;
    ScopedFake<FakeDisplay, platform::setDisplay> display;
    ScopedFake<FakeDrives, platform::setDrives> drives;
    ScopedFake<FakeMediaVolume, platform::setMediaVolume> audio;
    facts.fake.administrator = true;
    facts.fake.connected = true;
    display.fake.mode = {1366, 768, 24};
    installPaths().PathRdb = "/srv/vt/";
    // Free space is looked up by folder, so the database path has to be set before it serves as
    // the key here.
    drives.fake.free.insert(installPaths().PathRdb, 123'456'789'012LL);
    audio.fake.device = false;
    OperateMode = omVtScClient;
    installPaths().PathMst = "/srv/vt/";
    installPaths().PathAll = "/srv/vt/Schede/";

    TInfoSistema info;
    // A named field already exists before loading, with a placeholder for its value.
    EXPECT_EQ(info.value("Info_SysOp"), "?");
    info.CaricaInfoSistema("Versione 1.00.007");

    const std::pair<const char*, QString> expected[] = {
        {"Info_SysOp", "Debian GNU/Linux 12 (bookworm)"},
        {"Info_SysUp", "6.1.0-18-amd64"},
        {"Info_NomPc", "AULA-01"},
        {"Info_NomUs", "docente"},
        {"Info_AccUs", "Amministratore (user)"},
        {"Info_IntCn", "Disponibile"},
        {"Info_NetIp", "192.168.1.20"},
        {"Info_WgrPc", "scuola.lan"},
        {"Info_CpuPc", "Intel Core i5-8250U CPU@ 1.60GHz"},
        {"Info_RamPc", "3584 MB"},
        {"Info_AudPc", "Non disponibile"},
        {"Info_VerVt", "Versione 1.00.007"},
        {"Info_MstDr", "/srv/vt/"},
        {"Info_AllDr", "/srv/vt/Schede/"},
        {"Info_ModOp", "omVtScClient"},
        {"Info_DskSp", "114,98 GB"},
        {"Info_VerFL", "Disabilitato"},
        {"Info_VerIE", QString::fromLatin1(qVersion())},
        {"Info_ScrDx", QGuiApplication::platformName()},
        {"Info_ScrSz", "1366x768px 24bit 60Hz"},
        {"Info_ScrVb", "i915 [8086:5917]"},
    };
    // The sizes are binary: 123,456,789,012 bytes divided by 1,073,741,824 give 114.978, shown as
    // 114,98 GB with a decimal comma.
    for (const auto& [name, value] : expected)
        EXPECT_EQ(info.value(name), value) << name;
    // The lists hold 23 rows for the 21 names checked above; the row with an empty label is a
    // spacer.
    EXPECT_EQ(info.Param_Info1.size(), 12);
    EXPECT_EQ(info.Param_Info2.size(), 11);
    EXPECT_EQ(info.Param_Info1.at(5).label, "");
    EXPECT_EQ(info.Param_Info2.at(5).label, "Spazio libero dei dati:");
    // Linux facts under Linux names: nothing of another system's vocabulary is left.
    for (const QList<TInfoField>* list : {&info.Param_Info1, &info.Param_Info2})
        for (const TInfoField& field : *list)
            for (const char* foreign : {"Windows", "IExplorer", "DirectX", "disco C"})
                EXPECT_FALSE(field.label.contains(QLatin1String(foreign))) << field.label.toStdString();
}

TEST_F(OptionsTest, RealFactsFillEveryField) {
    QDir().mkpath(PathMap::driveFolder('C'));
    opz.RW_Opzioni(ofmRead, "test");
    TInfoSistema info;
    info.CaricaInfoSistema("Versione 1.00.000");
    for (const QList<TInfoField>* list : {&info.Param_Info1, &info.Param_Info2}) {
        for (const TInfoField& field : *list) {
            // Spacer rows have no name and may stay empty; a named one must have lost its "?".
            if (!field.name.isEmpty()) {
                EXPECT_FALSE(field.value.isEmpty() || field.value == "?") << field.name.toStdString();
            }
        }
    }
    EXPECT_TRUE(script.shownDialogs().isEmpty());
}

TEST(InfoSistemaFormats, AdapterCaptionAndSizes) {
    // The maker is shortened to "Ms" and the driver model after it is dropped. The next two cases
    // remove padding and a revision in round brackets, but keep an identifier in square ones.
    EXPECT_EQ(shortAdapterCaption("Standard VGA (Microsoft Corporation - WDDM v1.2)"), "Standard VGA (Ms)");
    EXPECT_EQ(shortAdapterCaption("Radeon HD 5450     (rev 2)"), "Radeon HD 5450");
    EXPECT_EQ(shortAdapterCaption("virtio_gpu [1af4:1050]"), "virtio_gpu [1af4:1050]");
    EXPECT_EQ(gigabytesText(123'456'789'012LL), "114,98 GB");
    EXPECT_EQ(gigabytesText(2LL * 1024 * 1024 * 1024), "2 GB");
    // 1,610,612,736 bytes are exactly 1.5 GB. Trailing zeros are left out, so it is neither "1,50"
    // here nor "2,00" above.
    EXPECT_EQ(gigabytesText(1'610'612'736LL), "1,5 GB");
    // Large sizes stay in GB and get no thousands separator.
    EXPECT_EQ(gigabytesText(2'000LL * 1024 * 1024 * 1024), "2000 GB");
}
