#include "toolbox/XmlCheck.h"

#include "platform/StampedMemo.h"

#include <QDomDocument>

namespace xmlcheck {

namespace {

// A login's topic list and whatever the options window checks after it.
platform::StampedMemo<bool, 4>& verdicts() {
    static platform::StampedMemo<bool, 4> memo;
    return memo;
}

} // namespace

bool passes(const QByteArray& contents) {
    QDomDocument document;
    // The XML declaration counts as a node of its own, as do comments before the root.
    return document.setContent(contents) && document.childNodes().count() > 1;
}

void remember(const platform::FileStamp& stamp, bool verdict) {
    verdicts().remember(stamp, verdict);
}

std::optional<bool> remembered(const QString& fileName) {
    return verdicts().recall(fileName);
}

} // namespace xmlcheck
