#include "maintenance/model/InfoBakUpd.h"

#include "core/Globals.h"

#include <QLocale>

QString TestoDataBakUpd(const QDateTime& quando) {
    if (!quando.isValid() || quando == DataNulla)
        return {};
    QString testo =
        QLocale(QLocale::Italian, QLocale::Italy).toString(quando, QStringLiteral("dddd d MMMM yyyy, hh:mm"));
    if (!testo.isEmpty() && testo[0] >= u'a' && testo[0] <= u'z')
        testo[0] = testo[0].toUpper();
    return testo;
}
