#pragma once

#include <QString>

#include <functional>

namespace platform {
class VolumeControl;
}

// The toolbox's media volume, clip masking, data-file probes and statement triplets.
class TrkToolsMedia {
public:
    // --- Clip masking ---------------------------------------------------------------------------
    // The players read masked clips through platform::MaskedClipReader and never rename them;
    // these conversions serve the stick and import tools. Each changes a file only when it
    // exists, has the exact upper-case extension of its kind, begins with the bytes expected and
    // the converted name is free; the first bytes are rewritten and the file renamed, or nothing
    // is changed at all. True when converted.
    bool ConvRkvToAvi(const QString& NomeFile); // ".RKV" -> ".MPG", ".RKA" -> ".AVI"
    bool ConvAviToRkv(const QString& NomeFile); // ".MPG" -> ".RKV", ".AVI" -> ".RKA"
    bool ConvRksToAvc(const QString& NomeFile); // ".RKS" -> ".MP4"
    bool ConvAvcToRks(const QString& NomeFile); // ".MP4" -> ".RKS"
    // Of a clip mark "start/end": Mode 1 the start (empty without "/"), Mode 0 the end (the whole
    // mark without "/"), any other Mode empty.
    static QString EstraiDaEdl(const QString& MarkEdl, int Mode);

    // --- Audio ----------------------------------------------------------------------------------
    bool TestAudio();
    // The program's sound volume, left and right 0..65535; a failure is logged and shown.
    bool SetWaveVolumeWAV(quint16 LVol, quint16 RVol);
    bool GetWaveVolumeWAV(quint32& LVol, quint32& RVol);
    // A player's own volume on the 0..1000 scale; a negative value is refused with a log line.
    void SetMpVolume(platform::VolumeControl* MP, int Volume);
    int GetMpVolume(platform::VolumeControl* MP);

    // --- Data-file probes: False at once for a missing file ---------------------------------------
    bool TestCds(const QString& DbToTest);                 // a data set with at least one record
    bool TestRkd(const QString& DbToTest, int RecNumTest); // a data set with at least RecNumTest
    bool TestXml(const QString& FlToTest);                 // XML with more than one top-level node
    bool TestRec(const QString& FlToTest);                 // at least one students-list record
    bool TestStr(const QString& FlToTest);                 // at least one text line
    bool TestBin(const QString& FlToTest);                 // more than 512000 bytes
    // The file's folder takes a new sub-folder and lets it go again.
    bool TestRdo(const QString& FlToTest);

    // --- Three-statement groups of the CIG and CAP-B sheets ---------------------------------------
    bool PrimaAffdellaTerzina(int ANumQuesito);
    bool SecondaAffdellaTerzina(int ANumQuesito);
    bool TerzaAffdellaTerzina(int ANumQuesito);
    // The statement at this position differs from the earlier ones of its group (always for the
    // first of a group).
    bool NonPresenteNellaTerzina(int ANumQuesito);
    // The quiz form lends the sheet being taken: the IdMaster at a position 1..70.
    void SetExamSheet(std::function<int(int posizione)> idMasterAt) { m_idMasterAt = std::move(idMasterAt); }

private:
    bool positionTest(int position, int remainder, const QString& routine);

    std::function<int(int)> m_idMasterAt;
};
