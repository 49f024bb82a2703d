#pragma once

// The three item kinds of a string package share one implementation, told apart by a tag.
struct JfLabelTag {
    static constexpr bool labels = true;
};
struct JfMessageTag {
    static constexpr bool labels = false;
};
struct JfTextTag {
    static constexpr bool labels = false;
};

template <class Tag> class TJfPkgStringsItemT;
template <class Tag> class TJfPkgStringsListT;

using TJfPkgStringsLabel = TJfPkgStringsItemT<JfLabelTag>;
using TJfPkgStringsMessage = TJfPkgStringsItemT<JfMessageTag>;
using TJfPkgStringsText = TJfPkgStringsItemT<JfTextTag>;
using TJfPkgStringsLabels = TJfPkgStringsListT<JfLabelTag>;
using TJfPkgStringsMessages = TJfPkgStringsListT<JfMessageTag>;
using TJfPkgStringsTexts = TJfPkgStringsListT<JfTextTag>;
