/*
 * Names the help photos and draws them on request in a full or a small size of the same
 * proportions.
 */
#include "demo/DemoPhotos.h"

#include "demo/DemoPictures.h"

namespace demo {

namespace {

constexpr int PhotoWidth = 400;
constexpr int PhotoHeight = 300;
constexpr int SmallPhotoWidth = 40;
constexpr int SmallPhotoHeight = 30;

} // namespace

// Ids 1 to 4 give "1" to "4"; 0, negative and higher Ids give an empty name.
QString demoPhotoName(int statementId) {
    return statementId >= 1 && statementId <= DemoPhotoCount ? QString::number(statementId) : QString();
}

QByteArray demoPhotoJpeg(int number, bool small) {
    return small ? drawPhoto(number, SmallPhotoWidth, SmallPhotoHeight) : drawPhoto(number, PhotoWidth, PhotoHeight);
}

} // namespace demo
