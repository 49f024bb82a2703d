/*
 * Builds the audio folder path for a language and the text that lists the installed contents. Both
 * depend on their arguments alone, apart from the text table.
 */
#include "engine/MenuContents.h"

#include "core/TextTable.h"

QString contentsAudioFolder(const QString& pathAud, TLinguaggioId language) {
    switch (language) {
    case LiNoAudio:
        return {};
    case liFrancese:
        return pathAud + QStringLiteral("Francese/");
    case liTedesco:
        return pathAud + QStringLiteral("Tedesco/");
    case liSloveno:
        return pathAud + QStringLiteral("Sloveno/");
    // Leaves the switch to share the last return, which also serves a value that has no case.
    case liItaliano:
        break;
    }
    return pathAud + QStringLiteral("Italiano/");
}

QString contentsNotice(bool book, bool photo, bool audio, int idLingua) {
    QString which;
    // Larger combinations come first: tested earlier, photo alone would also catch book with
    // photo.
    if (book && photo && audio)
        which = QStringLiteral("book + photo + audio");
    else if (book && photo)
        which = QStringLiteral("book + photo");
    else if (book && audio)
        which = QStringLiteral("book + audio");
    else if (photo && audio)
        which = QStringLiteral("photo e audio");
    else if (photo)
        which = QStringLiteral("photo");
    else if (audio)
        which = QStringLiteral("audio");
    else if (book)
        which = QStringLiteral("book");
    else
        return tableText(Txt::NessunContenutoMultimediale, idLingua);
    // The table texts surround the list and must bring their own blanks, as none are added here.
    return tableText(Txt::ContenutiMultimediali, idLingua) + which +
           tableText(Txt::GiaInstallatiEDisponibili, idLingua);
}
