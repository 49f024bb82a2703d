#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Photo files (".RKP") are larger than any real photo of the bank beyond this size; such a file is
// refused instead of being read whole.
inline constexpr qint64 MaxPhotoFileBytes = 16 * 1024 * 1024;

// Reads a stored photo and unmasks it into a picture. False when the file is missing; false with
// the error cue when it is too large, not a regular file or not a sound JPEG once unmasked.
bool DecodificaFoto(const QString& FileName, QImage& photo);

// The bytes of a stored photo unmasked and decoded; `photo` is left alone when they are not one.
bool decodeStoredPhoto(const QByteArray& stored, QImage& photo);
