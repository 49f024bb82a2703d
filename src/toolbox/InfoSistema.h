#pragma once

#include <QList>
#include <QString>

// One labelled value of the information page; a field without a name is the empty line between
// groups of fields.
struct TInfoField {
    QString name;
    QString label;
    QString value;
};

// The facts about the station and the installation that the options window shows on its first
// page, in two lists. Every value reads "?" until CaricaInfoSistema has run.
class TInfoSistema {
public:
    TInfoSistema();

    QList<TInfoField> Param_Info1;
    QList<TInfoField> Param_Info2;

    // Reads the facts again. versionText is the version as the login window shows it.
    void CaricaInfoSistema(const QString& versionText);

    QString value(const QString& name) const;

private:
    void setValue(const QString& name, const QString& value);
};

// A display adapter's caption as the page shows it: a driver vendor's long name is shortened and
// the blank padding some drivers add is cut off.
QString shortAdapterCaption(const QString& caption);
// Bytes as gigabytes with up to two decimals in the locale's number format: "114,98 GB".
QString gigabytesText(qint64 bytes);
