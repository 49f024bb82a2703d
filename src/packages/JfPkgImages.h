#pragma once

#include "packages/JfPkgImagesImage.h"
#include "packages/JfPkgInfo.h"
#include "packages/JfPkgItemList.h"

#include <QList>

#include <memory>
#include <vector>

// The items of an image package in file order, with an index by Id.
class TJfPkgImagesImages {
public:
    explicit TJfPkgImagesImages(TJfPkgImages* owner) : m_owner(owner) {}
    ~TJfPkgImagesImages();
    TJfPkgImagesImages(const TJfPkgImagesImages&) = delete;
    TJfPkgImagesImages& operator=(const TJfPkgImagesImages&) = delete;

    TJfPkgImages* Owner() const { return m_owner; }
    int Count() const { return int(m_items.size()); }
    TJfPkgImagesImage* GetItems(int index) const { return m_items.value(index); }
    TJfPkgImagesImage* FindId(int id) const { return m_index.find(id); }
    int UniqueId() const { return m_index.firstFree(); }
    // A new empty item with that Id (0 to 9999, not in use), at the end of the list.
    TJfPkgImagesImage* Add(int id, QString* error = nullptr);
    void Clear();

private:
    friend class TJfPkgImagesImage;
    friend class TJfPkgImages;
    void checkId(int id) const;
    void adopt(std::vector<std::unique_ptr<TJfPkgImagesImage>>& items);

    TJfPkgImages* m_owner;
    QList<TJfPkgImagesImage*> m_items;
    JfIdIndex<TJfPkgImagesImage> m_index;
};

// A numbered collection of pictures kept in one ".pim" file: the road signs, a textbook.
class TJfPkgImages : public TJfPkgInfo {
    Q_OBJECT
public:
    static constexpr quint16 Version = 7;

    explicit TJfPkgImages(QObject* owner = nullptr);
    ~TJfPkgImages() override;

    TJfPkgImagesImages* Images() const { return m_images.get(); }
    void Clear() override { m_images->Clear(); }

    const JfWindowPlacement& DesignWindow() const { return m_designWindow; }
    const JfWindowPlacement& MaskWindow() const { return m_maskWindow; }
    qint32 MaskWindowZoom() const { return m_maskWindowZoom; }
    bool MaskExternal() const { return m_maskExternal; }
    bool MaskDiagonals() const { return m_maskDiagonals; }
    void AssignMaskWindow(const TJfPkgImages& other);

protected:
    void readItems(jfpkg::PkgReader& reader, quint16 version, const QString& description) override;
    void writeItems(jfpkg::PkgWriter& writer) const override;
    void dropReferencesInto(const TJfPkgInfo* package) override;
    void refreshReferences() override;

private:
    std::unique_ptr<TJfPkgImagesImages> m_images;
    JfWindowPlacement m_designWindow;
    JfWindowPlacement m_maskWindow;
    qint32 m_maskWindowZoom = 1;
    bool m_maskExternal = true;
    bool m_maskDiagonals = true;
};

// The active image package of that name; "System" and "User" are the package host's.
TJfPkgImages* FindPkgImages(const QString& name);
