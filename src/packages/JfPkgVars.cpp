/*
 * Implements a package of variables: a tree of typed values addressed by path, with its reading
 * and writing as a stream. The public calls run the private find and add inside jfpkg::guard,
 * which hands raised failures back through the error argument. Typed writes go through add, which
 * makes missing folders, and then a setter of the item; typed reads find the item and let it
 * convert its value. Loading parses the stream into plain records first and only then replaces the
 * tree.
 */
#include "packages/JfPkgVars.h"

#include "core/Log.h"
#include "packages/JfPkgError.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgRegistry.h"
#include "platform/PathMap.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

constexpr qint32 kEndOfList = 0;
constexpr qint32 kLeaf = 1;
constexpr qint32 kWithChildren = 2;

// Function-local statics are built on first use. The registry comes first because kind refers to
// it, and it is therefore also destroyed after kind.
const TJfPkgInfo::Kind& varsKind() {
    static JfPkgRegistry registry;
    static const TJfPkgInfo::Kind kind{"JfPkgVars", TJfPkgVars::Version, jfpkg::msgBadVarsFile,
                                       jfpkg::msgBadVarsVersion, registry};
    return kind;
}

// Parts cut at "/" and "\"; a separator at the very end adds no part, so "A/" is "A".
QStringList splitPath(const QString& path) {
    // Empty parts elsewhere are kept: "/A" gives "" and "A", and "A//B" gives "A", "" and "B".
    // find compares such parts like any name, while add refuses them.
    QStringList parts;
    QString part;
    for (const QChar c : path) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        parts.append(part);
    return parts;
}

// One entry of a stream, held until the whole stream has been read.
struct ParsedVar {
    QString name;
    TJfPkgVarsItemType type = vitDirectory;
    bool boolean = false;
    qint32 integer = 0;
    jfpkg::Extended floating{};
    QString string;
    std::vector<ParsedVar> children;
};

// Reads one sibling list up to its end mark and calls itself for children. The top list has depth
// 1, so a list at depth 257 raises, which bounds the recursion whatever the stream holds.
std::vector<ParsedVar> readList(jfpkg::PkgReader& reader, int depth) {
    if (depth > TJfPkgVars::MaxDepth)
        jfpkg::raiseReadError();
    std::vector<ParsedVar> list;
    for (qint32 flag = reader.readInteger(); flag != kEndOfList; flag = reader.readInteger()) {
        ParsedVar entry;
        entry.name = reader.readString();
        // Only the low byte of the stored number counts, so 260 reads as 4, a folder. A type
        // outside the enum takes the default branch, which reads no value.
        entry.type = TJfPkgVarsItemType(quint8(reader.readInteger()));
        switch (entry.type) {
        case vitBoolean:
            entry.boolean = reader.readBoolean();
            break;
        case vitInteger:
            entry.integer = reader.readInteger();
            break;
        case vitFloat:
            entry.floating = reader.readExtended();
            break;
        case vitString:
            entry.string = reader.readString();
            break;
        default:
            break;
        }
        // Children follow the value of their parent, whatever its type. A flag that is neither 0
        // nor 2 is taken as a leaf.
        if (flag == kWithChildren)
            entry.children = readList(reader, depth + 1);
        list.push_back(std::move(entry));
    }
    return list;
}

// Must mirror readList field by field. A folder "A" holding only the integer "B" = 7 is written as
// 2, "A", 4, then 1, "B", 1, 7, 0 for the inner list and a last 0 for the outer one. A folder
// without children goes out as a leaf and keeps its folder type.
void writeList(jfpkg::PkgWriter& writer, const TJfPkgVarsItem* first) {
    for (const TJfPkgVarsItem* item = first; item; item = item->Next()) {
        writer.writeInteger(item->NextNiv() ? kWithChildren : kLeaf);
        writer.writeString(item->Ident());
        writer.writeInteger(item->ItemType());
        switch (item->ItemType()) {
        case vitBoolean:
            writer.writeBoolean(item->VBoolean());
            break;
        case vitInteger:
            writer.writeInteger(item->VInteger());
            break;
        case vitFloat:
            writer.writeExtended(item->ExtendedValue());
            break;
        case vitString:
            writer.writeString(item->VString());
            break;
        default:
            break;
        }
        if (item->NextNiv())
            writeList(writer, item->NextNiv());
    }
    writer.writeInteger(kEndOfList);
}

} // namespace

TJfPkgVars::TJfPkgVars(QObject* owner) : TJfPkgInfo(varsKind(), owner) {
    SetDefaultExt(QStringLiteral("pva"));
}

TJfPkgVars::~TJfPkgVars() {
    // Set before the items go, since each item's destructor calls Change on this package. Clear
    // has to run here, while m_root and m_count still exist for those destructors to update.
    markDestroying();
    Clear();
}

