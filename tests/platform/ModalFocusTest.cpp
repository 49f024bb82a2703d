/*
 * Checks the rule that decides whether a window's loss of the keyboard is just the effect of a
 * modal window opening over it. Mapping a modal window arms the rule, and the keyboard arriving
 * anywhere or a first matching notice disarms it. Each case brings a fresh object to some state,
 * sends one notice and compares the answer.
 */
#include "platform/ModalFocus.h"

#include <gtest/gtest.h>

#include <functional>

using platform::ModalFocusHandOver;

namespace {

constexpr quint32 kLogin = 10;
constexpr quint32 kMenu = 20;
constexpr quint32 kOther = 30;

// Builds the notice that meets the rule, with the menu as the modal window on top and so the one
// not blocked. The remaining fields keep their defaults, and the cases switch them off one at a
// time.
ModalFocusHandOver::Leaving leaving(quint32 window) {
    ModalFocusHandOver::Leaving l;
    l.window = window;
    l.blocked = window != kMenu;
    return l;
}

} // namespace

// Only the first notice of the keyboard leaving a blocked window, after the modal window on top
// was mapped and before the keyboard came anywhere, goes unheard.
TEST(ModalFocusHandOver, OnlyTheEchoOfGivingTheKeyboardToANewModalWindowGoesUnheard) {
    struct Case {
        const char* what;
        // Runs first, to bring the object to the state in which the notice arrives.
        std::function<void(ModalFocusHandOver&)> before;
        ModalFocusHandOver::Leaving notice;
        bool ignored;
    };
    const auto mappedModal = [](ModalFocusHandOver& h) { h.mapped(kMenu, true); };
    const Case cases[] = {
        {"the login, as the menu maps", mappedModal, leaving(kLogin), true},
        {"nothing mapped", [](ModalFocusHandOver&) {}, leaving(kLogin), false},
        {"a window mapped that is no modal one", [](ModalFocusHandOver& h) { h.mapped(kMenu, false); },
         leaving(kLogin), false},
        {"the modal window itself", mappedModal, leaving(kMenu), false},
        {"a window the modal one does not block", mappedModal, [] {
             auto l = leaving(kOther);
             l.blocked = false;
             return l;
         }(), false},
        {"a grab", mappedModal, [] {
             auto l = leaving(kLogin);
             l.normal = false;
             return l;
         }(), false},
        {"to its own children or the pointer's window", mappedModal, [] {
             auto l = leaving(kLogin);
             l.elsewhere = false;
             return l;
         }(), false},
        {"after the keyboard came to a window", [](ModalFocusHandOver& h) {
             // Once the keyboard has arrived, a later loss is a real one.
             h.mapped(kMenu, true);
             h.focusIn();
         }, leaving(kLogin), false},
        {"a second time", [](ModalFocusHandOver& h) {
             // The first notice uses up the exception, so the next one is heard although its
             // window is blocked too.
             h.mapped(kMenu, true);
             h.ignoreFocusOut(leaving(kLogin));
         }, leaving(kOther), false},
        {"after a notice that did not count", [](ModalFocusHandOver& h) {
             // A notice that fails a condition leaves the exception in place for the one that
             // follows.
             h.mapped(kMenu, true);
             auto pointer = leaving(kLogin);
             pointer.elsewhere = false;
             h.ignoreFocusOut(pointer);
         }, leaving(kLogin), true},
        {"the first modal window, as a second one maps over it", [](ModalFocusHandOver& h) {
             // The second modal window becomes the one on top, which leaves the menu blocked like
             // any window below it.
             h.mapped(kMenu, true);
             h.mapped(kOther, true);
         }, [] {
             // The helper counts the menu as not blocked, so the flag is set by hand here.
             auto l = leaving(kMenu);
             l.blocked = true;
             return l;
         }(), true},
    };
    for (const Case& c : cases) {
        // A new object for each case, since an answered notice changes the state.
        ModalFocusHandOver handOver;
        c.before(handOver);
        EXPECT_EQ(handOver.ignoreFocusOut(c.notice), c.ignored) << c.what;
    }
}
