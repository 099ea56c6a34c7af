/*
 * Turns the text of an event script into the flat list of input events that the headless backend
 * plays. ParseEventScript cuts the text into lines and skips blank ones and those starting with #.
 * ParseLine reads a verb, then takes its arguments off the front of the same string view. One line
 * can add several events, and a line that fails adds none. Parsing stops at the first bad line.
 */
#include "host/headless/event_script.h"

#include <charconv>
#include <string>

#include "platform/key_names.h"
#include "values/codepage.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A carriage return is dropped at the end only, so lines ending in CRLF read like those ending
    // in LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Takes the first word off s and leaves s at the blank after it: "move 3 4" gives "move" and
// leaves " 3 4". With nothing left the word is empty, which callers use to see a missing argument.
std::string_view NextWord(std::string_view& s) {
    s = Trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return word;
}

bool ToInt(std::string_view word, int& value) {
    if (word.empty()) return false;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be the number: "12x" stops early and fails, as does a value outside int.
    // A minus sign is accepted, so callers check the range.
    return ec == std::errc() && ptr == word.data() + word.size();
}

bool ParseButton(std::string_view word, uint8_t& button) {
    // A missing word means left, so "press" and "click 10 20" need no button name. The values are
    // bits, which the backend combines into one button state.
    if (word.empty() || word == "left")
        button = 1;
    else if (word == "right")
        button = 2;
    else
        return false;
    return true;
}

bool ParseOnOff(std::string_view word, bool& on) {
    if (word == "on")
        on = true;
    else if (word == "off")
        on = false;
    else
        return false;
    return true;
}

// Typed text is UTF-8: each character is delivered as the window delivers
// one typed through the desktop's layout. A byte that is no UTF-8 is taken
// as the code page byte it is.
void AddTyped(std::string_view text, std::vector<InputEvent>& events) {
    size_t pos = 0;
    while (pos < text.size()) {
        InputEvent e;
        uint32_t cp = 0;
        const size_t at = pos;
        if (DecodeUtf8(text, pos, cp)) {
            e.kind = EventKind::Typed;
            e.character = cp;
        } else {
            e.kind = EventKind::Key;
            e.key = KeyTypingCharacter(uint8_t(text[at]));
            // Steps on from the saved start, so exactly one byte is used up wherever the decoder
            // left pos, and the loop moves on.
            pos = at + 1;
        }
        events.push_back(e);
        // The gap follows the last character too: "type ab" becomes a, wait 10, b, wait 10.
        InputEvent gap;
        gap.kind = EventKind::Wait;
        gap.ms = kTypedKeyGapMs;
        events.push_back(gap);
    }
}

bool ParseLine(std::string_view line, std::vector<InputEvent>& events, std::string& error) {
    std::string_view rest = line;
    std::string_view verb = NextWord(rest);
    InputEvent e;
    if (verb == "key") {
        std::string_view name = Trim(rest);
        auto key = KeyFromName(name);
        if (!key) {
            error = "unknown key '" + std::string(name) + "'";
            return false;
        }
        e.kind = EventKind::Key;
        e.key = *key;
        events.push_back(e);
    } else if (verb == "type") {
        // The text is the rest of the line after one separating space.
        std::string_view text = rest.empty() ? rest : rest.substr(1);
        while (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        // Typed keys come a little apart, as a person types them: the input
        // line drops keys that are already waiting when it takes one.
        // The event after the text comes a gap after its last key too.
        AddTyped(text, events);
    } else if (verb == "move" || verb == "click") {
        if (!ToInt(NextWord(rest), e.x) || !ToInt(NextWord(rest), e.y)) {
            error = "expected X Y";
            return false;
        }
        e.kind = EventKind::Move;
        if (verb == "move") {
            if (!Trim(rest).empty()) {
                error = "unexpected text after X Y";
                return false;
            }
            events.push_back(e);
            return true;
        }
        if (!ParseButton(NextWord(rest), e.button) || !Trim(rest).empty()) {
            error = "expected left or right";
            return false;
        }
        events.push_back(e);
        // The same event is reused with its position and button: "click 10 20 right" gives a move
        // to 10,20, a press of 2, a wait of 20 and a release of 2. The wait makes the release due
        // 20 virtual milliseconds after the press.
        e.kind = EventKind::Press;
        events.push_back(e);
        e.kind = EventKind::Wait;
        e.ms = 20;
        events.push_back(e);
        e.kind = EventKind::Release;
        events.push_back(e);
    } else if (verb == "press" || verb == "release") {
        if (!ParseButton(NextWord(rest), e.button) || !Trim(rest).empty()) {
            error = "expected left or right";
            return false;
        }
        e.kind = verb == "press" ? EventKind::Press : EventKind::Release;
        events.push_back(e);
    } else if (verb == "wait") {
        int ms = 0;
        // Negative values are refused before the cast below, which would turn -1 into 4294967295.
        if (!ToInt(NextWord(rest), ms) || ms < 0 || !Trim(rest).empty()) {
            error = "expected a number of milliseconds";
            return false;
        }
        e.kind = EventKind::Wait;
        e.ms = uint32_t(ms);
        events.push_back(e);
    } else if (verb == "await" || verb == "shot") {
        std::string_view text = Trim(rest);
        if (text.empty()) {
            error = verb == "await" ? "expected a text to await" : "expected a file name";
            return false;
        }
        e.kind = verb == "await" ? EventKind::Await : EventKind::Shot;
        e.text = std::string(text);
        events.push_back(e);
    } else if (verb == "shift" || verb == "caps") {
        if (!ParseOnOff(NextWord(rest), e.on) || !Trim(rest).empty()) {
            error = "expected on or off";
            return false;
        }
        e.kind = verb == "shift" ? EventKind::Shift : EventKind::Caps;
        events.push_back(e);
    } else if (verb == "wheel") {
        const std::string_view way = NextWord(rest);
        std::string_view count = NextWord(rest);
        int notches = 1;
        // A missing count keeps notches at 1; it is tested first because ToInt refuses an empty
        // word. Counts below 1 fail, so the direction comes from the word alone: "wheel up 3"
        // gives y = -3.
        if ((way != "up" && way != "down") || (!count.empty() && !ToInt(count, notches)) ||
            notches < 1 || !Trim(rest).empty()) {
            error = "expected up or down and a number of notches";
            return false;
        }
        e.kind = EventKind::Wheel;
        e.y = way == "up" ? -notches : notches;
        events.push_back(e);
    } else if (verb == "close") {
        if (!Trim(rest).empty()) {
            error = "unexpected text after close";
            return false;
        }
        e.kind = EventKind::Close;
        events.push_back(e);
    } else {
        error = "unknown event '" + std::string(verb) + "'";
        return false;
    }
    return true;
}

}  // namespace

// Replaces what events held. On failure the events of earlier lines stay in it, so the result must
// be checked before use. On success errorLine and error are left untouched, and empty content
// succeeds with no events.
bool ParseEventScript(std::string_view content, std::vector<InputEvent>& events, int& errorLine,
                      std::string& error) {
    events.clear();
    int number = 0;
    while (!content.empty()) {
        size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        // Counted before blank and comment lines are skipped, so errorLine matches the line in the
        // file.
        ++number;
        if (line.size() > kMaxEventLineBytes) {
            error = "line longer than " + std::to_string(kMaxEventLineBytes) + " bytes";
            errorLine = number;
            return false;
        }
        std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        if (!ParseLine(line, events, error)) {
            errorLine = number;
            return false;
        }
    }
    return true;
}
