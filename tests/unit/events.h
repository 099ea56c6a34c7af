// Lines of a headless event script, for the tests that play one. Each
// builder ends its event with the wait its pace gives, so that the next
// event comes that much later in virtual time.
#pragma once

#include <string>
#include <string_view>

struct EventPace {
    int afterKey = 10;    // keys one at a time: an input line drops keys that queue up
    int afterMove = 10;   // 0 writes no wait
    int hold = 20;        // a click's press to its release
    int afterClick = 10;  // after the release
};

constexpr EventPace kEventPace = {};

namespace events_detail {
inline std::string Wait(int ms) {
    return ms > 0 ? "wait " + std::to_string(ms) + "\n" : std::string();
}
}  // namespace events_detail

inline std::string Key(std::string_view name, const EventPace& pace = kEventPace) {
    return "key " + std::string(name) + "\n" + events_detail::Wait(pace.afterKey);
}

// Each character of text as a key of its own, the space as Space.
inline std::string KeysOf(std::string_view text, const EventPace& pace = kEventPace) {
    std::string events;
    for (char c : text)
        events += c == ' ' ? Key("Space", pace) : Key(std::string(1, c), pace);
    return events;
}

inline std::string Moved(int x, int y, const EventPace& pace = kEventPace) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           events_detail::Wait(pace.afterMove);
}

// Moves first: a pass tests its zones with the position read at its start.
inline std::string Pressed(int x, int y, const EventPace& pace = kEventPace,
                           std::string_view button = "left") {
    return Moved(x, y, pace) + "press " + std::string(button) + "\n" +
           events_detail::Wait(pace.hold);
}
inline std::string Released(int x, int y, const EventPace& pace = kEventPace,
                            std::string_view button = "left") {
    return Moved(x, y, pace) + "release " + std::string(button) + "\n" +
           events_detail::Wait(pace.afterClick);
}

inline std::string Click(int x, int y, const EventPace& pace = kEventPace) {
    return Pressed(x, y, pace) + "release left\n" + events_detail::Wait(pace.afterClick);
}
inline std::string RightClick(int x, int y, const EventPace& pace = kEventPace) {
    return Pressed(x, y, pace, "right") + "release right\n" + events_detail::Wait(pace.afterClick);
}

// The screen as seen, with the pointer moved out of the way first.
inline std::string Screenshot(const std::string& path, const EventPace& pace = kEventPace) {
    return Moved(5, 5, pace) + "shot " + path + "\n";
}
