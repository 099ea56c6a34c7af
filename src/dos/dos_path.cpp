#include "dos/dos_path.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "dos/dos_name_match.h"
#include "host/host_path.h"
#include "values/codepage.h"

namespace {

constexpr int kDriveCount = 26;
constexpr int kDriveC = 2;

struct DosDrive {
    bool mapped;
    // Host directory of the drive's root; no trailing "/" except for "/".
    std::string root;
    // Host names below the root, joined by "/"; empty at the root.
    std::string current;
};

using Names = std::vector<std::string>;

}  // namespace

// A drive keeps its own current directory while another is selected, so "D:x" starts from the
// names kept for D: even when C: is current.
static struct {
    bool ready;
    std::array<DosDrive, kDriveCount> drives;
    int currentDrive;  // 0 is A:
} paths = {};

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

int DriveIndexOf(char letter) {
    if (letter >= 'a' && letter <= 'z') return letter - 'a';
    if (letter >= 'A' && letter <= 'Z') return letter - 'A';
    return -1;
}

bool HasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && DriveIndexOf(path[0]) >= 0;
}

// Empty parts are dropped, so "/a//b/" gives a and b. A host drive counts as a name: "C:/Games"
// gives "C:" and "Games", and roots and paths split this way can be compared name by name.
Names SplitNames(std::string_view text) {
    Names names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        if (end > start) names.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// "." and ".." taken away by their meaning alone, for host paths.
Names NormalNames(std::string_view hostPath) {
    Names names;
    for (std::string& name : SplitNames(hostPath)) {
        if (name == ".") continue;
        if (name == "..") {
            // A ".." with no name left to remove is ignored, so "/../a" is "/a".
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::string JoinNames(const Names& names, char separator) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += separator;
        text += name;
    }
    return text;
}

std::string HostPathOf(const std::string& root, const Names& names) {
    std::string path = root;
    for (const std::string& name : names) {
        // The root "/" already ends in the separator: with a and b it gives "/a/b", while "/mnt"
        // gives "/mnt/a/b".
        if (path.empty() || path.back() != '/') path += '/';
        path += name;
    }
    return path;
}

// A name as the host spells it: where host names are text (Windows), a
// name of a DOS path is the script's code page 852 and becomes the
// characters it stands for, and so does a name of a host path that is no
// UTF-8 (a script's "C:/GAMES/..."), while the host's own UTF-8 names stay.
// POSIX names are bytes, kept as written.
std::string HostSpelling(const std::string& name, bool inDosPath) {
    if (!kHostNamesAreText || (!inDosPath && IsUtf8(name))) return name;
    return CodePageToUtf8(name);
}

// The host's own name when the folder has one for name, else the name as
// written, in the host's spelling.
std::string MatchName(const std::string& hostDirectory, const std::string& name, bool inDosPath) {
    std::string match;
    const std::string spelled = HostSpelling(name, inDosPath);
    const NameMatch found = MatchHostName(hostDirectory, name, spelled, match);
    if (found == NameMatch::Found) return match;
    if (found == NameMatch::Unlisted) return spelled;
    // A name written with a final dot and nothing behind it ("SAVEGAME.")
    // is the name without an extension, as DOS takes it. A name of dots
    // alone stays as written: cut down to ".." it would climb out of the
    // drive.
    if (name.size() > 1 && name.back() == '.' && name.find_first_not_of('.') != std::string::npos)
        return MatchName(hostDirectory, name.substr(0, name.size() - 1), inDosPath);
    return spelled;
}

// The drive whose root holds the host names, the longest root winning;
// rootNames gets how many of the names the root takes. -1 when none does.
int DriveHolding(const Names& names, size_t& rootNames) {
    int best = -1;
    for (int drive = 0; drive < kDriveCount; ++drive) {
        // An unmapped drive has an empty root, which splits into no names and would seem to hold
        // every path.
        if (!paths.drives[drive].mapped) continue;
        const Names root = SplitNames(paths.drives[drive].root);
        if (root.size() > names.size()) continue;
        bool holds = true;
        for (size_t i = 0; i < root.size() && holds; ++i)
            holds = HostSameName(root[i], names[i]);
        // Testing best first keeps rootNames from being read before a match has set it. With C=/
        // and D=/mnt/games, the names mnt, games, save fit both; D: wins with 2 names against 0.
        // On a tie the lower letter stays.
        if (holds && (best < 0 || root.size() > rootNames)) {
            best = drive;
            rootNames = root.size();
        }
    }
    return best;
}

// A path split at its root: names lists what lies below root, and ".." removes from names only, so
// it can't cut into the root itself.
struct Located {
    int drive;  // -1 for a host path
    std::string root;
    Names names;
};

// Each written name from first on becomes the host's own name for it in
// the folder the names before it give. Where the host gives a name back as
// asked, an entry under all but the last name exactly as written proves
// each of them found as written: one look-up stands in for one a name.
void MatchWritten(Located& located, size_t first) {
    const bool inDosPath = located.drive >= 0;
    Names& names = located.names;
    if (!kHostMatchesCase && names.size() >= first + 2) {
        Names spelled(names.begin(), names.end() - 1);
        for (size_t i = first; i < spelled.size(); ++i)
            spelled[i] = HostSpelling(spelled[i], inDosPath);
        const std::string folder =
            HostPathOf(located.root, Names(spelled.begin(), spelled.end() - 1));
        std::string found;
        if (HostLookUpName(folder, spelled.back(), found) && found == spelled.back()) {
            std::move(spelled.begin() + static_cast<std::ptrdiff_t>(first), spelled.end(),
                      names.begin() + static_cast<std::ptrdiff_t>(first));
            first = names.size() - 1;
        }
    }
    for (size_t i = first; i < names.size(); ++i) {
        const Names before(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(i));
        names[i] = MatchName(HostPathOf(located.root, before), names[i], inDosPath);
    }
}

bool Locate(std::string_view dosPath, Located& located) {
    if (!paths.ready) DosPathsStartup();
    located = {};
    // The host would end the name at a zero byte and name another file.
    if (dosPath.find('\0') != std::string_view::npos) return false;
    std::string_view rest = dosPath;
    if (const size_t rootLength = HostRootLength(rest); rootLength > 0) {
        located.drive = -1;
        located.root.assign(rest.substr(0, rootLength));
        rest.remove_prefix(rootLength);
    } else {
        located.drive = paths.currentDrive;
        if (HasDrivePrefix(rest)) {
            located.drive = DriveIndexOf(rest[0]);
            rest.remove_prefix(2);
        }
        const DosDrive& drive = paths.drives[located.drive];
        if (!drive.mapped) return false;
        located.root = drive.root;
        if (rest.empty() || !IsSeparator(rest[0])) located.names = SplitNames(drive.current);
    }
    // The names from firstWritten on are as written, still to be matched.
    size_t firstWritten = located.names.size();
    for (std::string& name : SplitNames(rest)) {
        if (name == ".") continue;
        if (name == "..") {
            if (located.names.empty()) {
                if (located.drive >= 0) return false;
                continue;
            }
            located.names.pop_back();
            firstWritten = std::min(firstWritten, located.names.size());
            continue;
        }
        located.names.push_back(std::move(name));
    }
    MatchWritten(located, firstWritten);
    return true;
}

// Checks the drive's root, not its kept current directory, and changes nothing on failure.
bool SelectDrive(int drive) {
    if (drive < 0 || drive >= kDriveCount || !paths.drives[drive].mapped) return false;
    if (!HostIsDirectory(paths.drives[drive].root)) return false;
    paths.currentDrive = drive;
    return true;
}

void MapDrives(std::string_view setting) {
    while (!setting.empty()) {
        const size_t end = setting.find(';');
        std::string_view entry = setting.substr(0, end);
        // The setting moves past the entry before the entry is checked, so a skipped entry can't
        // hold up the loop and later ones still count.
        setting = end == std::string_view::npos ? std::string_view() : setting.substr(end + 1);
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        if (entry.size() < 3 || entry[1] != '=') continue;
        const std::string value = HostPathForm(entry.substr(2));
        const size_t rootLength = HostRootLength(value);
        const int drive = DriveIndexOf(entry[0]);
        // A value must be a full host path; a relative one leaves the letter as it was. When a
        // letter comes twice, the last usable entry wins.
        if (rootLength == 0 || drive < 0) continue;
        paths.drives[drive].mapped = true;
        paths.drives[drive].root = value.substr(0, rootLength);
        // Normal names leave no trailing separator: "/mnt/../games/" becomes "/" plus "games".
        paths.drives[drive].root += JoinNames(NormalNames(value.substr(rootLength)), '/');
        paths.drives[drive].current.clear();
    }
}

}  // namespace

void DosPathsStartup() {
    paths = {};
    paths.ready = true;
    const char* setting = std::getenv("HALVANE_DRIVES");
    if (setting != nullptr) MapDrives(setting);
    bool anyMapped = false;
    for (const DosDrive& drive : paths.drives)
        anyMapped = anyMapped || drive.mapped;
    // A setting in which no entry is usable counts as no setting, and the host's defaults apply.
    if (!anyMapped) {
        std::array<std::string, kDriveCount> roots;
        HostDefaultDrives(roots);
        for (int drive = 0; drive < kDriveCount; ++drive) {
            paths.drives[drive].mapped = !roots[drive].empty();
            paths.drives[drive].root = roots[drive];
        }
    }
    // The first mapped drive from C: on, unless one holds the host's current
    // directory.
    for (int i = 0; i < kDriveCount; ++i) {
        // The search wraps round, so A: and B: come last: i = 24 gives (2 + 24) % 26 = 0, which is
        // A:.
        const int drive = (kDriveC + i) % kDriveCount;
        if (paths.drives[drive].mapped) {
            paths.currentDrive = drive;
            break;
        }
    }
    std::string current;
    if (!HostCurrentDirectory(current)) return;
    const Names names = NormalNames(current);
    size_t rootNames = 0;
    const int drive = DriveHolding(names, rootNames);
    // Outside every mapped root, the drive chosen above stays current, at its root.
    if (drive < 0) return;
    // With D=/mnt/games and the host in "/mnt/games/save", D: becomes current and its directory is
    // "save".
    paths.currentDrive = drive;
    paths.drives[drive].current =
        JoinNames(Names(names.begin() + static_cast<std::ptrdiff_t>(rootNames), names.end()), '/');
}

// True means that a path could be formed, not that anything exists there; on failure hostPath is
// left alone.
bool ResolveDosPath(std::string_view dosPath, std::string& hostPath) {
    Located located;
    if (!Locate(dosPath, located)) return false;
    hostPath = HostPathOf(located.root, located.names);
    return true;
}

std::string HostShownPath(std::string_view hostPath) {
    std::string shown;
    for (size_t start = 0;;) {
        const size_t slash = hostPath.find('/', start);
        shown += HostNameToCodePage(hostPath.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        shown += '/';
        start = slash + 1;
    }
    return HostNativeForm(shown);
}

std::string HostToDosPath(std::string_view hostPath) {
    if (!paths.ready) DosPathsStartup();
    const Names names = NormalNames(hostPath);
    size_t rootNames = 0;
    const int drive = DriveHolding(names, rootNames);
    // Splitting loses the leading "/", so a relative "x" would look like a name under a drive at
    // "/"; without a host root the text goes back unchanged.
    if (HostRootLength(hostPath) == 0 || drive < 0) return std::string(hostPath);
    std::string text = {static_cast<char>('A' + drive), ':', '\\'};
    for (auto name = names.begin() + static_cast<std::ptrdiff_t>(rootNames); name != names.end();
         ++name)
        text += HostNameToCodePage(*name) + (name + 1 == names.end() ? "" : "\\");
    return text;
}

std::string DosCurrentDirectory(int drive) {
    if (!paths.ready) DosPathsStartup();
    const int index = drive == 0 ? paths.currentDrive : drive - 1;
    if (index < 0 || index >= kDriveCount || !paths.drives[index].mapped) return {};
    std::string text = {static_cast<char>('A' + index), ':', '\\'};
    // Names are turned into the code page only in the returned text; the table keeps the host's
    // spelling.
    for (const std::string& name : SplitNames(paths.drives[index].current))
        text += HostNameToCodePage(name) + '\\';
    return text;
}

char DosCurrentDrive() {
    if (!paths.ready) DosPathsStartup();
    return static_cast<char>('A' + paths.currentDrive);
}

bool DosChangeDirectory(std::string_view path) {
    if (!paths.ready) DosPathsStartup();
    // "D:" alone returns to the directory kept for D:, while "D:\" takes the way below and sets it
    // to the root.
    if (path.size() == 2 && HasDrivePrefix(path)) return SelectDrive(DriveIndexOf(path[0]));
    Located located;
    if (!Locate(path, located)) return false;
    // Tested before the table is touched, so a failed change leaves drive and directory as they
    // were.
    if (!HostIsDirectory(HostPathOf(located.root, located.names))) return false;
    int drive = located.drive;
    Names below = located.names;
    if (drive < 0) {
        // The names of the host root count too ("C:" on Windows).
        below = SplitNames(located.root);
        below.insert(below.end(), located.names.begin(), located.names.end());
        size_t rootNames = 0;
        drive = DriveHolding(below, rootNames);
        if (drive < 0) return false;
        // Only the part below the drive's root is kept: with D=/mnt/games, "/mnt/games/save" has
        // rootNames 2 and leaves "save".
        below.erase(below.begin(), below.begin() + static_cast<std::ptrdiff_t>(rootNames));
    }
    paths.drives[drive].current = JoinNames(below, '/');
    paths.currentDrive = drive;
    return true;
}

bool DosIsRootDirectory(std::string_view hostPath) {
    if (!paths.ready) DosPathsStartup();
    const Names names = NormalNames(hostPath);
    // The host's root: "/", or a drive's "C:/" on Windows.
    if (names.size() == SplitNames(hostPath.substr(0, HostRootLength(hostPath))).size())
        return true;
    for (const DosDrive& drive : paths.drives) {
        if (!drive.mapped) continue;
        const Names root = SplitNames(drive.root);
        // Equal sizes come first: a longer root would make std::equal read past the end of names,
        // and a shorter one would also accept folders below it.
        if (root.size() == names.size() &&
            std::equal(root.begin(), root.end(), names.begin(), HostSameName))
            return true;
    }
    return false;
}

// Directory, name and extension joined again give the path unchanged; FindProgramFile relies on
// this when it tries directory + name. "D:save.v2.dat" gives "D:", "save.v2" and ".dat".
void DosSplitPath(std::string_view path, std::string& directory, std::string& name,
                  std::string& extension) {
    size_t cut = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (IsSeparator(path[i])) cut = i + 1;
    }
    if (cut == 0 && HasDrivePrefix(path)) cut = 2;
    directory = std::string(path.substr(0, cut));
    const std::string_view last = path.substr(cut);
    const size_t dot = last.rfind('.');
    // In ".." the last dot is at index 1, so without its own test it would split into "." and ".".
    if (last == "." || last == ".." || dot == std::string_view::npos || dot == 0) {
        name = std::string(last);
        extension.clear();
        return;
    }
    name = std::string(last.substr(0, dot));
    extension = std::string(last.substr(dot));
}
