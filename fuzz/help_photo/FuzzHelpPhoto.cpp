// Any bytes as a help photo ".RKP": unmasked and decoded into a picture, or refused; the picture
// the decoder gives is never empty.
#include "../FuzzSupport.h"

#include "engine/PhotoFile.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 3;
    static char name[] = "fuzz";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platformOption, offscreen, nullptr};
    static QGuiApplication app(argc, argv);
    QImage photo;
    if (decodeStoredPhoto(fuzzBytes(data, size), photo) && photo.isNull())
        std::abort();
    return 0;
}
