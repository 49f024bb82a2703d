/*
 * Looks for a symbolic link first at the stick folder itself, then among its entries, and returns
 * the refusal text for the first one found, which WriteFileKey shows and logs before it copies
 * anything.
 */
#include "stick/model/StickLinks.h"

#include "platform/PathMap.h"

#include <QDir>
#include <QFileInfo>

QString CollegamentoSullaChiavetta(const QString& cartellaKey) {
    if (cartellaKey.isEmpty())
        return {};
    // The trailing slash goes first: fileName() of "x/Vantorigo/" is empty, and both refusals name
    // the folder by it.
    const QString cartella = platform::PathMap::resolve(QDir::cleanPath(cartellaKey));
    const QString nome = QFileInfo(cartella).fileName();
    const auto rifiuto = [](const QString& cosa) {
        return QStringLiteral("Chiavetta rifiutata: ") + cosa +
               QString::fromUtf8(" è un collegamento simbolico, sulla chiavetta non è stato letto né modificato "
                                 "nulla.");
    };
    if (QFileInfo(cartella).isSymLink())
        return rifiuto(QStringLiteral("la cartella \"") + nome + QLatin1Char('"'));
    // Every entry, broken links and special files included: the names are listed, never followed.
    const QDir dir(cartella);
    // A folder that does not exist yet lists nothing and so ends in the empty answer.
    for (const QFileInfo& voce :
         dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (voce.isSymLink())
            return rifiuto(QStringLiteral("il file \"") + nome + QLatin1Char('/') + voce.fileName() + QLatin1Char('"'));
    return {};
}
