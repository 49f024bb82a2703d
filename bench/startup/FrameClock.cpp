// The clock of the start-up benchmark: how long until a picture reaches the X server, watched
// from outside the program, the way a user sees it.
//
//   frame_clock launch [--picture FILE] PROGRAM [ARGS...]
//       starts the program and prints the milliseconds from its start to its first frame, its
//       resident memory then in kB, the milliseconds to the first change of the screen's pixels
//       and how many pictures of the whole screen it sent up to two seconds after that frame (a
//       full-screen window sends one; each more is a repaint nobody sees), then ends it with SIGTERM. The first frame
//       is that first change; with --picture, the first frame whose steady pixels are those of the picture FILE (see
//       snapshot), all but a few strays: the complete picture, not a part of it.
//   frame_clock snapshot FILE
//       writes the screen as it stands into FILE, for launch --picture: a few shots over about
//       1.5 s, the pixels that change between them (a blinking caret) marked as not steady.
//   frame_clock return-to-settled [--full] [--click X Y] [--ignore X Y WIDTH HEIGHT]... [--photo FILE]
//       presses Return in the window with the keyboard focus (with --click, clicks that point of the
//       screen in it instead: a button that no key presses), records every picture of the whole
//       screen until it has stood still for a while and the next window mapped that is neither
//       small nor as large as the screen (a dialog-sized window such as a menu; with --full, the
//       next one as large as the screen) has come (the settled screen: the window and whatever
//       veils the rest), and prints the milliseconds from Return to the first of those pictures
//       that already holds every steady pixel of the settled one, then those to the first change.
//       The areas given with --ignore (a clock) are left out. With --photo, that first settled
//       picture of the window's area is written to FILE (binary PPM, its place on the screen in
//       a comment). With FRAME_CLOCK_PICTURES set in the environment, the number of pictures the
//       server noted and the time each one's reading took are printed on the standard error, and
//       every picture recorded is listed, with how much of the settled screen it misses, and
//       written into the folder it names (when it names one) as picture-<ms>.ppm.
//   frame_clock key-to-settled KEYSYM X Y WIDTH HEIGHT [--photo FILE]
//       presses the key of that X key symbol (0xff53 is the right arrow) in the window with the
//       keyboard focus and prints, as return-to-settled does, the milliseconds to the first picture
//       of that area of the screen holding its settled one, then those to its first change: a
//       window already shown that answers the key (a page turned). An area that has not changed
//       5 s after the key or click fails at once ("nothing changed"), here and in return-to-settled.
//   frame_clock compare PHOTO PICTURE X Y WIDTH HEIGHT
//       prints how many steady pixels of the snapshot PICTURE inside that area of the screen the
//       photograph PHOTO (written by --photo) shows otherwise, then how many steady pixels the
//       area holds: whether the photographed frame is that settled window.
//   frame_clock ink PHOTO X Y WIDTH HEIGHT
//       prints how many pixels of that area of the screen the photograph PHOTO shows dark (a
//       text's strokes on a light panel): whether a text whose words change is there at all.
//   frame_clock return-to-area X Y WIDTH HEIGHT
//       presses Return in the window with the keyboard focus and prints the milliseconds until
//       the pixels of that area of the screen change: the first frame of a window that draws
//       there (choose an area the window taking Return does not cover).
//   frame_clock return-to-picture X Y WIDTH HEIGHT
//       the same, until the area shows a video picture: a good share of strongly coloured pixels,
//       which a window's plain surfaces, frames and signs do not have.
//
// launch, return-to-settled and key-to-settled read the screen only when the X server notes that
// something was drawn (ScreenDamage.h), and then only what was drawn, through memory shared with
// the server (SharedScreenImage.h): reading the screen over and over costs the server, and so the
// program watched, as much as the drawing it times. The other commands sample a few rows of their
// area, which costs the server far less than the whole.

#include "ExtensionRequest.h"
#include "ScreenDamage.h"
#include "SharedScreenImage.h"

#include <xcb/xcb.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(20);
constexpr auto kPollPause = std::chrono::microseconds(500);
constexpr int kSampledRows = 5;
constexpr xcb_keysym_t kReturnKeysym = 0xff0d;

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

void clearFourthBytes(std::vector<uint8_t>& pixels) {
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 0;
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* raw) {
    return Reply<T>(raw, &std::free);
}

