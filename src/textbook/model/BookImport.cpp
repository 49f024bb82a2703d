/*
 * Builds a manual's book package from a folder of numbered JPEG files. The caller picks an entry
 * of manuals(), shows confirmText, then passes sourceFolder to importa and its Outcome to
 * reportLines. Pages are gathered in a separate package, and the open book is reloaded only after
 * that package has been saved.
 */
#include "textbook/model/BookImport.h"

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgImagesImage.h"

#include <QDir>
#include <QFileInfo>

namespace bookimport {

// The viewer uses the position in this table as its button index. The table is static, so
// references to its entries stay valid.
const std::array<Manual, 5>& manuals() {
    static const std::array<Manual, 5> table = {{
        {"BtImportPagesAB", "AB", "AB", "Book Vantorigo AB - 10.2018", 219, "BKM2013.PIM"},
        {"BtImportPagesAM", "AM", "AM", "Book Vantorigo AM - 03.2018", 186, "BKC2014.PIM"},
        {"BtImportPagesCD", "CDE", "CDE", "Book Vantorigo CD - 09.2016", 351, "BKS2016.PIM"},
        {"BtImportPagesCQ", "CQC", "CQC", "Book Vantorigo CQ", 475, "BKQ2015.PIM"},
        {"BtImportPagesKB", "CAP", "CAP-B", "Book Vantorigo KB", 117, "BKK2020.PIM"},
    }};
    return table;
}

QString sourceFolder(const Manual& manual) {
    const QString root = qEnvironmentVariable("VANTORIGO_BOOK_SOURCE");
    if (root.isEmpty())
        return {};
    return QDir(root).filePath(QString::fromUtf8(manual.cartella)) + QLatin1Char('/');
}

QString confirmText(const Manual& manual, const QString& pathLib) {
    return QStringLiteral("Importazione pagine del libro ") + QString::fromUtf8(manual.parola) +
           QStringLiteral(": \"") + sourceFolder(manual) + QStringLiteral("\" - formato: \"PagXxx.Jpg\" 460x653 px\n") +
           QStringLiteral("L'operazione sovrascriverà il file ") + pathLib + QString::fromUtf8(manual.pacchetto) +
           QLatin1Char('.');
}

Outcome importa(const Manual& manual, const QString& source, const QString& pathLib, TJfPkgImages& book) {
    Outcome outcome;
    TJfPkgImages imported;
    // With pagine 117 the names tried run from Pag0.jpg to Pag116.jpg. An empty source skips the
    // loop, which would otherwise look for these names in the working directory.
    for (int id = 0; id < manual.pagine && !source.isEmpty(); ++id) {
        const QString name = QStringLiteral("Pag") + QString::number(id) + QStringLiteral(".jpg");
        const QString file = source + name;
        // Gaps in the numbering are allowed: a missing file is passed over and not listed in
        // `skipped`, which is for files that exist but fail to load or decode.
        if (!QFileInfo(file).isFile())
            continue;
        TJfPkgImagesImage* item = imported.Images()->Add(id);
        if (!item)
            continue;
        // A page the viewer could not decode would fail every time it is shown. Decoded apart from
        // the item, which would otherwise keep every page's pixels until the save.
        if (!item->LoadFromFile(file) || item->Empty() ||
            jfpkg::readerPicture(*item->GraphicClass(), item->ReadNativeStream()).isNull()) {
            delete item;
            outcome.skipped << name;
            continue;
        }
        ++outcome.importate;
    }
    outcome.nelPacchetto = imported.Images()->Count();
    // Saving now would replace the existing package with an empty one, so it stops before the
    // target is touched.
    if (outcome.importate == 0) {
        outcome.errore = QStringLiteral("Nessuna pagina importata: ") + QString::fromUtf8(manual.pacchetto) +
                         QStringLiteral(" non modificato.");
        return outcome;
    }
    const QString target = pathLib + QString::fromUtf8(manual.pacchetto);
    QString error;
    if (!imported.SaveToFile(target, &error)) {
        outcome.errore = error;
        return outcome;
    }
    outcome.salvato = true;
    // Reads back the file just saved, so the viewer's own package object takes the new pages and
    // pointers to it stay valid.
    book.LoadFromFile(target);
    return outcome;
}

QStringList reportLines(const Manual& manual, const Outcome& outcome, const QString& pathLib) {
    const QString parola = QString::fromUtf8(manual.parola);
    const QString pacchetto = QString::fromUtf8(manual.pacchetto);
    QStringList lines;
    if (!outcome.salvato) {
        lines = {QStringLiteral("Attenzione errore durante l'importazione delle pagine libro ") + parola,
                 outcome.errore};
    } else {
        lines = {QStringLiteral("Ok, fine importazione ") + parola,
                 QStringLiteral("Pagine previste: ") + QString::number(manual.pagine),
                 QStringLiteral("Pagine importate: ") + QString::number(outcome.importate),
                 QStringLiteral("Pagine in ") + pacchetto + QStringLiteral(": ") +
                     QString::number(outcome.nelPacchetto),
                 QString(),
                 QStringLiteral("File: ") + pathLib + pacchetto};
    }
    // Added after success and failure alike, so unreadable files are named even when no page was
    // imported.
    if (!outcome.skipped.isEmpty())
        lines << QStringLiteral("Pagine saltate, non leggibili come immagini JPEG: ") +
                     outcome.skipped.join(QStringLiteral(", "));
    return lines;
}

} // namespace bookimport
