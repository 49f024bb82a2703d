#pragma once

// The screen's pixels read through memory shared with the X server (the MIT-SHM extension): the
// server copies an area straight into it, with no reply of megabytes to write to a socket and no
// copy to read back, so that a reading costs the server, and so the program watched, a fraction
// of a millisecond instead of the several a plain GetImage of the screen takes.

#include <xcb/xcb.h>

#include <cstdint>

class SharedScreenImage {
public:
    // Room for the whole `width` × `height` screen of `root`; fails the run when the server has
    // no MIT-SHM extension or cannot attach the memory (a display on another machine).
    SharedScreenImage(xcb_connection_t* connection, xcb_window_t root, int width, int height);
    ~SharedScreenImage();
    SharedScreenImage(const SharedScreenImage&) = delete;
    SharedScreenImage& operator=(const SharedScreenImage&) = delete;

    // Reads that area of the screen; returns its pixels, row by row with no gap, four bytes each
    // (the fourth as the server leaves it), valid until the next read.
    const uint8_t* read(int x, int y, int width, int height);

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
    int m_width, m_height;
    uint32_t m_segment = 0;
    int m_memoryId = -1;
    uint8_t* m_memory = nullptr;
};
