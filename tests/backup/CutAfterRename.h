#pragma once

#include <QByteArray>

// Ends this process, as a kill would end it (its writes kept), right after the first rename of a
// name ending in `suffix` has taken effect: the moment between two steps of a writer, which a
// kill aimed by the clock seldom hits. For a forked child of a test only.
void cutAfterRenaming(const QByteArray& suffix);
