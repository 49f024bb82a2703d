#include "admin/InfoBakUpd.h"

#include "core/Globals.h"

#include <QLocale>

QString TestoDataBakUpd(const QDateTime& quando) {
    // The settings file keeps dates with a two-digit year: the empty date comes back as 2000.
    const QString comeSalvata = QStringLiteral("dd/MM/yy hh:mm:ss");
    if (!quando.isValid() || quando.toString(comeSalvata) == DataNulla.toString(comeSalvata))
        return {};
    QString testo =
        QLocale(QLocale::Italian, QLocale::Italy).toString(quando, QStringLiteral("dddd d MMMM yyyy, hh:mm"));
    if (!testo.isEmpty() && testo[0] >= u'a' && testo[0] <= u'z')
        testo[0] = testo[0].toUpper();
    return testo;
}
