/*
 * Builds the application's own packages and publishes the host through a global pointer. The
 * constructor creates the five packages, fills the system messages and, unless told to wait, reads
 * the skin pictures; otherwise LoadSkin must be called later. Destruction raises a global closing
 * flag for as long as the packages are being deleted.
 */
#include "packages/JfPkgHost.h"

#include "packages/JfPictureKinds.h"
#include "packages/JfPkgImages.h"
#include "packages/JfPkgStrings.h"
#include "packages/JfPkgVars.h"

#include <QDir>
#include <QFile>

#include <utility>

namespace {

JfPkgHost* hostInstance = nullptr;
bool hostClosing = false;

// The messages the packages word their errors with, by number.
const std::pair<int, const char*> kSystemMessages[] = {
    {3, "Manca la specifica dell'archivio"},
    {4, "Manca la specifica dell'estensione"},
    {22, "Numero identificativo ' %d ' non corretto."},
    {23, "Numero identificativo ' %d ' troppo grande"},
    {24, "Numero identificativo ' %d ' già esistente"},
    {27, "Numero identificativo ' %s ' non corretto"},
    {28, "Numero identificativo ' %s ' già esistente"},
    {29, "Patch non modificata. (PkgVars)"},
    {30, "Patch '%s' incorretta. (PkgVars)"},
    {31, "File ' %s ' non corretto. (PkgVars)"},
    {32, "Versione del file ' %s ' incorretta. (PkgVars)"},
    {38, "Estensione '%s' non sopportata"},
    {39, "File ' %s ' non corretto. (PkgImages)"},
    {40, "Versione del file ' %s ' incorretta. (PkgImages)"},
    {46, "File ' %s ' non corretto. (PkgStrings)"},
    {47, "Versione del file ' %s ' incorretta. (PkgStrings)"},
    {67, "Nome del package incorretto"},
};

const char* const kSkinFolder = ":/skin/user/";

// The host becomes the package's QObject parent, but its destructor deletes the packages itself
// rather than leaving them to QObject.
template <class Package> Package* makePackage(QObject* host, const char* componentName, const char* pkgName) {
    auto* package = new Package(host);
    package->setObjectName(QLatin1String(componentName));
    package->BeginLoading(); // the reserved names are the host's to give
    package->SetPkgName(QLatin1String(pkgName));
    package->EndLoading();
    return package;
}

} // namespace

// Outside any namespace: the resource's registration function is a global one.
static void initSkinResource() {
    Q_INIT_RESOURCE(JfPkgSkin);
}

JfPkgHost::JfPkgHost(Skin skin)
    : m_systemImages(makePackage<TJfPkgImages>(this, "SystemImages", "System")),
      m_userImages(makePackage<TJfPkgImages>(this, "UserImages", "User")),
      m_systemStrings(makePackage<TJfPkgStrings>(this, "SystemStrings", "System")),
      m_userStrings(makePackage<TJfPkgStrings>(this, "UserStrings", "User")),
      m_userVars(makePackage<TJfPkgVars>(this, "UserVars", "User")) {
    setObjectName(QStringLiteral("Application"));
    hostInstance = this;
    m_systemStrings->BeginLoading();
    for (const auto& [id, text] : kSystemMessages)
        m_systemStrings->Messages()->Add(id, QString::fromUtf8(text));
    m_systemStrings->EndLoading();
    if (skin == Skin::Now)
        LoadSkin();
}

JfPkgHost::~JfPkgHost() {
    // The flag must cover the deletes below. Left to QObject's destructor, the packages would go
    // only after it had dropped back to false.
    hostClosing = true;
    delete m_userVars;
    delete m_userStrings;
    delete m_systemStrings;
    delete m_userImages;
    delete m_systemImages;
    // A host made later has taken over the pointer and must keep it.
    if (hostInstance == this)
        hostInstance = nullptr;
    hostClosing = false;
}

JfPkgHost* JfPkgHost::instance() {
    return hostInstance;
}

bool JfPkgHost::IsClosing() {
    return hostClosing;
}

// The skin pictures are compiled in, one file per picture named by its Id.
void JfPkgHost::LoadSkin() {
    if (m_skinLoaded)
        return;
    // Set before any reading, so a second call does nothing even if some pictures could not be
    // read.
    m_skinLoaded = true;
    // The folder below lies in this resource and can be listed only once it is registered.
    initSkinResource();
    const JfPictureKind* png = jfpkg::pictureKindByName(QStringLiteral("TPngImage"));
    m_userImages->BeginLoading();
    const QDir folder{QLatin1String(kSkinFolder)};
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        bool numbered = false;
        // Cuts off ".png": "12.png" gives Id 12, while "logo.png" is no number and is skipped. Add
        // also answers null for an Id above 9999 or already taken, and the file is then passed
        // over.
        const int id = name.chopped(4).toInt(&numbered);
        TJfPkgImagesImage* item = numbered ? m_userImages->Images()->Add(id) : nullptr;
        QFile file(folder.filePath(name));
        if (item && file.open(QIODevice::ReadOnly))
            item->LoadFromStream(file, png);
    }
    m_userImages->EndLoading();
    // The compiled-in pictures are the package's starting state, not a change to be saved.
    m_userImages->SetModified(false);
}
