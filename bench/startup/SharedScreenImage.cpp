/*
 * Copies areas of the screen into a block of memory that this process and the X server both have
 * attached. The constructor makes the block, has the server attach it and proves it with a
 * one-pixel read; each later read sends a request, waits for the short answer and returns the
 * start of the same block. The destructor lets go of both attachments, so the connection has to
 * outlive the object.
 */
#include "SharedScreenImage.h"

#include "ExtensionRequest.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace {

// The extension's requests and answer, as its protocol lays them out.
xcb_extension_t shmExtension = {"MIT-SHM", 0};
enum MinorOpcode : uint8_t { kQueryVersion = 0, kAttach = 1, kDetach = 2, kGetImage = 4 };

struct QueryVersionRequest {
    RequestHeader header;
};

struct AttachRequest {
    RequestHeader header;
    uint32_t segment, memoryId;
    uint8_t readOnly, pad[3];
};

struct DetachRequest {
    RequestHeader header;
    uint32_t segment;
};

struct GetImageRequest {
    RequestHeader header;
    uint32_t drawable;
    int16_t x, y;
    uint16_t width, height;
    uint32_t planeMask;
    uint8_t format, pad[3];
    uint32_t segment, offset;
};
static_assert(sizeof(GetImageRequest) == 32);

// The first 16 bytes of a 32-byte reply; the rest is not looked at.
struct GetImageReply {
    uint8_t responseType, depth;
    uint16_t sequence;
    uint32_t length, visual, size;
};

} // namespace

SharedScreenImage::SharedScreenImage(xcb_connection_t* connection, xcb_window_t root, int width, int height)
    : m_connection(connection), m_root(root), m_width(width), m_height(height) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &shmExtension);
    if (!extension || !extension->present)
        failClock("the X server has no MIT-SHM extension");
    QueryVersionRequest version{{0, kQueryVersion, 0}};
    std::free(extensionReply(connection, sendExtensionRequest(connection, shmExtension, version, true),
                             "the X server refused the MIT-SHM extension"));
    // The width is widened first, so the product is computed in size_t: 1366 × 768 × 4 is
    // 4,196,352 bytes.
    m_memoryId = shmget(IPC_PRIVATE, std::size_t(width) * height * 4, IPC_CREAT | 0600);
    if (m_memoryId < 0)
        failClock("no shared memory for the screen's pixels");
    void* memory = shmat(m_memoryId, nullptr, 0);
    // Marked for removal at once: the memory goes when the last process holding it lets it go
    // (Linux lets the server attach it still), a frame_clock that fails or crashes included.
    shmctl(m_memoryId, IPC_RMID, nullptr);
    // shmat reports failure as -1, not null. The check comes after the removal mark, so that a
    // failure here leaves no segment behind.
    if (memory == reinterpret_cast<void*>(-1))
        failClock("no shared memory for the screen's pixels");
    m_memory = static_cast<uint8_t*>(memory);
    m_segment = xcb_generate_id(connection);
    // The 0 after the memory id is readOnly: the server has to write the pixels.
    AttachRequest attach{{0, kAttach, 0}, m_segment, uint32_t(m_memoryId), 0, {}};
    sendExtensionRequest(connection, shmExtension, attach, false);
    // A first reading fails the run at once when the server cannot attach the memory.
    read(0, 0, 1, 1);
}

SharedScreenImage::~SharedScreenImage() {
    DetachRequest detach{{0, kDetach, 0}, m_segment};
    sendExtensionRequest(m_connection, shmExtension, detach, false);
    // Without the flush the detach could stay in the connection's buffer and the server would keep
    // the memory attached.
    xcb_flush(m_connection);
    shmdt(m_memory);
}

const uint8_t* SharedScreenImage::read(int x, int y, int width, int height) {
    // Keeps the copy within the block, which has room for one full screen. On a width of 1366, x =
    // 1000 allows a width of 366 but not 367.
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > m_width || y + height > m_height)
        failClock("the area read is not on the screen");
    // The last 0 is the offset: each read starts at the beginning of the block and overwrites the
    // one before.
    GetImageRequest request{
        {0, kGetImage, 0},         m_root, int16_t(x), int16_t(y), uint16_t(width), uint16_t(height), ~0u,
        XCB_IMAGE_FORMAT_Z_PIXMAP, {},     m_segment,  0};
    auto* answer = static_cast<GetImageReply*>(
        extensionReply(m_connection, sendExtensionRequest(m_connection, shmExtension, request, true),
                       "the X server cannot share its screen's pixels with frame_clock (a display on another "
                       "machine?)"));
    // A 10 × 10 area has to report 400 bytes; a screen of two bytes a pixel would report 200.
    const bool fourBytes = answer->size == uint32_t(width) * uint32_t(height) * 4;
    std::free(answer);
    if (!fourBytes)
        failClock("the screen is not of four bytes a pixel");
    return m_memory;
}
