#include "students/ArchiviMessiDaParte.h"

#include "platform/Clock.h"
#include "students/QuizFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString nomeLibero(const QString& nome, const QString& marca) {
    QString candidato = nome + marca;
    for (int n = 2; QFileInfo::exists(candidato); ++n)
        candidato = nome + marca + QLatin1Char('-') + QString::number(n);
    return candidato;
}

// The file's new name, or empty with the reason in errore.
QString sposta(const QString& nome, const QString& marca, QString& errore) {
    const QString nuovo = nomeLibero(nome, marca);
    QFile file(nome);
    if (file.rename(nuovo))
        return nuovo;
    errore = file.errorString();
    return {};
}

} // namespace

ArchiviMessiDaParte MettiDaParteArchiviAllievo(int codice) {
    const QString marca = QStringLiteral(".bad-") + platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString archivio = GetNameArkAllievo(codice);
    const QString storico = GetNameArkStorico(codice);
    ArchiviMessiDaParte esito;
    esito.archivio = sposta(archivio, marca, esito.errore);
    if (esito.archivio.isEmpty())
        return esito;
    if (QFileInfo::exists(storico)) {
        esito.storico = sposta(storico, marca, esito.errore);
        // A history left in place would be replaced by the new, empty one: nothing moves then.
        if (esito.storico.isEmpty()) {
            QFile::rename(esito.archivio, archivio);
            esito.archivio.clear();
            return esito;
        }
    }
    esito.riuscito = true;
    return esito;
}
