/*
 * Keeps the list of USB sticks under drive letters, and ejects, formats, inspects or cleans the
 * one asked for. The list must be loaded first, because a unit such as "E:" is turned into a mount
 * folder only through it; the folder is then matched against the volumes the platform reports at
 * that moment, so a stick pulled out since is no longer found. The letters given out live in one
 * table shared by all the objects of the process and are passed on to the path map. Eject and
 * format leave their outcome as a sentence in LbSpKeyDrv and sound a beep.
 */
#include "stick/model/KeyDrives.h"

#include "core/Globals.h"
#include "core/InstallPaths.h"
#include "core/Log.h"
#include "dataset/ClientDataSet.h"
#include "platform/AppDirs.h"
#include "platform/PathMap.h"
#include "toolbox/TrkTools.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

namespace {

using platform::PathMap;
using platform::RemovableVolume;

// The letters this window gave to sticks, so that a stick pulled out gives its letter back.
QHash<QChar, QString>& lettereAssegnate() {
    // Lives as long as the process, so a stick keeps its letter from one reload to the next, even
    // across different objects.
    static QHash<QChar, QString> lettere;
    return lettere;
}

// Dropping the trailing slash and redundant parts lets mount folders be compared as plain strings.
QString senzaBarra(const QString& folder) {
    return QDir::cleanPath(folder);
}

// The letter a mount folder goes by: the one of "<root>/X", the one it already had, or the first
// letter from D: that nothing else uses.
QChar letteraPer(const QString& mount, const QSet<QChar>& usate) {
    const QString root = senzaBarra(PathMap::root());
    // With a root of "/drives", a stick on "/drives/e" goes by E. Letters before D are not
    // accepted here, and such a folder gets another letter below.
    if (QFileInfo(mount).path() == root) {
        const QString nome = QFileInfo(mount).fileName();
        if (nome.size() == 1 && nome.at(0).isLetter() && nome.at(0).toUpper() >= QLatin1Char('D'))
            return nome.at(0).toUpper();
    }
    // An earlier letter is kept only if no other volume has taken it during this same pass.
    for (auto it = lettereAssegnate().cbegin(); it != lettereAssegnate().cend(); ++it)
        if (it.value() == mount && !usate.contains(it.key()))
            return it.key();
    // Letters of sticks just pulled out are still in the table at this point, so they are not
    // reused in the same pass: if E has gone and a new stick arrives, the new one gets a different
    // letter.
    for (char c = 'D'; c <= 'Z'; ++c) {
        const QChar lettera = QLatin1Char(c);
        if (usate.contains(lettera) || lettereAssegnate().contains(lettera))
            continue;
        // A letter whose folder exists in the tree belongs to that folder.
        if (QFileInfo(root + QLatin1Char('/') + lettera).exists())
            continue;
        return lettera;
    }
    // The null letter means D to Z are all taken; the caller then leaves the volume out of the
    // list.
    return {};
}

// Accepts a unit with anything after the colon, so " e:/x" becomes "E:". Whatever does not start
// with a letter and a colon gives an empty string, which callers treat as no unit.
QString unitaDi(const QString& unita) {
    const QString t = unita.trimmed();
    return t.size() >= 2 && t.at(0).isLetter() && t.at(1) == QLatin1Char(':') ? t.left(2).toUpper() : QString();
}

// Folders a format must never wipe: the system's and the program's.
QStringList cartelleProtette() {
    QStringList cartelle{QStringLiteral("/"), QDir::homePath(), QStringLiteral("/home"), platform::executableDir()};
    for (const QString* folder :
         {&installPaths().PathRdb, &installPaths().PathPrg, &installPaths().PathMst, &installPaths().PathAll,
          &installPaths().PathStu, &installPaths().PathSgn, &installPaths().PathFot, &installPaths().PathLib,
          &installPaths().PathCrs, &installPaths().PathVid, &installPaths().PathVrp, &installPaths().PathAud,
          &installPaths().PathHtm, &installPaths().PathBak})
        if (!folder->isEmpty())
            cartelle << PathMap::toLocal(*folder);
    // Links are resolved so that a folder reached by two routes compares equal. A folder that does
    // not exist has no canonical path and keeps the one it was given.
    QStringList canoniche;
    for (const QString& c : cartelle) {
        const QString canonica = QFileInfo(c).canonicalFilePath();
        canoniche << senzaBarra(canonica.isEmpty() ? c : canonica);
    }
    return canoniche;
}

// Refuses a mount that is a protected folder or holds one. The reverse is allowed: with "/home"
// protected, a stick on "/home/u/stick" can still be formatted.
bool contieneCartellaProtetta(const QString& mount) {
    const QString canonica = QFileInfo(mount).canonicalFilePath();
    const QString m = senzaBarra(canonica.isEmpty() ? mount : canonica);
    // The root needs its own test, since adding a slash to it gives "//", which no cleaned path
    // starts with.
    if (m == QLatin1String("/"))
        return true;
    // The added slash keeps the match on whole folder names, so "/media/us" is not taken to hold
    // "/media/user".
    for (const QString& p : cartelleProtette())
        if (p == m || p.startsWith(m + QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

// Returns the number of sticks listed, those not ready included and the "Nessuna unità" entry left
// out.
int TKeyDrives::CaricaListaDrives() {
    const QList<RemovableVolume> volumi = platform::drives().removableVolumes();
    QSet<QChar> usate;
    QList<QPair<QChar, RemovableVolume>> conLettera;
    for (const RemovableVolume& v : volumi) {
        if (!v.removableUsb)
            continue;
        const QChar lettera = letteraPer(v.mountFolder, usate);
        if (lettera.isNull())
            continue;
        usate.insert(lettera);
        conLettera.append({lettera, v});
    }
    // Letters of sticks gone are free again.
    for (auto it = lettereAssegnate().begin(); it != lettereAssegnate().end();) {
        if (usate.contains(it.key())) {
            ++it;
            continue;
        }
        PathMap::setDriveFolder(it.key(), QString());
        it = lettereAssegnate().erase(it);
    }
    // Highest letter first, which also decides the default choice below: with E and F both ready,
    // F is selected.
    std::sort(conLettera.begin(), conLettera.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    // This first entry is always there; its empty caption stands for no choice, and the count
    // returned subtracts it.
    voci = {TVoceDrive{QString(), QString::fromUtf8("Nessuna unità"), QString()}};
    QString daSelezionare;
    bool sceltaPronta = false;
    for (const auto& [lettera, v] : conLettera) {
        PathMap::setDriveFolder(lettera, v.mountFolder);
        lettereAssegnate().insert(lettera, v.mountFolder);
        TVoceDrive voce{QString(lettera) + QLatin1Char(':'), QString(), v.mountFolder};
        if (v.ready()) {
            voce.info = v.label.isEmpty() ? QStringLiteral("USB Key") : v.label;
            if (daSelezionare.isEmpty())
                daSelezionare = voce.caption;
            sceltaPronta = sceltaPronta || voce.caption == selezionata;
        } else {
            voce.info = QStringLiteral("Non pronto");
        }
        voci.append(voce);
    }
    // The drive the teacher works on stays chosen while its stick is there.
    if (!sceltaPronta)
        selezionata = daSelezionare;
    return static_cast<int>(voci.size()) - 1;
}

// Reloads the list and moves the choice to a stick that has just appeared, even if another was
// selected. Captions are compared, so one already listed as not ready does not count as new when
// it becomes ready.
int TKeyDrives::AggiornaLista() {
    QSet<QString> prima;
    for (const TVoceDrive& voce : voci)
        prima.insert(voce.caption);
    const int quante = CaricaListaDrives();
    for (const TVoceDrive& voce : voci) {
        // The info text doubles as the state, so this string must stay the same as the one written
        // while loading.
        const bool pronta = !voce.caption.isEmpty() && voce.info != QLatin1String("Non pronto");
        if (pronta && !prima.contains(voce.caption)) {
            selezionata = voce.caption;
            break;
        }
    }
    return quante;
}

bool TKeyDrives::SoloRegistrate() {
    return !platform::drives().actsOnDevices();
}

// The folder comes from the loaded list but the volume from a new query, so label and readiness
// are current.
std::optional<RemovableVolume> TKeyDrives::volume(const QString& unita) const {
    const QString mount = cartella(unita);
    if (mount.isEmpty())
        return std::nullopt;
    for (const RemovableVolume& v : platform::drives().removableVolumes())
        if (senzaBarra(v.mountFolder) == mount)
            return v;
    return std::nullopt;
}

QString TKeyDrives::cartella(const QString& unita) const {
    const QString u = unitaDi(unita);
    if (u.isEmpty())
        return {};
    for (const TVoceDrive& voce : voci)
        if (voce.caption == u)
            return senzaBarra(voce.mountFolder);
    return {};
}

bool TKeyDrives::DrivePronto(const QString& unita) const {
    const auto v = volume(unita);
    return v && v->ready();
}

bool TKeyDrives::EspelliDrive(const QString& unita) {
    const QString u = unitaDi(unita);
    if (u.isEmpty()) {
        LbSpKeyDrv = QString::fromUtf8("Unità removibile non disponibile");
        return false;
    }
    const QString mount = cartella(u);
    bool espulsa = false;
    // Up to four tries, with a pause before each one but the first. A unit not in the list has no
    // folder and gets no try.
    for (int tentativo = 0; tentativo < 4 && !mount.isEmpty(); ++tentativo) {
        if (tentativo > 0) {
            // The local event loop keeps the window alive during the pause. Other events run
            // meanwhile and may even reload the list, which is why the volume is looked up again
            // before each try.
            QEventLoop attesa;
            QTimer::singleShot(intervalloEspulsioneMs, &attesa, &QEventLoop::quit);
            attesa.exec();
        }
        // A stick pulled out meanwhile is not there to eject.
        if (!volume(u))
            break;
        if (platform::drives().eject(mount)) {
            espulsa = true;
            break;
        }
    }
    if (espulsa) {
        LbSpKeyDrv = SoloRegistrate()
                         ? QString::fromUtf8("Modalità sicura: l'unità ") + u +
                               QString::fromUtf8(" non è stata disconnessa, la richiesta è stata "
                                                 "solo registrata.")
                         : QString::fromUtf8("L'unità ") + u + QStringLiteral(" può essere ora estratta in sicurezza.");
        PlayBeep(5);
    } else {
        LbSpKeyDrv = QStringLiteral("Attenzione! L'unità ") + u + QStringLiteral(" risulta bloccata.");
        PlayBeep(2);
    }
    return espulsa;
}

bool TKeyDrives::FormattaDrive(const QString& unita, const std::function<bool()>& conferma) {
    const QString u = unitaDi(unita);
    if (u.isEmpty()) {
        LbSpKeyDrv = QString::fromUtf8("Unità removibile non disponibile");
        return false;
    }
    const auto v = volume(u);
    // The order matters: the teacher is asked only once the volume is known to be a ready USB
    // stick holding no protected folder, and formatting comes last. Without a callback there is no
    // consent and nothing is formatted. The old label is kept if there was one.
    const bool formattata =
        v && v->removableUsb && v->ready() && !contieneCartellaProtetta(v->mountFolder) && conferma && conferma() &&
        platform::drives().format(v->mountFolder, v->label.isEmpty() ? QStringLiteral("VANTORIGO") : v->label);
    if (formattata) {
        LbSpKeyDrv = SoloRegistrate() ? QString::fromUtf8("Modalità sicura: l'unità ") + u +
                                            QString::fromUtf8(" non è stata formattata, la richiesta è stata "
                                                              "solo registrata.")
                                      : QString::fromUtf8("L'unità ") + u + QString::fromUtf8(" è stata formattata");
        PlayBeep(5);
    } else {
        LbSpKeyDrv = QString::fromUtf8("L'unità ") + u + QString::fromUtf8(" non è stata formattata");
        PlayBeep(2);
    }
    return formattata;
}

// Returns the code as the four digits of the file name, "0042" for VTK0042.RKD, or empty when no
// archive opens with records. An archive that is a link is passed over.
QString TKeyDrives::archivioAllievoSu(const QString& mountFolder) {
    const QDir cartella(PathMap::resolve(mountFolder + QStringLiteral("/Vantorigo")));
    static const QRegularExpression nome(QStringLiteral("^VTK(\\d{4})\\.RKD$"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QFileInfo& file : cartella.entryInfoList(QDir::Files)) {
        const auto corrisponde = nome.match(file.fileName());
        if (!corrisponde.hasMatch() || file.isSymLink())
            continue;
        ClientDataSet archivio;
        if (archivio.LoadFromFile(file.filePath()) && !archivio.IsEmpty())
            return corrisponde.captured(1);
    }
    return {};
}

// The history is tried first, and one record in it is enough. For code 42 that is STK0042.RKD; if
// it is missing or empty, the archive VTK0042.RKD decides.
bool TKeyDrives::risposteAllievoSu(const QString& mountFolder, int codice) {
    const QString cartella = PathMap::withTrailingSlash(mountFolder) + QStringLiteral("Vantorigo/");
    const QString numero = QStringLiteral("%1.RKD").arg(codice, 4, 10, QLatin1Char('0'));
    ClientDataSet storico;
    if (storico.LoadFromFile(PathMap::resolveFile(cartella, QStringLiteral("STK") + numero)) && !storico.IsEmpty())
        return true;
    ClientDataSet archivio;
    // False therefore covers both an archive that does not load and one without dates.
    if (!archivio.LoadFromFile(PathMap::resolveFile(cartella, QStringLiteral("VTK") + numero)))
        return false;
    const QStringList date = {QStringLiteral("dtNormali"), QStringLiteral("dtDifficili"), QStringLiteral("dtEsame")};
    for (archivio.First(); !archivio.Eof(); archivio.Next())
        for (const QString& campo : date)
            if (archivio.FindField(campo) && !archivio.FieldByName(campo).IsNull())
                return true;
    return false;
}

// Deletes only the program's folder and the three named files in the root; the rest of the stick
// stays. False can mean that nothing was touched, as when consent is refused, or that some
// deletion failed after others succeeded.
bool TKeyDrives::PulisciChiavetta(const QString& unita, const std::function<bool(const QString&)>& conferma) {
    const auto v = volume(unita);
    if (!v || !v->ready())
        return false;
    const QString mount = senzaBarra(v->mountFolder);
    const QString codice = archivioAllievoSu(mount);
    // Consent is asked only when a student's archive would be lost, and a missing callback counts
    // as a refusal.
    if (!codice.isEmpty() && !(conferma && conferma(codice)))
        return false;
    bool ok = true;
    const QFileInfo programma(PathMap::resolve(mount + QStringLiteral("/Vantorigo")));
    // A link is removed as a link: nothing it points to is touched.
    if (programma.isSymLink())
        ok = QFile::remove(programma.filePath());
    else if (programma.isDir())
        ok = rkTools.DelDir(programma.filePath());
    for (const QString& nome : {QStringLiteral("Vantorigo.exe"), QStringLiteral("Contenuti Vantorigo USB au.exe"),
                                QStringLiteral("Contenuti Vantorigo USB bp.exe")}) {
        const QFileInfo file(PathMap::resolveFile(mount + QLatin1Char('/'), nome));
        // Links are tested apart because isFile follows them and is false for one whose target is
        // gone. The removal stands before the && so that an earlier failure does not skip it.
        if (file.isSymLink() || file.isFile())
            ok = QFile::remove(file.filePath()) && ok;
    }
    return ok;
}