class Screen {
public:
    Screen() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection))
            fail("no X display");
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_shared = std::make_unique<SharedScreenImage>(m_connection, m_screen->root, m_screen->width_in_pixels,
                                                       m_screen->height_in_pixels);
    }
    ~Screen() {
        m_shared.reset();
        xcb_disconnect(m_connection);
    }

    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_screen->root; }
    Area whole() const { return {0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels}; }

    std::vector<uint8_t> sample(const Area& area) const {
        std::vector<xcb_get_image_cookie_t> cookies;
        for (int i = 1; i <= kSampledRows; ++i) {
            const int y = area.y + area.height * i / (kSampledRows + 1);
            cookies.push_back(
                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), area.x, y, area.width, 1, ~0u));
        }
        std::vector<uint8_t> pixels;
        for (const xcb_get_image_cookie_t& cookie : cookies) {
            auto image = reply(xcb_get_image_reply(m_connection, cookie, nullptr));
            if (!image)
                fail("the screen cannot be read");
            const uint8_t* data = xcb_get_image_data(image.get());
            pixels.insert(pixels.end(), data, data + xcb_get_image_data_length(image.get()));
        }
        return pixels;
    }

    // Every pixel of the screen, four bytes each (the fourth carries nothing and is cleared).
    std::vector<uint8_t> image() const {
        std::vector<uint8_t> pixels(std::size_t(m_screen->width_in_pixels) * m_screen->height_in_pixels * 4);
        readInto(whole(), pixels);
        clearFourthBytes(pixels);
        return pixels;
    }

    // An area of the screen read into `pixels`, a copy of the whole screen; the fourth bytes are
    // as the server leaves them (clearing them at each picture would cost as much as its reading).
    void readInto(const Area& area, std::vector<uint8_t>& pixels) const {
        const uint8_t* read = m_shared->read(area.x, area.y, area.width, area.height);
        const std::size_t rowBytes = std::size_t(area.width) * 4;
        for (int row = 0; row < area.height; ++row)
            std::memcpy(&pixels[(std::size_t(area.y + row) * m_screen->width_in_pixels + area.x) * 4],
                        read + row * rowBytes, rowBytes);
    }

    [[noreturn]] static void fail(const char* why) { failClock(why); }

private:
    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen = nullptr;
    std::unique_ptr<SharedScreenImage> m_shared;
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time frame_clock has used so far.
double processorMsUsed() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

// VmRSS of /proc/<pid>/status; 0 when unknown.
long residentKb(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::unique_ptr<std::FILE, decltype(&std::fclose)> status(std::fopen(path.c_str(), "r"), &std::fclose);
    char line[256];
    while (status && std::fgets(line, sizeof line, status.get()))
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            return std::strtol(line + 6, nullptr, 10);
    return 0;
}

