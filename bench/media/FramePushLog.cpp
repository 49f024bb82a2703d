// Loaded into a program with LD_PRELOAD by bench/media/lesson_open.py: writes a line for every
// picture the program puts on an X drawable, "<monotonic ms> <drawable id>", to the file named by
// VT_FRAME_PUSH_LOG. Qt's X11 backing store puts a repainted window's pictures with the
// shared-memory put, one call per rectangle of a flush, or with plain puts (several for a large
// rectangle) and copies; the benchmark groups a window's calls that follow each other closely into
// one frame, and leaves out drawables that are not windows.

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

extern "C" {

using ShmPutImage = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                          uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                                          uint8_t, uint32_t, uint32_t);
using PutImage = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t,
                                       int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*);
using CopyArea = xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t, int16_t,
                                       int16_t, int16_t, int16_t, uint16_t, uint16_t);

} // extern "C"

namespace {

void logPush(xcb_drawable_t drawable) {
    static std::mutex mutex;
    static std::FILE* log = [] {
        const char* name = std::getenv("VT_FRAME_PUSH_LOG");
        return name ? std::fopen(name, "a") : nullptr;
    }();
    if (!log)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::lock_guard<std::mutex> lock(mutex);
    std::fprintf(log, "%.3f %u\n", now.tv_sec * 1e3 + now.tv_nsec / 1e6, drawable);
    std::fflush(log);
}

// The X libraries come with the platform plugin, opened after this file and outside the global
// scope, where RTLD_NEXT does not look.
template <typename Function> Function next(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* function = handle ? dlsym(handle, name) : dlsym(RTLD_NEXT, name);
    if (!function)
        std::abort();
    return reinterpret_cast<Function>(function);
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x, uint16_t src_y,
                                    uint16_t src_width, uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                    uint8_t depth, uint8_t format, uint8_t send_event, uint32_t shmseg,
                                    uint32_t offset) {
    static const ShmPutImage real = next<ShmPutImage>("libxcb-shm.so.0", "xcb_shm_put_image");
    logPush(drawable);
    return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x, dst_y, depth,
                format, send_event, shmseg, offset);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad,
                                uint8_t depth, uint32_t data_len, const uint8_t* data) {
    static const PutImage real = next<PutImage>("libxcb.so.1", "xcb_put_image");
    logPush(drawable);
    return real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* c, xcb_drawable_t src_drawable, xcb_drawable_t dst_drawable,
                                xcb_gcontext_t gc, int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y,
                                uint16_t width, uint16_t height) {
    static const CopyArea real = next<CopyArea>("libxcb.so.1", "xcb_copy_area");
    logPush(dst_drawable);
    return real(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
}

} // extern "C"
