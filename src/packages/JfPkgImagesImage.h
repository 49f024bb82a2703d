#pragma once

#include <QByteArray>
#include <QImage>
#include <QRegion>
#include <QString>

class QIODevice;
class QPainter;
class QRect;
class TJfPkgImages;
class TJfPkgImagesImages;
struct JfPictureKind;
namespace jfpkg {
class PkgReader;
class PkgWriter;
} // namespace jfpkg

// One picture of an image package: the encoded bytes exactly as they came from their source file,
// the picture kind that decodes them, its size and two optional outline masks. An item without
// a list is a stand-alone image (the ".imjf" file form).
class TJfPkgImagesImage {
public:
    // Not put into the list: Add and the package reader do that.
    explicit TJfPkgImagesImage(TJfPkgImagesImages* owner = nullptr);
    ~TJfPkgImagesImage(); // leaves its list and tells the references
    TJfPkgImagesImage(const TJfPkgImagesImage&) = delete;
    TJfPkgImagesImage& operator=(const TJfPkgImagesImage&) = delete;

    TJfPkgImagesImages* Owner() const { return m_owner; }
    int Id() const { return m_id; }
    bool SetId(int id, QString* error = nullptr);
    bool Empty() const { return m_native.isEmpty(); }
    qint64 Size() const { return m_native.size(); }
    const JfPictureKind* GraphicClass() const { return m_kind; }
    QString GraphicName() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Protected() const { return m_protected; }
    void SetProtected(bool on) { m_protected = on; }
    bool ExternalMask() const { return !m_externalMask.isEmpty(); }
    bool InternalMask() const { return !m_internalMask.isEmpty(); }
    bool MaskAdjusts() const { return m_maskAdjusts; }

    // A strip of 1 to 4 square frames side by side counts as frames; anything else is one picture.
    static int FramesOf(int width, int height);
    int Frames() const { return FramesOf(m_width, m_height); }
    int FrameWidth() const { return m_width / Frames(); }

    QByteArray ReadNativeStream() const { return m_native; } // the encoded picture; empty when none
    QByteArray ReadStream();                                 // bitmap-file form, made once
    QImage Picture();                                        // decoded, made once; null when it cannot be
    bool Decoded() const { return !m_picture.isNull(); }     // Picture() made already

    void Assign(const TJfPkgImagesImage& source);
    void ReCalcSize();
    void LoadFromStream(QIODevice& stream, const JfPictureKind* kind);
    bool LoadFromStreamIMJF(QIODevice& stream, QString* error = nullptr);
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    bool SaveToStream(QIODevice& stream) const;
    bool SaveToStreamIMJF(QIODevice& stream, QString* error = nullptr) const;
    // A picture file gets the extension of its kind; ".imjf" gets the stand-alone form.
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;
    void Clear();

    // Paints frame `frame` (0 = first) at (x, y) in its own size, or into `rect`, stretched or not.
    // Transparent: a picture without alpha loses the colour of its bottom-left pixel.
    void Draw(QPainter& painter, int x, int y, bool transparent);
    void DrawRect(QPainter& painter, const QRect& rect, int frame, bool stretch, bool transparent);

    QRegion ExternalMaskRegion() const;
    QRegion InternalMaskRegion() const;

    // The package file record of the item.
    void readRecord(jfpkg::PkgReader& reader, int version, bool takeId);
    void writeRecord(jfpkg::PkgWriter& writer) const;

private:
    friend class TJfPkgImagesImages;
    TJfPkgImages* package() const;
    bool packageLoading() const;
    void setId(int id);
    void resetMasks();
    void dropBuffers();
    void takePicture(const TJfPkgImagesImage& source);
    void pictureChanged();
    void loadFromStreamIMJF(QIODevice& stream);
    bool loadInner(TJfPkgImagesImage& inner) const;
    QString reporterName() const;

    TJfPkgImagesImages* m_owner;
    int m_id = -1;
    QByteArray m_native;
    QByteArray m_bitmap;
    QImage m_picture;
    QByteArray m_externalMask;
    QByteArray m_internalMask;
    QString m_graphicName;
    const JfPictureKind* m_kind = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_protected = false;
    bool m_maskAdjusts = false;
    bool m_maskSyncHor = true;
    bool m_maskSyncVer = true;
    int m_margins[8] = {1, 1, 1, 1, 1, 1, 1, 1}; // up 1, 2, down 1, 2, left 1, 2, right 1, 2
};