void endChild(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// A settled screen: its pixels, the fourth byte of each set where the pixel is not steady.
constexpr char kPictureMagic[] = "VTPICTURE1";
constexpr int kSnapshotShots = 8;
constexpr auto kSnapshotPause = std::chrono::milliseconds(200);

std::vector<uint8_t> readPicture(const char* fileName, const Area& screen) {
    std::ifstream file(fileName, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t head = sizeof kPictureMagic - 1;
    if (bytes.size() != head + std::size_t(screen.width) * screen.height * 4 ||
        std::memcmp(bytes.data(), kPictureMagic, head) != 0)
        Screen::fail("the picture file is not a snapshot of this screen");
    return std::vector<uint8_t>(bytes.begin() + head, bytes.end());
}

int snapshot(const char* fileName) {
    Screen screen;
    std::vector<uint8_t> picture = screen.image();
    for (int shot = 1; shot < kSnapshotShots; ++shot) {
        std::this_thread::sleep_for(kSnapshotPause);
        const std::vector<uint8_t> again = screen.image();
        for (std::size_t i = 0; i < picture.size(); i += 4)
            if (std::memcmp(&picture[i], &again[i], 3) != 0)
                picture[i + 3] = 1;
    }
    std::ofstream file(fileName, std::ios::binary);
    file.write(kPictureMagic, sizeof kPictureMagic - 1);
    file.write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
    return file ? 0 : 2;
}

// How many screens' worth of memory is made ready before a timed run.
constexpr std::size_t kPicturesReady = 12;

// Makes the memory of the first pictures of a run ready before it starts, and keeps what is freed:
// a screen's copy in new memory costs a fault a page, some 15 ms a picture on a virtual machine,
// against a fraction of a millisecond to copy it into memory already touched.
void keepMemoryForPictures(std::size_t screenBytes) {
    // Copies of a screen come from the heap, which keeps what is freed, rather than from maps of
    // their own given back at once.
    mallopt(M_MMAP_THRESHOLD, int(screenBytes * 2));
    mallopt(M_TRIM_THRESHOLD, int(screenBytes * (kPicturesReady + 4)));
    std::vector<std::vector<uint8_t>> ready(kPicturesReady);
    for (std::vector<uint8_t>& screen : ready)
        screen.resize(screenBytes);
}

// The screen's pixels as the server's notices say they change: only what was drawn is read again.
class ScreenCopy {
public:
    explicit ScreenCopy(const Screen& screen) : m_screen(screen), m_pixels(screen.image()) {
        keepMemoryForPictures(m_pixels.size());
    }

    const std::vector<uint8_t>& pixels() const { return m_pixels; }

    // Reads the areas drawn; returns the areas read (those on the screen, or the one around many).
    std::vector<Area> update(const std::vector<xcb_rectangle_t>& drawn) {
        const Area whole = m_screen.whole();
        std::vector<Area> areas;
        for (const xcb_rectangle_t& r : drawn) {
            const int x0 = std::max<int>(r.x, 0), y0 = std::max<int>(r.y, 0);
            const int x1 = std::min<int>(r.x + r.width, whole.width), y1 = std::min<int>(r.y + r.height, whole.height);
            if (x1 > x0 && y1 > y0)
                areas.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        // Many small strips cost more in round trips than the one area around them.
        if (areas.size() > kMostAreasRead) {
            Area box = areas.front();
            for (const Area& a : areas) {
                const int x1 = std::max(box.x + box.width, a.x + a.width),
                          y1 = std::max(box.y + box.height, a.y + a.height);
                box.x = std::min(box.x, a.x);
                box.y = std::min(box.y, a.y);
                box.width = x1 - box.x;
                box.height = y1 - box.y;
            }
            areas = {box};
        }
        for (const Area& a : areas)
            m_screen.readInto(a, m_pixels);
        return areas;
    }

private:
    static constexpr std::size_t kMostAreasRead = 16;
    const Screen& m_screen;
    std::vector<uint8_t> m_pixels;

public:
    Area whole() const { return m_screen.whole(); }
};

// How many of the areas drawn are the whole of `screen`: each is a screenful sent.
int wholeScreens(const std::vector<xcb_rectangle_t>& drawn, const Area& screen) {
    return int(std::count_if(drawn.begin(), drawn.end(), [&](const xcb_rectangle_t& r) {
        return r.x <= 0 && r.y <= 0 && r.x + r.width >= screen.width && r.y + r.height >= screen.height;
    }));
}

// Waits for the next picture the child sends, into `copy`, and returns the milliseconds from
// `start` to the server's notice of it, counting the screenfuls in it; fails when the child ends or
// the time is up.
double nextChildPicture(ScreenDamage& damage, ScreenCopy& copy, pid_t child, Clock::time_point start, const char* what,
                        int& screenfuls) {
    for (;;) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            Screen::fail((std::string("the program ended before showing ") + what).c_str());
        if (Clock::now() - start > kTimeout) {
            endChild(child);
            Screen::fail((std::string("no frame showing ") + what + " within the time allowed").c_str());
        }
        const std::vector<xcb_rectangle_t> drawn =
            damage.nextPicture(std::min(Clock::now() + std::chrono::milliseconds(50), start + kTimeout));
        if (!drawn.empty()) {
            const double ms = msSince(start);
            screenfuls += wholeScreens(drawn, copy.whole());
            copy.update(drawn);
            return ms;
        }
    }
}

// Steady pixels a complete picture may still miss: a handful of stray ones (the blur of a
// reflection redrawn a shade apart) is not a missing caption or keyboard, each of which is
// hundreds.
constexpr std::size_t kStrayPixels = 16;
// After the complete picture, how long the pictures sent are counted: the start that follows the
// first picture draws nothing the picture did not already hold.
constexpr auto kAfterPictureWatch = std::chrono::milliseconds(2000);

// Before a start, the screen is taken as it stands once nothing was drawn for a pause.
constexpr auto kQuietPause = std::chrono::milliseconds(100);
constexpr auto kQuietWait = std::chrono::seconds(3);

// How many steady pixels of `picture` the screen does not show.
std::size_t missingPixels(const std::vector<uint8_t>& now, const std::vector<uint8_t>& picture) {
    std::size_t missing = 0;
    for (std::size_t i = 0; i < picture.size(); i += 4)
        missing += picture[i + 3] == 0 && std::memcmp(&picture[i], &now[i], 3) != 0;
    return missing;
}

int launch(char** command, const char* pictureFile) {
    Screen screen;
    const Area area = screen.whole();
    const std::vector<uint8_t> picture = pictureFile ? readPicture(pictureFile, area) : std::vector<uint8_t>();
    ScreenDamage damage(screen.connection(), screen.root());
    // What an earlier program's end still draws (the ground under its window) is not this one's.
    const Clock::time_point quietBy = Clock::now() + kQuietWait;
    while (Clock::now() < quietBy && !damage.nextPicture(Clock::now() + kQuietPause).empty()) {
    }
    ScreenCopy copy(screen);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        Screen::fail("cannot start the program");
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    int screenfuls = 0;
    const double firstChangeMs = nextChildPicture(damage, copy, child, start, "a window", screenfuls);
    double ms = firstChangeMs;
    if (!picture.empty()) {
        for (std::size_t missing = missingPixels(copy.pixels(), picture); missing > kStrayPixels;
             missing = missingPixels(copy.pixels(), picture)) {
            if (Clock::now() - start > kTimeout)
                std::fprintf(stderr, "frame_clock: %zu pixels still differ from the picture\n", missing);
            ms = nextChildPicture(damage, copy, child, start, "its picture", screenfuls);
        }
    }
    const long residentAtPicture = residentKb(child);
    // A window as large as the screen sends it whole once; every screenful more, up to two seconds
    // after the complete picture, is work nobody sees (the display's pictures of two notices of one
    // mapping, sent together, are told apart only here, by their drawings).
    for (const Clock::time_point end = Clock::now() + kAfterPictureWatch; Clock::now() < end;) {
        const std::vector<xcb_rectangle_t> drawn = damage.nextPicture(end);
        screenfuls += wholeScreens(drawn, area);
        copy.update(drawn);
    }
    std::printf("%.2f %ld %.2f %d\n", ms, residentAtPicture, firstChangeMs, screenfuls);
    std::fflush(stdout);
    endChild(child);
    return 0;
}

xcb_keycode_t keycodeOf(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto mapping = reply(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    if (!mapping)
        Screen::fail("no keyboard mapping");
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int code = 0; code < count; ++code)
        for (int column = 0; column < mapping->keysyms_per_keycode; ++column)
            if (keysyms[code * mapping->keysyms_per_keycode + column] == keysym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + code);
    Screen::fail("no key for that key symbol");
}

void sendKey(xcb_connection_t* connection, xcb_window_t root, xcb_window_t target, xcb_keycode_t key) {
    for (const uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = key;
        event.time = XCB_CURRENT_TIME;
        event.root = root;
        event.event = target;
        event.child = XCB_NONE;
        event.same_screen = 1;
        xcb_send_event(connection, 1, target, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

// A left click at (x, y) of the screen, in `target`'s window.
void sendClick(xcb_connection_t* connection, xcb_window_t root, xcb_window_t target, int x, int y) {
    auto inTarget = reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, root, target, int16_t(x), int16_t(y)), nullptr));
    if (!inTarget)
        Screen::fail("the point is not in the window with the keyboard focus");
    for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_button_press_event_t event{};
        event.response_type = type;
        event.detail = 1;
        event.time = XCB_CURRENT_TIME;
        event.root = root;
        event.event = target;
        event.child = XCB_NONE;
        event.root_x = int16_t(x);
        event.root_y = int16_t(y);
        event.event_x = inTarget->dst_x;
        event.event_y = inTarget->dst_y;
        event.state = type == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        event.same_screen = 1;
        xcb_send_event(connection, 1, target, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

bool isDialogSized(const Area& window, const Area& screen) {
    const bool small = window.width < 400 || window.height < 300;
    const bool full = window.width >= screen.width && window.height >= screen.height;
    return !small && !full;
}

bool isScreenSized(const Area& window, const Area& screen) {
    return window.width >= screen.width && window.height >= screen.height;
}

void requireOnScreen(const Area& area, const Area& whole, int leastHeight) {
    if (area.width < 1 || area.height < leastHeight || area.x < 0 || area.y < 0 || area.x + area.width > whole.width ||
        area.y + area.height > whole.height)
        Screen::fail("the area is not on the screen");
}

xcb_window_t focusedWindow(xcb_connection_t* connection) {
    auto focus = reply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        Screen::fail("no window has the keyboard focus");
    return focus->focus;
}

void waitForChange(const Screen& screen, const Area& area, const std::vector<uint8_t>& before,
                   Clock::time_point start) {
    while (screen.sample(area) == before) {
        if (Clock::now() - start > kTimeout)
            Screen::fail("the window drew nothing within the time allowed");
        std::this_thread::sleep_for(kPollPause);
    }
}

// A window has settled when the watched area has not changed for this long; its unsteady pixels (a
// caret) are those that change over the second pause.
constexpr auto kSettledAfter = std::chrono::milliseconds(1200);
constexpr auto kSteadinessWatch = std::chrono::milliseconds(800);
constexpr std::size_t kMaxPictures = 48;
// An area still as it was this long after the key has not been asked to change at all.
constexpr auto kNothingAfter = std::chrono::seconds(5);

struct TimedPicture {
    double ms = 0;
    std::vector<uint8_t> pixels;
};

bool inside(const Area& area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// Which pixels of the screen count: those of the watched area outside the areas left out (a clock).
std::vector<bool> countedPixels(const Area& whole, const Area& watched, const std::vector<Area>& ignored) {
    std::vector<bool> counted(std::size_t(whole.width) * whole.height, false);
    for (int y = watched.y; y < watched.y + watched.height; ++y)
        for (int x = watched.x; x < watched.x + watched.width; ++x)
            counted[std::size_t(y) * whole.width + x] =
                std::none_of(ignored.begin(), ignored.end(), [&](const Area& area) { return inside(area, x, y); });
    return counted;
}

// Whether the counted pixels of two screens are the same within `areas`: a picture that differs
// from the one before only where it was drawn is compared there alone.
bool sameCounted(const std::vector<bool>& counted, const Area& whole, const std::vector<Area>& areas,
                 const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (const Area& area : areas)
        for (int y = area.y; y < area.y + area.height; ++y)
            for (std::size_t p = std::size_t(y) * whole.width + area.x, end = p + area.width; p < end; ++p)
                if (counted[p] && std::memcmp(&a[p * 4], &b[p * 4], 3) != 0)
                    return false;
    return true;
}

// How many counted pixels of `picture` differ from the settled ones where those are steady (the
// fourth byte of a settled pixel is set where it is not).
std::size_t missingFromSettled(const std::vector<bool>& counted, const std::vector<uint8_t>& settled,
                               const std::vector<uint8_t>& picture) {
    std::size_t missing = 0;
    for (std::size_t p = 0; p < counted.size(); ++p)
        missing += counted[p] && settled[p * 4 + 3] == 0 && std::memcmp(&settled[p * 4], &picture[p * 4], 3) != 0;
    return missing;
}

std::vector<uint8_t> crop(const std::vector<uint8_t>& screenPixels, const Area& whole, const Area& area) {
    std::vector<uint8_t> pixels;
    pixels.reserve(std::size_t(area.width) * area.height * 4);
    for (int y = area.y; y < area.y + area.height; ++y) {
        const auto row = screenPixels.begin() + (std::ptrdiff_t(y) * whole.width + area.x) * 4;
        pixels.insert(pixels.end(), row, row + std::ptrdiff_t(area.width) * 4);
    }
    return pixels;
}

void writePhoto(const char* fileName, const Area& area, const std::vector<uint8_t>& pixels) {
    std::ofstream file(fileName, std::ios::binary);
    file << "P6\n# at " << area.x << ' ' << area.y << '\n' << area.width << ' ' << area.height << "\n255\n";
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const char rgb[3] = {char(pixels[i + 2]), char(pixels[i + 1]), char(pixels[i])};
        file.write(rgb, 3);
    }
    if (!file)
        Screen::fail("the photograph cannot be written");
}

// What a timed run watches: the area whose settled picture counts (the whole screen for a window
// opened, with the veil over the rest; a page of a window already shown), the areas left out of
// it, and where the photograph is taken (the window's area, once it is known).
struct Watch {
    Area area;
    std::vector<Area> ignored;
    std::optional<Area> photographed;
    // Whether a mapped window is the one the run waits for; none when the area is known at the start.
    std::function<bool(const Area&)> opened;
};

// The window of a map event that `watch` waits for.
std::optional<Area> openedWindow(xcb_connection_t* connection, const xcb_generic_event_t* event, const Watch& watch) {
    if (!watch.opened || (event->response_type & ~0x80) != XCB_MAP_NOTIFY)
        return std::nullopt;
    const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
    auto geometry = reply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, mapped->window), nullptr));
    if (!geometry)
        return std::nullopt;
    const Area window{geometry->x, geometry->y, geometry->width, geometry->height};
    return watch.opened(window) ? std::optional<Area>(window) : std::nullopt;
}

// Prints the milliseconds from `start` to the first picture that holds every steady pixel of the
// settled watched area, then those to its first change; photographs that picture. Every picture is
// taken when the server says something was drawn, never by reading the screen on the chance.
int printSettled(const Screen& screen, ScreenDamage& damage, ScreenCopy& copy, Watch watch,
                 const std::function<void()>& press, const char* photoFile) {
    const Area whole = screen.whole();
    const std::vector<bool> counted = countedPixels(whole, watch.area, watch.ignored);
    const std::vector<uint8_t> before = copy.pixels();
    std::vector<TimedPicture> pictures;
    pictures.reserve(kMaxPictures);
    pictures.push_back({0.0, before});
    Clock::time_point lastChange = Clock::now();
    std::size_t sent = 0;
    double readingMs = 0, mostReadingMs = 0, processorMs = 0;
    // The pictures recorded when the window was known: none yet counts as its own.
    std::size_t picturesAtMapping = watch.photographed ? 1 : 0;
    // The time starts once all is ready: what frame_clock does before the first notice is no
    // part of what it times.
    const Clock::time_point start = Clock::now();
    press();
    const auto record = [&](const std::vector<xcb_rectangle_t>& drawn) {
        // The picture's time is that of the server's notice, not of its reading.
        const double ms = msSince(start);
        const double processorAtNotice = processorMsUsed();
        ++sent;
        const Clock::time_point readingStart = Clock::now();
        const std::vector<Area> read = copy.update(drawn);
        const double reading = msSince(readingStart);
        readingMs += reading;
        mostReadingMs = std::max(mostReadingMs, reading);
        // Every counted pixel outside what was drawn is still that of the last picture recorded.
        if (!sameCounted(counted, whole, read, copy.pixels(), pictures.back().pixels)) {
            if (pictures.size() == kMaxPictures)
                Screen::fail("the window keeps changing");
            pictures.push_back({ms, copy.pixels()});
            lastChange = Clock::now();
        }
        // Comparing and keeping the picture count too: on a busy machine that time is the program's.
        processorMs += processorMsUsed() - processorAtNotice;
    };
    for (;;) {
        std::vector<xcb_generic_event_t*> others;
        const std::vector<xcb_rectangle_t> drawn =
            damage.nextPicture(std::min(lastChange + kSettledAfter, start + kTimeout), &others);
        for (xcb_generic_event_t* event : others) {
            if (!watch.photographed) {
                watch.photographed = openedWindow(screen.connection(), event, watch);
                picturesAtMapping = pictures.size();
            }
            std::free(event);
        }
        if (!drawn.empty())
            record(drawn);
        const bool changed = pictures.size() > 1;
        // A window mapped shows nothing until it draws: a long first paint is no stillness.
        const bool drawnSinceMapping = watch.photographed && pictures.size() > picturesAtMapping;
        if (changed && drawnSinceMapping && Clock::now() - lastChange >= kSettledAfter)
            break;
        if (!changed && Clock::now() - start > kNothingAfter)
            Screen::fail("nothing changed: the key or click had nothing to do (a book on its last page)");
        if (Clock::now() - start > kTimeout)
            Screen::fail(watch.photographed ? "the window did not settle within the time allowed"
                                            : "no window was shown within the time allowed");
    }
    std::vector<uint8_t> settled = pictures.back().pixels;
    clearFourthBytes(settled);
    for (const Clock::time_point watchEnd = Clock::now() + kSteadinessWatch; Clock::now() < watchEnd;) {
        const std::vector<xcb_rectangle_t> drawn = damage.nextPicture(watchEnd);
        if (drawn.empty())
            continue;
        copy.update(drawn);
        for (std::size_t i = 0; i < settled.size(); i += 4)
            if (std::memcmp(&settled[i], &copy.pixels()[i], 3) != 0)
                settled[i + 3] = 1;
    }

    const Area photographed = *watch.photographed;
    if (const char* folder = std::getenv("FRAME_CLOCK_PICTURES")) {
        const double each = sent ? 1.0 / double(sent) : 0.0;
        std::fprintf(stderr,
                     "%zu pictures sent, %.2f ms reading each (at most %.2f), %.2f ms of frame_clock's processor "
                     "time each\n",
                     sent, readingMs * each, mostReadingMs, processorMs * each);
        for (const TimedPicture& picture : pictures) {
            std::fprintf(stderr, "picture at %.1f ms: %zu steady pixels of the settled screen missing\n", picture.ms,
                         missingFromSettled(counted, settled, picture.pixels));
            if (*folder)
                writePhoto((std::string(folder) + "/picture-" + std::to_string(int(picture.ms)) + ".ppm").c_str(),
                           photographed, crop(picture.pixels, whole, photographed));
        }
    }
    std::size_t first = 0;
    while (missingFromSettled(counted, settled, pictures[first].pixels) > kStrayPixels)
        ++first;
    const double firstChange = pictures.size() > 1 ? pictures[1].ms : pictures[0].ms;
    if (photoFile)
        writePhoto(photoFile, photographed, crop(pictures[first].pixels, whole, photographed));
    std::printf("%.2f %.2f\n", pictures[first].ms, first == 0 ? 0.0 : firstChange);
    return 0;
}

int returnToSettled(bool full, const std::vector<Area>& ignored, const char* photoFile, const int* click) {
    Screen screen;
    xcb_connection_t* connection = screen.connection();
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen.root(), XCB_CW_EVENT_MASK, &mask);
    const xcb_window_t focus = focusedWindow(connection);
    const xcb_keycode_t key = keycodeOf(connection, kReturnKeysym);
    ScreenDamage damage(connection, screen.root());
    ScreenCopy copy(screen);
    const Area whole = screen.whole();
    Watch watch{whole, ignored, std::nullopt, [full, whole](const Area& window) {
                    return full ? isScreenSized(window, whole) : isDialogSized(window, whole);
                }};

    const auto press = [&] {
        if (click)
            sendClick(connection, screen.root(), focus, click[0], click[1]);
        else
            sendKey(connection, screen.root(), focus, key);
    };
    return printSettled(screen, damage, copy, std::move(watch), press, photoFile);
}

