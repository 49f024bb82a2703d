#pragma once

// The X server's own notices of what is drawn on the screen (the DAMAGE extension), so that a
// picture is looked at once when it comes instead of the screen being read again and again: the
// reading costs the server, and so the program watched, as much as the drawing.

#include <xcb/xcb.h>

#include <chrono>
#include <vector>

class ScreenDamage {
public:
    // Every drawing on the root window and its children from now on; fails the run when the server
    // has no DAMAGE extension.
    ScreenDamage(xcb_connection_t* connection, xcb_window_t root);

    // Waits until something is drawn or `deadline` passes; returns the areas drawn, every notice
    // already queued taken together (one picture the client sent), or none at the deadline.
    // Events that are not notices of drawing go to `others`, when given.
    std::vector<xcb_rectangle_t> nextPicture(std::chrono::steady_clock::time_point deadline,
                                             std::vector<xcb_generic_event_t*>* others = nullptr);

private:
    xcb_connection_t* m_connection;
    uint8_t m_firstEvent = 0;
};
