/*
 * Subscribes to the X server's drawing notices and hands them out grouped into pictures. The
 * constructor finds the number the server gave the extension's events, agrees on a version and
 * asks for notices on the root window; nextPicture then drains the event queue, sorts events by
 * that number and sleeps on the connection's socket until more come. Both work on the caller's
 * connection, which is never closed here.
 */
#include "ScreenDamage.h"

#include "ExtensionRequest.h"

#include <poll.h>

#include <cstdlib>

namespace {

// The extension's requests and notice, as its protocol lays them out.
xcb_extension_t damageExtension = {"DAMAGE", 0};
enum MinorOpcode : uint8_t { kQueryVersion = 0, kCreate = 1 };
// The level of the notices: every rectangle drawn, as it is drawn.
constexpr uint8_t kRawRectangles = 0;

struct QueryVersionRequest {
    RequestHeader header;
    uint32_t clientMajor, clientMinor;
};

struct CreateRequest {
    RequestHeader header;
    uint32_t damage, drawable;
    uint8_t level, pad[3];
};

struct DamageNotify {
    uint8_t responseType, level;
    uint16_t sequence;
    uint32_t drawable, damage, timestamp;
    xcb_rectangle_t area, geometry;
};
// The notice is cast straight from a received X event, which is 32 bytes: 4 + 12 + two rectangles
// of 8.
static_assert(sizeof(DamageNotify) == 32);

} // namespace

ScreenDamage::ScreenDamage(xcb_connection_t* connection, xcb_window_t root) : m_connection(connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &damageExtension);
    if (!extension || !extension->present)
        failClock("the X server has no DAMAGE extension");
    m_firstEvent = extension->first_event;
    // The server takes no other request of the extension before this one.
    QueryVersionRequest version{{0, kQueryVersion, 0}, 1, 1};
    std::free(extensionReply(connection, sendExtensionRequest(connection, damageExtension, version, true),
                             "the X server refused the DAMAGE extension"));
    // The new id is not kept: the subscription lasts as long as the connection.
    CreateRequest create{{0, kCreate, 0}, xcb_generate_id(connection), root, kRawRectangles, {}};
    sendExtensionRequest(connection, damageExtension, create, false);
    xcb_flush(connection);
}

std::vector<xcb_rectangle_t> ScreenDamage::nextPicture(std::chrono::steady_clock::time_point deadline,
                                                       std::vector<xcb_generic_event_t*>* others) {
    std::vector<xcb_rectangle_t> drawn;
    const auto take = [&](xcb_generic_event_t* event) {
        // The mask drops the top bit, set on events sent by another client. The notice is the
        // extension's first event, so its number is m_firstEvent itself.
        if ((event->response_type & 0x7f) == m_firstEvent) {
            drawn.push_back(reinterpret_cast<const DamageNotify*>(event)->area);
            std::free(event);
        } else if (others) {
            // Ownership passes to the caller, who has to free the event.
            others->push_back(event);
        } else {
            std::free(event);
        }
    };
    for (;;) {
        // What is queued already belongs to the same picture.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            take(event);
        if (xcb_connection_has_error(m_connection))
            failClock("the connection to the X server broke");
        if (!drawn.empty())
            return drawn;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Whole milliseconds, rounded towards zero: with 0.6 ms left the wait ends here.
        if (left.count() <= 0)
            return drawn;
        pollfd watch{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        poll(&watch, 1, int(left.count()));
    }
}
