/*
 * Reads, writes and clears string packages, and connects them to the references that show their
 * items. Loading parses all entries into unowned items first and only then hands them to the three
 * lists through replaceItems. Clearing empties the lists, then lets references of all three kinds
 * look for a replacement before the change is announced. All string packages share one registry,
 * which FindPkgStrings searches by name.
 */
#include "packages/JfPkgStrings.h"

#include "packages/JfPkgError.h"
#include "packages/JfPkgHost.h"
#include "packages/JfPkgItemRef.h"
#include "packages/JfPkgRegistry.h"
#include "packages/PkgCodec.h"

namespace {

const TJfPkgInfo::Kind& stringsKind() {
    // The registry is built before the kind that refers to it, and both outlive the packages,
    // which keep a reference to the kind.
    static JfPkgRegistry registry;
    static const TJfPkgInfo::Kind kind{"JfPkgStrings", TJfPkgStrings::Version, jfpkg::msgBadStringsFile,
                                       jfpkg::msgBadStringsVersion, registry};
    return kind;
}

template <class Tag>
std::vector<std::unique_ptr<TJfPkgStringsItemT<Tag>>> readEntries(jfpkg::PkgReader& reader, qint32 count,
                                                                  quint16 version) {
    std::vector<std::unique_ptr<TJfPkgStringsItemT<Tag>>> items;
    // A negative count gives an empty list. Entries from versions before 5 carry no protection
    // mark and stay unprotected.
    for (qint32 i = 0; i < count; ++i) { // no room is reserved: every entry must be in the stream
        auto item = std::make_unique<TJfPkgStringsItemT<Tag>>();
        item->SetId(reader.readInteger());
        item->SetText(reader.readString());
        if constexpr (Tag::labels)
            item->SetHint(reader.readString());
        if (version >= 5)
            item->SetProtected(reader.readBoolean());
        items.push_back(std::move(item));
    }
    return items;
}

template <class Tag> void writeEntries(jfpkg::PkgWriter& writer, const TJfPkgStringsListT<Tag>& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const TJfPkgStringsItemT<Tag>* item = list.GetItems(i);
        writer.writeInteger(item->Id());
        writer.writeString(item->Text());
        if constexpr (Tag::labels)
            writer.writeString(item->Hint());
        writer.writeBoolean(item->Protected());
    }
}

} // namespace

TJfPkgStrings::TJfPkgStrings(QObject* owner)
    : TJfPkgInfo(stringsKind(), owner), m_labels(std::make_unique<TJfPkgStringsLabels>(this)),
      m_messages(std::make_unique<TJfPkgStringsMessages>(this)), m_texts(std::make_unique<TJfPkgStringsTexts>(this)) {
    SetDefaultExt(QStringLiteral("pst"));
}

TJfPkgStrings::~TJfPkgStrings() {
    // Must precede Clear(): its refresh looks packages up by name, and without the mark the
    // references could settle on this dying package instead of a living namesake.
    markDestroying();
    Clear();
}

void TJfPkgStrings::Clear() {
    m_labels->Clear();
    m_messages->Clear();
    m_texts->Clear();
    if (IsLoading() || JfPkgHost::IsClosing())
        return;
    refreshReferences();
    Change();
}

void TJfPkgStrings::dropReferencesInto(const TJfPkgInfo* package) {
    const auto* strings = static_cast<const TJfPkgStrings*>(package);
    TJfMemoryLabel::DropInto(strings->Labels());
    TJfMemoryMessage::DropInto(strings->Messages());
    TJfMemoryText::DropInto(strings->Texts());
}

void TJfPkgStrings::refreshReferences() {
    // All three kinds are unmarked before any is refreshed, because a handler run by the first
    // Refresh may read references of another kind and would get a remembered miss.
    TJfMemoryLabel::RecheckUnresolved();
    TJfMemoryMessage::RecheckUnresolved();
    TJfMemoryText::RecheckUnresolved();
    TJfMemoryLabel::Refresh();
    TJfMemoryMessage::Refresh();
    TJfMemoryText::Refresh();
}

void TJfPkgStrings::readItems(jfpkg::PkgReader& reader, quint16 version, const QString& description) {
    const qint32 labelCount = reader.readInteger();
    const qint32 messageCount = reader.readInteger();
    const qint32 textCount = reader.readInteger();
    auto labels = readEntries<JfLabelTag>(reader, labelCount, version);
    auto messages = readEntries<JfMessageTag>(reader, messageCount, version);
    auto texts = readEntries<JfTextTag>(reader, textCount, version);
    // Starts from the present placement, so fields an older file lacks keep their values: version
    // 2 changes none, version 3 all but State.
    JfWindowPlacement design = m_designWindow;
    if (version >= 3)
        for (qint32* field : {&design.Left, &design.Top, &design.Width, &design.Height})
            *field = reader.readInteger();
    if (version >= 4)
        design.State = reader.readInteger();

    replaceItems(description, [&] {
        m_labels->adopt(labels);
        m_messages->adopt(messages);
        m_texts->adopt(texts);
        m_designWindow = design;
    });
}

void TJfPkgStrings::writeItems(jfpkg::PkgWriter& writer) const {
    // The order must mirror readItems, with every field of the newest version, since the header
    // states that version whatever the file was loaded from.
    writer.writeInteger(m_labels->Count());
    writer.writeInteger(m_messages->Count());
    writer.writeInteger(m_texts->Count());
    writeEntries(writer, *m_labels);
    writeEntries(writer, *m_messages);
    writeEntries(writer, *m_texts);
    for (qint32 field :
         {m_designWindow.Left, m_designWindow.Top, m_designWindow.Width, m_designWindow.Height, m_designWindow.State})
        writer.writeInteger(field);
}

TJfPkgStrings* FindPkgStrings(const QString& name) {
    const JfPkgHost* host = JfPkgHost::instance();
    // Without a host the reserved names find nothing, while other names are still searched. The
    // cast holds because only the TJfPkgStrings constructor passes this kind.
    return static_cast<TJfPkgStrings*>(stringsKind().registry.findByName(name, host ? host->SystemStrings() : nullptr,
                                                                         host ? host->UserStrings() : nullptr));
}
