// Any bytes as a station's file of work waiting for the school's files: refused with a reason, or
// read into work that is written back to the same work.
#include "../FuzzSupport.h"

#include "engine/PendingWork.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QString error;
    const std::optional<PendingWork> work = PendingWork::fromJson(fuzzBytes(data, size), &error);
    if (!work) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const std::optional<PendingWork> again = PendingWork::fromJson(work->toJson(), &error);
    if (!again || again->toJson() != work->toJson())
        std::abort();
    return 0;
}
