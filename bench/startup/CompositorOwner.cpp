// What the program sees of a compositing manager: the owner of the selection _NET_WM_CM_S<screen>
// of the display, held until the process is ended. It composites nothing (under Xvfb a window's
// opacity is not drawn), so the benchmark's frames come as they would without one, while the
// program takes the paths of a compositing desktop: translucent windows and fades.
//
//   compositor_owner      prints "ready" once it owns the selection

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main() {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "compositor_owner: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t owner = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr),
        &std::free);
    if (!atom) {
        std::fprintf(stderr, "compositor_owner: no atom %s\n", name.c_str());
        return 2;
    }
    xcb_set_selection_owner(connection, owner, atom->atom, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> held(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    if (!held || held->owner != owner) {
        std::fprintf(stderr, "compositor_owner: the selection is held by another client\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // Events are read so that the connection stays served; the process ends with its signal.
    while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>(xcb_wait_for_event(connection), &std::free))
        ;
    xcb_disconnect(connection);
    return 0;
}