void TJfPkgVars::Clear() {
    // The loop ends because an item's destructor unlinks it, which moves m_root on to the next
    // sibling.
    while (m_root)
        delete m_root;
}

TJfPkgVarsItem* TJfPkgVars::Find(const QString& path, QString* error) const {
    TJfPkgVarsItem* item = nullptr;
    jfpkg::guard(error, [&] { item = find(path); });
    return item;
}

// Walks down one level per part. A blank path raises, but a path that leads nowhere just gives
// null, so callers can tell a wrong call from a missing value.
TJfPkgVarsItem* TJfPkgVars::find(const QString& path) const {
    if (path.trimmed().isEmpty())
        jfpkg::raise(objectName(), jfpkg::msgBlankVarPath);
    TJfPkgVarsItem* level = m_root;
    TJfPkgVarsItem* found = nullptr;
    for (const QString& part : splitPath(path)) {
        found = nullptr;
        for (TJfPkgVarsItem* sibling = level; sibling; sibling = sibling->Next()) {
            const int order = TJfPkgVarsItem::compareNames(part, sibling->Ident());
            if (order == 0)
                found = sibling;
            if (order <= 0) // the chain is sorted: nothing further can match
                break;
        }
        if (!found)
            return nullptr;
        level = found->NextNiv();
    }
    return found;
}

TJfPkgVarsItem* TJfPkgVars::Add(const QString& path, TJfPkgVarsItemType type, QString* error) {
    TJfPkgVarsItem* item = nullptr;
    jfpkg::guard(error, [&] { item = add(path, type); });
    return item;
}

// Finds or makes each part in turn, keeping every chain it inserts into in order, and returns the
// item of the last part.
TJfPkgVarsItem* TJfPkgVars::add(const QString& path, TJfPkgVarsItemType type) {
    if (path.trimmed().isEmpty())
        jfpkg::raise(objectName(), jfpkg::msgBlankVarPath);
    const QStringList parts = splitPath(path);
    // Checked before anything is made, so a bad path leaves no folders behind.
    if (parts.size() > MaxDepth ||
        std::any_of(parts.begin(), parts.end(), [](const QString& part) { return part.trimmed().isEmpty(); }))
        jfpkg::raise(objectName(), jfpkg::msgBadVarPath, {path});
    TJfPkgVarsItem* parent = nullptr;
    TJfPkgVarsItem** chain = &m_root;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const TJfPkgVarsItemType partType = i + 1 < parts.size() ? vitDirectory : type;
        // link is the pointer that leads to the current sibling: the head of the chain or the
        // m_next of the item before. Adding "B" to A, C passes A, stops at C with order below 0,
        // and so puts B between them without a special case for the head.
        TJfPkgVarsItem** link = chain;
        int order = 1;
        while (*link && (order = TJfPkgVarsItem::compareNames(parts[i], (*link)->Ident())) > 0)
            link = &(*link)->m_next;
        TJfPkgVarsItem* item = *link;
        if (!item || order < 0) {
            item = new TJfPkgVarsItem(this, parts[i], partType, parent);
            item->m_next = *link;
            *link = item;
        }
        // Does nothing if the type already fits. Otherwise the old content is lost: writing "A/B"
        // where A is a string turns A into a folder and drops its text, and writing a number onto
        // a folder destroys its children.
        item->SetItemType(partType);
        parent = item;
        chain = &item->m_nextNiv;
    }
    return parent;
}

bool TJfPkgVars::Delete(const QString& path, QString* error) {
    // A path that is not there is no failure, because deleting null does nothing; a blank path
    // still raises in find.
    return jfpkg::guard(error, [&] { delete find(path); });
}

// The fallback is for a missing item only: an existing folder reads as false, and a string other
// than "True" does too.
bool TJfPkgVars::ReadBool(const QString& path, bool fallback, QString* error) const {
    const TJfPkgVarsItem* item = Find(path, error);
    return item ? item->VBoolean() : fallback;
}

qint32 TJfPkgVars::ReadInteger(const QString& path, qint32 fallback, QString* error) const {
    const TJfPkgVarsItem* item = Find(path, error);
    if (!item)
        return fallback;
    // Caught in a local text because the caller may pass no error pointer, and a returned 0 alone
    // would not show that the conversion failed. With the string "12a" stored, the fallback is
    // returned; a folder converts to 0 without failure.
    QString failure;
    const qint32 value = item->VInteger(&failure);
    if (error)
        *error = failure;
    return failure.isEmpty() ? value : fallback;
}

double TJfPkgVars::ReadFloat(const QString& path, double fallback, QString* error) const {
    const TJfPkgVarsItem* item = Find(path, error);
    if (!item)
        return fallback;
    QString failure;
    const double value = item->VFloat(&failure);
    if (error)
        *error = failure;
    return failure.isEmpty() ? value : fallback;
}

