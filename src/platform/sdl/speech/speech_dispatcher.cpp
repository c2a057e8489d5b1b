// The window's speech through speech-dispatcher, on when the desktop's screen reader is (the accessibility bus says so) or the player asks.
//
// Everything slow (the bus's answer, connecting, a speech service that must first be started)
// happens on a thread of its own: the program never waits for speech.
#include <dbus/dbus.h>
#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sdl/sdl_speech.h"

namespace {

// Made once and never destroyed: the speaking thread may still wait on them while the process ends.
std::mutex& lock = *new std::mutex;
std::condition_variable& changed = *new std::condition_variable;
std::deque<std::string>& waiting = *new std::deque<std::string>;  // announcements not yet handed to the speech service
bool started = false;             // the speaking thread has been started
bool gone = false;                // speech is off or cannot be had: nothing more is queued
bool sending = false;             // the thread is handing one over

// KVELIN_SPEECH: "1" asks for speech, "0" refuses it; anything else leaves it to the desktop.
int AskedFor() {
    const char* asked = std::getenv("KVELIN_SPEECH");
    if (!asked) return -1;
    if (std::strcmp(asked, "1") == 0) return 1;
    if (std::strcmp(asked, "0") == 0) return 0;
    return -1;
}

// The accessibility bus's ScreenReaderEnabled, as the desktop's toolkits read it. Only a session
// bus that is there is asked, and the bus service is not started for the question.
bool ScreenReaderOn() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address, &error);
    bool on = false;
    if (bus && dbus_bus_register(bus, &error)) {
        DBusMessage* ask = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                        "org.freedesktop.DBus.Properties", "Get");
        const char* iface = "org.a11y.Status";
        const char* property = "ScreenReaderEnabled";
        if (ask) {
            dbus_message_set_auto_start(ask, FALSE);
            dbus_message_append_args(ask, DBUS_TYPE_STRING, &iface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
            DBusMessage* answer = dbus_connection_send_with_reply_and_block(bus, ask, 500, &error);
            DBusMessageIter it, value;
            if (answer && dbus_message_iter_init(answer, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
                dbus_message_iter_recurse(&it, &value);
                if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BOOLEAN) {
                    dbus_bool_t b = FALSE;
                    dbus_message_iter_get_basic(&value, &b);
                    on = b;
                }
            }
            if (answer) dbus_message_unref(answer);
            dbus_message_unref(ask);
        }
    }
    if (bus) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
    dbus_error_free(&error);
    return on;
}

void GiveUp() {
    std::lock_guard<std::mutex> hold(lock);
    gone = true;
    waiting.clear();
    changed.notify_all();
}

void Speak() {
    const int asked = AskedFor();
    if (asked == 0 || (asked < 0 && !ScreenReaderOn())) return GiveUp();
    char* error = nullptr;
    // The address comes from SPEECHD_ADDRESS, or is the user's own socket, where a service not
    // yet running is started; one named by the address is the player's to start.
    const bool start = std::getenv("SPEECHD_ADDRESS") == nullptr;
    SPDConnection* speech = spd_open2("kvelin", "main", "player", SPD_MODE_THREADED, nullptr, start, &error);
    if (!speech) {
        if (asked == 1) {
            // The library's report runs on with what its attempt to start a service said: its
            // first sentence says why.
            std::string why = error ? error : "speech-dispatcher cannot be reached";
            const size_t end = why.find(". ");
            if (end != std::string::npos) why.resize(end + 1);
            std::fprintf(stderr, "kvelin: no speech: %s\n", why.c_str());
        }
        std::free(error);
        return GiveUp();
    }
    std::free(error);
    spd_set_language(speech, "cs");
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [] { return !waiting.empty(); });
        std::string text = std::move(waiting.front());
        waiting.pop_front();
        sending = true;
        hold.unlock();
        // Text priority: a newer announcement cuts short what is still being said of the last.
        spd_say(speech, SPD_TEXT, text.c_str());
        hold.lock();
        sending = false;
        changed.notify_all();
    }
}

}  // namespace

void SpeechSay(const std::string& utf8) {
    std::lock_guard<std::mutex> hold(lock);
    if (gone) return;
    if (!started) {
        // Off for certain, with no thread started: refused, or not asked for with no desktop bus
        // to say whether a screen reader is on.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const int asked = AskedFor();
        if (asked == 0 || (asked < 0 && (!bus || !*bus))) {
            gone = true;
            return;
        }
        started = true;
        std::thread(Speak).detach();
    }
    waiting.push_back(utf8);
    changed.notify_all();
}

void SpeechFinish() {
    std::unique_lock<std::mutex> hold(lock);
    if (!started) return;
    changed.wait_for(hold, std::chrono::milliseconds(500), [] { return gone || (waiting.empty() && !sending); });
}