// A key in a window already shown (a page turned): its area until it settles.
int keyToSettled(xcb_keysym_t keysym, const Area& area, const char* photoFile) {
    Screen screen;
    xcb_connection_t* connection = screen.connection();
    requireOnScreen(area, screen.whole(), 1);
    const xcb_window_t focus = focusedWindow(connection);
    const xcb_keycode_t key = keycodeOf(connection, keysym);
    ScreenDamage damage(connection, screen.root());
    ScreenCopy copy(screen);

    return printSettled(
        screen, damage, copy, Watch{area, {}, area, {}}, [&] { sendKey(connection, screen.root(), focus, key); },
        photoFile);
}

// A photograph written by --photo: its area on the screen and its pixels, three bytes each.
struct Photo {
    Area area;
    std::vector<uint8_t> rgb;

    // The pixel at (x, y) of the screen, or null outside the photograph.
    const uint8_t* at(int x, int y) const {
        return inside(area, x, y) ? &rgb[(std::size_t(y - area.y) * area.width + (x - area.x)) * 3] : nullptr;
    }
};

Photo readPhoto(const char* fileName) {
    std::ifstream file(fileName, std::ios::binary);
    std::string magic, hash, at;
    Photo photo;
    int maximum = 0;
    file >> magic >> hash >> at >> photo.area.x >> photo.area.y >> photo.area.width >> photo.area.height >> maximum;
    if (!file || magic != "P6" || hash != "#" || at != "at" || maximum != 255 || photo.area.width <= 0 ||
        photo.area.height <= 0 || photo.area.width > 16384 || photo.area.height > 16384)
        Screen::fail("the photograph is not one of frame_clock's");
    file.get();
    photo.rgb.resize(std::size_t(photo.area.width) * photo.area.height * 3);
    if (!file.read(reinterpret_cast<char*>(photo.rgb.data()), std::streamsize(photo.rgb.size())))
        Screen::fail("the photograph is cut short");
    return photo;
}