QString TJfPkgVars::ReadString(const QString& path, const QString& fallback, QString* error) const {
    const TJfPkgVarsItem* item = Find(path, error);
    return item ? item->VString() : fallback;
}

// Making the item and setting its value share one guard, so a refused path means that set never
// runs.
template <class Set> bool TJfPkgVars::write(const QString& path, TJfPkgVarsItemType type, QString* error, Set&& set) {
    return jfpkg::guard(error, [&] { set(*add(path, type)); });
}

bool TJfPkgVars::WriteBool(const QString& path, bool value, QString* error) {
    return write(path, vitBoolean, error, [value](TJfPkgVarsItem& item) { item.SetVBoolean(value); });
}

bool TJfPkgVars::WriteInteger(const QString& path, qint32 value, QString* error) {
    return write(path, vitInteger, error, [value](TJfPkgVarsItem& item) { item.SetVInteger(value); });
}

bool TJfPkgVars::WriteFloat(const QString& path, double value, QString* error) {
    return write(path, vitFloat, error, [value](TJfPkgVarsItem& item) { item.SetVFloat(value); });
}

bool TJfPkgVars::WriteString(const QString& path, const QString& value, QString* error) {
    return write(path, vitString, error, [&value](TJfPkgVarsItem& item) { item.SetVString(value); });
}

QString TJfPkgVars::GetPath() const {
    const JfPkgHost* host = JfPkgHost::instance();
    return baseFolder(host ? host->PathPkgVars() : QString());
}

bool TJfPkgVars::InitPackage(QString* error) {
    const JfPkgHost* host = JfPkgHost::instance();
    QString failure;
    bool ok = true;
    // A file that does not exist is no failure: the package stays as it is and the call succeeds.
    if (InitMode() == rimFILE && host && host->RegisterVars() &&
        QFileInfo(platform::PathMap::resolve(GetFileName(FileName()))).isFile()) {
        ok = LoadFile(&failure);
        if (!ok)
            WriteLog(QString(), 1, failure);
    }
    if (error)
        *error = failure;
    // Has to follow the load, because readItems reports a change when it finishes.
    SetModified(false);
    return ok;
}

void TJfPkgVars::readItems(jfpkg::PkgReader& reader, quint16 version, const QString& description) {
    // Everything is read before the tree is touched, so a stream that breaks off or nests too
    // deeply raises with the old items still in place.
    const std::vector<ParsedVar> top = readList(reader, 1);
    // Starts from the current placement, so fields that an older version lacks keep their values:
    // version 3 replaces the position and size but not State, and version 2 replaces nothing.
    JfWindowPlacement design = m_designWindow;
    if (version >= 3)
        for (qint32* field : {&design.Left, &design.Top, &design.Width, &design.Height})
            *field = reader.readInteger();
    if (version >= 4)
        design.State = reader.readInteger();

    storeDescription(description);
    Clear();
    // Entries are linked in stream order, as stored: the reader neither sorts nor checks names.
    auto build = [this](auto& self, const std::vector<ParsedVar>& list, TJfPkgVarsItem* parent) -> void {
        // Each list keeps its own link to the tail, so appending needs no search. The constructor
        // has already set the type, so the setters below store the value without clearing
        // anything.
        TJfPkgVarsItem** link = parent ? &parent->m_nextNiv : &m_root;
        for (const ParsedVar& entry : list) {
            auto* item = new TJfPkgVarsItem(this, entry.name, entry.type, parent);
            *link = item;
            link = &item->m_next;
            if (entry.type == vitBoolean)
                item->SetVBoolean(entry.boolean);
            else if (entry.type == vitInteger)
                item->SetVInteger(entry.integer);
            else if (entry.type == vitFloat)
                item->SetExtendedValue(entry.floating);
            else if (entry.type == vitString)
                item->SetVString(entry.string);
            self(self, entry.children, item);
        }
    };
    build(build, top, nullptr);
    m_designWindow = design;
    Change();
}

void TJfPkgVars::writeItems(jfpkg::PkgWriter& writer) const {
    writeList(writer, m_root);
    // The order must match readItems: four position and size fields, then State.
    for (qint32 field :
         {m_designWindow.Left, m_designWindow.Top, m_designWindow.Width, m_designWindow.Height, m_designWindow.State})
        writer.writeInteger(field);
}

TJfPkgVars* FindPkgVars(const QString& name) {
    // The cast relies on this registry holding nothing but TJfPkgVars. Without a host the lookup
    // simply gets no user package.
    const JfPkgHost* host = JfPkgHost::instance();
    return static_cast<TJfPkgVars*>(varsKind().registry.findByName(name, nullptr, host ? host->UserVars() : nullptr));
}
