#pragma once

// Requests of X extensions the client library has no header for here, sent as their protocols
// lay them out: the few frame_clock needs do not call for a build dependency.

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void failClock(const char* why) {
    std::fprintf(stderr, "frame_clock: %s\n", why);
    std::exit(2);
}

// The start of every request: the extension's major opcode (filled in when sent), the request's
// minor one and the length (filled in too).
struct RequestHeader {
    uint8_t majorOpcode, minorOpcode;
    uint16_t length;
};

// Sends `request`, which starts with its RequestHeader `header`; returns its sequence number.
template <typename Request>
unsigned sendExtensionRequest(xcb_connection_t* connection, xcb_extension_t& extension, Request& request, bool reply) {
    iovec parts[4];
    parts[2] = {&request, sizeof request};
    xcb_protocol_request_t protocol = {1, &extension, request.header.minorOpcode, uint8_t(reply ? 0 : 1)};
    return xcb_send_request(connection, reply ? XCB_REQUEST_CHECKED : 0, parts + 2, &protocol);
}

// Waits for the answer to a request sent with `reply`; fails the run with `why` on an error.
inline void* extensionReply(xcb_connection_t* connection, unsigned sequence, const char* why) {
    xcb_generic_error_t* error = nullptr;
    void* answer = xcb_wait_for_reply(connection, sequence, &error);
    std::free(error);
    if (!answer)
        failClock(why);
    return answer;
}