int compare(const char* photoFile, const char* pictureFile, const Area& area) {
    const Photo photo = readPhoto(photoFile);
    Screen screen;
    const Area whole = screen.whole();
    const std::vector<uint8_t> picture = readPicture(pictureFile, whole);
    std::size_t differing = 0, steady = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::size_t i = (std::size_t(y) * whole.width + x) * 4;
            if (!inside(whole, x, y) || picture[i + 3] != 0)
                continue;
            ++steady;
            const uint8_t* shown = photo.at(x, y);
            differing += !shown || shown[0] != picture[i + 2] || shown[1] != picture[i + 1] || shown[2] != picture[i];
        }
    std::printf("%zu %zu\n", differing, steady);
    return 0;
}

int ink(const char* photoFile, const Area& area) {
    const Photo photo = readPhoto(photoFile);
    std::size_t dark = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (const uint8_t* shown = photo.at(x, y))
                dark += shown[0] + shown[1] + shown[2] < 3 * 96;
    std::printf("%zu\n", dark);
    return 0;
}

int returnToArea(const Area& area) {
    Screen screen;
    xcb_connection_t* connection = screen.connection();
    const Area whole = screen.whole();
    requireOnScreen(area, whole, kSampledRows);
    const xcb_window_t focus = focusedWindow(connection);
    const xcb_keycode_t key = keycodeOf(connection, kReturnKeysym);
    const std::vector<uint8_t> before = screen.sample(area);

    const Clock::time_point start = Clock::now();
    sendKey(connection, screen.root(), focus, key);
    waitForChange(screen, area, before, start);
    std::printf("%.2f\n", msSince(start));
    return 0;
}

// Every twentieth sampled pixel or more far from grey.
bool showsPicture(const std::vector<uint8_t>& pixels) {
    std::size_t coloured = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const int blue = pixels[i], green = pixels[i + 1], red = pixels[i + 2];
        if (std::max({red, green, blue}) - std::min({red, green, blue}) > 64)
            ++coloured;
    }
    return coloured * 20 >= pixels.size() / 4;
}

int returnToPicture(const Area& area) {
    Screen screen;
    xcb_connection_t* connection = screen.connection();
    const xcb_window_t focus = focusedWindow(connection);
    const xcb_keycode_t key = keycodeOf(connection, kReturnKeysym);
    if (showsPicture(screen.sample(area)))
        Screen::fail("the area shows a picture already");

    const Clock::time_point start = Clock::now();
    sendKey(connection, screen.root(), focus, key);
    while (!showsPicture(screen.sample(area))) {
        if (Clock::now() - start > kTimeout)
            Screen::fail("no picture within the time allowed");
        std::this_thread::sleep_for(kPollPause);
    }
    std::printf("%.2f\n", msSince(start));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc >= 5 && std::strcmp(argv[1], "launch") == 0 && std::strcmp(argv[2], "--picture") == 0)
        return launch(argv + 4, argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "launch") == 0)
        return launch(argv + 2, nullptr);
    if (argc == 3 && std::strcmp(argv[1], "snapshot") == 0)
        return snapshot(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "return-to-settled") == 0) {
        bool full = false;
        std::vector<Area> ignored;
        const char* photo = nullptr;
        int click[2] = {0, 0};
        bool clicked = false;
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--full") == 0)
                full = true;
            else if (std::strcmp(argv[i], "--click") == 0 && i + 2 < argc) {
                click[0] = std::atoi(argv[i + 1]);
                click[1] = std::atoi(argv[i + 2]);
                clicked = true;
                i += 2;
            } else if (std::strcmp(argv[i], "--photo") == 0 && i + 1 < argc)
                photo = argv[++i];
            else if (std::strcmp(argv[i], "--ignore") == 0 && i + 4 < argc) {
                ignored.push_back(
                    {std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]), std::atoi(argv[i + 4])});
                i += 4;
            } else
                Screen::fail("return-to-settled [--full] [--click X Y] [--ignore X Y WIDTH HEIGHT]... [--photo FILE]");
        }
        return returnToSettled(full, ignored, photo, clicked ? click : nullptr);
    }
    if ((argc == 7 || (argc == 9 && std::strcmp(argv[7], "--photo") == 0)) &&
        std::strcmp(argv[1], "key-to-settled") == 0)
        return keyToSettled(xcb_keysym_t(std::strtoul(argv[2], nullptr, 0)),
                            {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])},
                            argc == 9 ? argv[8] : nullptr);
    if (argc == 8 && std::strcmp(argv[1], "compare") == 0)
        return compare(argv[2], argv[3],
                       {std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])});
    if (argc == 7 && std::strcmp(argv[1], "ink") == 0)
        return ink(argv[2], {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])});
    if (argc == 6 && std::strcmp(argv[1], "return-to-area") == 0)
        return returnToArea({std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])});
    if (argc == 6 && std::strcmp(argv[1], "return-to-picture") == 0)
        return returnToPicture({std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])});
    std::fprintf(stderr, "usage: frame_clock launch [--picture FILE] PROGRAM [ARGS...] | frame_clock snapshot FILE | "
                         "frame_clock return-to-settled [--full] [--click X Y] [--ignore X Y W H]... [--photo FILE] | "
                         "frame_clock key-to-settled KEYSYM X Y W H [--photo FILE] | "
                         "frame_clock compare PHOTO PICTURE X Y W H | frame_clock ink PHOTO X Y W H | "
                         "frame_clock return-to-area X Y WIDTH HEIGHT | "
                         "frame_clock return-to-picture X Y WIDTH HEIGHT\n");
    return 2;
}
