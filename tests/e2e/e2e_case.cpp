/*
 * Runs one end-to-end case, a folder of small text files, against the editor and collects what
 * differs as readable text. RunCase makes a sandbox, places the case's files in it, lets
 * MakeEditor build the command, runs it headless and then compares exit code, trace, output and
 * files. One Report passes through the helpers: a failure while setting up keeps the editor from
 * being run, whereas the comparisons after a run all take place. Sandbox paths change from run to
 * run, so the trace and standard output are put through WithPlaceholders before they are compared.
 */
#include "e2e_case.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Limits the editor's own run; the calls of the packer set no limit of their own.
constexpr int kRunSeconds = 60;
constexpr std::string_view kEditorName = "EDITOR.EXE";

// Drops a CR before the newline, and a final newline adds no empty line: "a\r\nb\n" and "a\nb"
// both give {"a", "b"}.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The lines of a small settings file without blank lines and # comments.
std::vector<std::string> SettingLines(const fs::path& file) {
    std::vector<std::string> out;
    for (std::string& line : SplitLines(ReadFileBytes(file.string()))) {
        // Only a # that comes first makes a comment: "  x # y " is kept as "x # y". No line in the
        // result is empty, so callers may look at line[0].
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const size_t end = line.find_last_not_of(" \t");
        out.push_back(line.substr(start, end - start + 1));
    }
    return out;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains FROM is not
    // replaced again. An empty FROM would match everywhere without end, hence the test above.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A Windows host path names its drive already; a POSIX one lies on C:.
std::string DriveForm(const std::string& hostPath) {
    // "/tmp/hve-1/run" becomes "C:\tmp\hve-1\run", and "C:/tmp/x" becomes "C:\tmp\x".
    std::string dos = hostPath.size() > 1 && hostPath[1] == ':' ? hostPath : "C:" + hostPath;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

// A short base keeps the editor's path under the 40 characters the window
// title shows whole.
std::string SandboxBase() {
#ifdef _WIN32
    return "C:/tmp";
#endif
    const char* tmp = std::getenv("TMPDIR");
    // The sandbox's own name and the 15 characters of "/bin/EDITOR.EXE" are still to be added to
    // the base, so a TMPDIR longer than 12 characters gives way to /tmp.
    if (tmp && *tmp && std::string_view(tmp).size() <= 12) return tmp;
    return "/tmp";
}

// Used on the expected texts, so that a case file saved without its last newline still matches. An
// empty text stays empty: it expects no output at all, not one blank line.
std::string WithFinalNewline(std::string text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

// Gathers the failures of a case. ok never returns to true, and each message ends in a newline so
// that the next one starts on its own line.
struct Report {
    bool ok = true;
    std::string text;
    void Fail(const std::string& what) {
        ok = false;
        text += what;
        if (!what.empty() && what.back() != '\n') text += '\n';
    }
};

// The words of pack-args, for halvane-pack pack and halvane-pack run.
std::vector<std::string> PackArguments(const fs::path& caseDir) {
    std::vector<std::string> args;
    if (fs::exists(caseDir / "pack-args")) {
        // Arguments are split at white space, with no quoting, so a single argument cannot hold a
        // blank.
        for (const std::string& line : SettingLines(caseDir / "pack-args"))
            for (const std::string& a : Words(line))
                args.push_back(a);
    }
    return args;
}

// A case file kept elsewhere, a line of `sources`: the name it would have
// in the case folder, where it lies, and whether it is a list file that
// halvane-pack list converts on its way into the run directory.
struct SourceFile {
    std::string name;
    fs::path path;
    bool list = false;
};

// A case: its folder and the files its sources name.
struct CaseFiles {
    fs::path dir;
    std::vector<SourceFile> sources;
};

std::vector<SourceFile> ReadSources(const fs::path& caseDir, const E2eTools& tools,
                                    Report& report) {
    std::vector<SourceFile> sources;
    if (!fs::exists(caseDir / "sources")) return sources;
    constexpr std::string_view kBuild = "$BUILD/";
    for (const std::string& line : SettingLines(caseDir / "sources")) {
        const std::vector<std::string> w = Words(line);
        // The third word may only be "list". A bad line is reported and left out, and the loop
        // goes on so that one run shows all the bad lines.
        if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "list")) {
            report.Fail("sources line '" + line + "' is not NAME PATH [list]");
            continue;
        }
        // "$BUILD/x.dat" lies in the build directory; a path without that prefix is taken from the
        // source directory.
        const fs::path path = w[1].rfind(kBuild, 0) == 0
                                  ? fs::path(tools.buildDir) / w[1].substr(kBuild.size())
                                  : fs::path(tools.sourceDir) / w[1];
        // The entry is added even when its file is missing; the failure noted here keeps RunCase
        // from placing files or running the editor.
        if (!fs::exists(path)) report.Fail("sources names " + path.string() + ", which is missing");
        sources.push_back({w[0], path, w.size() == 3});
    }
    return sources;
}

// The case's file NAME: the one its sources name, else the one in its folder.
fs::path CaseFile(const CaseFiles& c, std::string_view name) {
    // The first source of that name wins. The path returned need not exist, so a caller with an
    // optional file has to test for it.
    for (const SourceFile& source : c.sources)
        if (source.name == name) return source.path;
    return c.dir / name;
}

// The sources' files under files/ into the run directory.
void PlaceSourceFiles(const CaseFiles& c, const E2eTools& tools, const E2eSandbox& box,
                      Report& report) {
    constexpr std::string_view kFiles = "files/";
    for (const SourceFile& source : c.sources) {
        if (source.name.rfind(kFiles, 0) != 0) continue;
        // "files/SUB/A.DAT" goes to SUB/A.DAT in the run directory, with SUB created first if
        // needed.
        const fs::path to = fs::path(box.run) / source.name.substr(kFiles.size());
        std::error_code ec;
        fs::create_directories(to.parent_path(), ec);
        // A list file is converted by the packer straight into its place. Any other file is copied
        // and replaces one of the same name that came from the case's own files/ folder.
        if (source.list) {
            ProgramSpec spec;
            spec.program = tools.packer;
            spec.args = {"list", source.path.string(), "-o", to.string()};
            spec.environment = EnvironmentWithout({});
            spec.outputPath = box.root + "/list.txt";
            if (const int code = RunProgram(spec); code != 0)
                report.Fail("halvane-pack list failed with code " + std::to_string(code) + " on " +
                            source.path.string() + ":\n" + ReadFileBytes(spec.outputPath));
        } else if (!fs::copy_file(source.path, to, fs::copy_options::overwrite_existing, ec)) {
            report.Fail("cannot copy " + source.path.string() + ": " + ec.message());
        }
    }
}

// The command that runs the case, and the path the window's title shows.
struct CaseCommand {
    std::string program;
    std::vector<std::string> args;
    // RunCase takes this over as box.editor, so it is also what $EDITOR stands for.
    std::string shown;
};

// Builds the program to run by carrying out the steps of the case's `editor` file in order, or a
// single "pack" when there is none. Steps can follow on each other: "pack" and then "flip -1"
// gives an editor whose last byte is changed. "truncate-after-runner" and "flip" work on the file
// an earlier step made. False, with the reason in the report, as soon as one step fails.
bool MakeEditor(const CaseFiles& c, const E2eTools& tools, const E2eSandbox& box,
                CaseCommand& command, Report& report) {
    command = {box.editor, {}, box.editor};
    std::vector<std::string> steps = {"pack"};
    if (fs::exists(c.dir / "editor")) steps = SettingLines(c.dir / "editor");
    std::error_code ec;
    // Asked for before the steps, so that a missing runner gets a clear message whichever steps
    // the case has. The size is also the base for truncate-after-runner.
    const uintmax_t runnerSize = fs::file_size(tools.runner, ec);
    if (ec) {
        report.Fail("the runner " + tools.runner + " is missing (build it first)");
        return false;
    }
    for (const std::string& step : steps) {
        const std::vector<std::string> w = Words(step);
        if (w[0] == "pack") {
            ProgramSpec spec;
            spec.program = tools.packer;
            spec.args = {"pack",     CaseFile(c, "script.txt").string(),
                         "-o",       box.editor,
                         "--runner", tools.runner};
            for (const std::string& a : PackArguments(c.dir))
                spec.args.push_back(a);
            spec.environment = EnvironmentWithout({});
            spec.outputPath = box.root + "/pack.txt";
            // Both streams go to the same path, which is the one the failure message reads back.
            spec.errorPath = box.root + "/pack.txt";
            if (const int code = RunProgram(spec); code != 0) {
                report.Fail("halvane-pack pack failed with code " + std::to_string(code) + ":\n" +
                            ReadFileBytes(spec.outputPath));
                return false;
            }
        } else if (w[0] == "pack-run") {
            // The title shows the script instead of an editor, so the script
            // lies where the editor would, under a path the title shows whole.
            const fs::path script = CaseFile(c, "script.txt");
            command.shown = box.root + "/bin/" + script.filename().string();
            fs::copy_file(script, command.shown, ec);
            // From here the packer is the program to start, and the script's path is only an
            // argument.
            command.program = tools.packer;
            command.args = {"run", command.shown, "--runner", tools.runner};
            for (const std::string& a : PackArguments(c.dir))
                command.args.push_back(a);
        } else if (w[0] == "runner") {
            // The bare runner, with no script packed into it.
            fs::copy_file(tools.runner, box.editor, fs::copy_options::overwrite_existing, ec);
        } else if (w[0] == "truncate-after-runner" && w.size() == 2) {
            // Keeps the runner and the given number of bytes behind it: a runner of 1000000 bytes
            // and "truncate-after-runner 10" leave 1000010.
            fs::resize_file(box.editor, runnerSize + std::stoull(w[1]), ec);
        } else if (w[0] == "flip" && w.size() == 2) {
            std::string bytes = ReadFileBytes(box.editor);
            // A minus sign counts from the end: in a file of 500 bytes, -1 is byte 499 and -500 is
            // byte 0, while 500 and -501 are refused.
            const long long at = std::stoll(w[1]) + (w[1][0] == '-' ? (long long)bytes.size() : 0);
            if (at < 0 || at >= (long long)bytes.size()) {
                report.Fail("editor step '" + step + "' lies outside the file");
                return false;
            }
            // The XOR turns over all eight bits, so the byte is certain to differ from what it
            // was.
            bytes[size_t(at)] = char(bytes[size_t(at)] ^ 0xFF);
            // The stream is a temporary, closed at the end of this statement, so the bytes are
            // written before the next step opens the file.
            std::ofstream(box.editor, std::ios::binary | std::ios::trunc) << bytes;
        } else {
            report.Fail("unknown editor step '" + step + "'");
            return false;
        }
        // The file operations above share ec. A failed step returns here, so the next one starts
        // with it clear.
        if (ec) {
            report.Fail("editor step '" + step + "' failed: " + ec.message());
            return false;
        }
    }
    // Makes the file executable whatever steps produced it. After pack-run the program is the
    // packer, whose permissions are left as they are.
    if (command.program == box.editor)
        fs::permissions(box.editor, fs::perms::owner_all, fs::perm_options::add, ec);
    return true;
}

std::vector<std::string> RunEnvironment(const CaseFiles& c, const E2eSandbox& box) {
    // The host's own settings under these names are taken out first, so that they cannot change
    // how a case runs.
    std::vector<std::string> env = EnvironmentWithout({"HALVANE_", "TEMP", "TMP", "TMPDIR"});
    SetVariable(env, "HALVANE_VIDEO", "headless");
    // A case without events gets the empty file RunCase made in the sandbox, so the variable is
    // set either way.
    const fs::path events = CaseFile(c, "events.txt");
    SetVariable(env, "HALVANE_INPUT",
                fs::exists(events) ? events.string() : box.root + "/no-events.txt");
    SetVariable(env, "HALVANE_TRACE", box.root + "/trace.txt");
    SetVariable(env, "TEMP", box.temp);
    // Read last, so a case can override what is set above. "-TEMP" takes TEMP away again, and
    // "NAME=$DIR/x" sets NAME to a path in this sandbox.
    if (fs::exists(c.dir / "env")) {
        for (const std::string& line : SettingLines(c.dir / "env")) {
            if (line[0] == '-') {
                RemoveVariable(env, line.substr(1));
                continue;
            }
            // Splits at the first "=", so the value may hold further ones. A line with neither a
            // minus sign nor "=" is passed over.
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            SetVariable(env, line.substr(0, eq), ExpandPlaceholders(line.substr(eq + 1), box));
        }
    }
    return env;
}

// Compares byte for byte, line ends included, although the diff it prints ignores them; LineDiff
// adds a note for that case.
void CompareText(Report& report, const std::string& what, const std::string& expected,
                 const std::string& actual) {
    if (expected == actual) return;
    report.Fail(what + " differs (- expected, + found):\n" + LineDiff(expected, actual));
}

// True when the folder holds an entry of exactly this name (a dangling link
// too). A listing, not a lookup: on a host whose names ignore case a lookup
// of old.dat finds OLD.DAT.
bool HasEntryNamed(const fs::path& path) {
    // A folder that cannot be listed only sets ec, and the loop then has nothing to visit: the
    // entry counts as absent.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path.parent_path(), ec))
        if (entry.path().filename() == path.filename()) return true;
    return false;
}

// A file as od -An -tx1 shows it: sixteen bytes a line in hex.
std::string HexLines(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative and the shift below would
        // give an index outside kDigits.
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        out += ' ';
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
        // Ends a line after each sixteenth byte and after the last one: 17 bytes give two lines,
        // and 32 bytes give two with no blank third.
        if (i % 16 == 15 || i + 1 == bytes.size()) out += '\n';
    }
    return out;
}

void CompareFile(Report& report, const fs::path& rel, const fs::path& expected,
                 const fs::path& found) {
    if (!fs::exists(found)) {
        report.Fail("missing file " + rel.string());
        return;
    }
    const std::string want = ReadFileBytes(expected.string());
    const std::string got = ReadFileBytes(found.string());
    if (want == got) return;
    // Both sides must be free of NUL bytes to be shown as text; one NUL on either side turns the
    // diff to hex.
    const bool text = want.find('\0') == std::string::npos && got.find('\0') == std::string::npos;
    std::string shown;
    // LineDiff's table grows with the product of the two line counts, so large files get only
    // their sizes reported. The limit for hex is lower because each byte turns into three
    // characters.
    if (text && want.size() + got.size() < 65536)
        shown = ":\n" + LineDiff(want, got);
    else if (!text && want.size() + got.size() < 16384)
        shown = ", in hex:\n" + LineDiff(HexLines(want), HexLines(got));
    report.Fail("file " + rel.string() + " differs (" + std::to_string(want.size()) +
                " bytes expected, " + std::to_string(got.size()) + " found)" + shown);
}

// The screenshots the run must have written: every one the events take and
// those `shots` names, as paths from the run directory.
std::vector<std::string> ExpectedShots(const CaseFiles& c) {
    // Only an events line of exactly two words, "shot NAME", counts. The lines of `shots` are
    // taken whole, so those names may hold blanks.
    std::vector<std::string> shots;
    const fs::path events = CaseFile(c, "events.txt");
    if (fs::exists(events)) {
        for (const std::string& line : SettingLines(events)) {
            const std::vector<std::string> w = Words(line);
            if (w.size() == 2 && w[0] == "shot") shots.push_back(w[1]);
        }
    }
    if (fs::exists(c.dir / "shots")) {
        for (const std::string& line : SettingLines(c.dir / "shots"))
            shots.push_back(line);
    }
    return shots;
}

void CompareFiles(const CaseFiles& c, const E2eSandbox& box, Report& report) {
    const fs::path expectDir = c.dir / "expect";
    if (fs::is_directory(expectDir)) {
        // Works from the expected side only: expect/SUB/A.DAT is held against SUB/A.DAT in the run
        // directory. Further files the run leaves behind go unnoticed unless `absent` names them.
        for (const auto& entry : fs::recursive_directory_iterator(expectDir)) {
            if (!entry.is_regular_file()) continue;
            const fs::path rel = fs::relative(entry.path(), expectDir);
            CompareFile(report, rel, entry.path(), fs::path(box.run) / rel);
        }
    }
    constexpr std::string_view kExpect = "expect/";
    for (const SourceFile& source : c.sources) {
        if (source.name.rfind(kExpect, 0) != 0) continue;
        const fs::path rel = source.name.substr(kExpect.size());
        CompareFile(report, rel, source.path, fs::path(box.run) / rel);
    }
    for (const std::string& shot : ExpectedShots(c)) {
        std::error_code ec;
        // Only asks that the picture exists and is not empty. For a missing file file_size sets ec
        // and returns a huge number, not 0, so ec has to be tested as well, and after the call.
        if (fs::file_size(fs::path(box.run) / shot, ec) == 0 || ec)
            report.Fail("no screenshot " + shot);
    }
    if (fs::exists(c.dir / "absent")) {
        for (const std::string& name : SettingLines(c.dir / "absent")) {
            // A name in `absent` must be missing from both the run and the temp directory.
            for (const std::string& dir : {box.run, box.temp}) {
                if (HasEntryNamed(fs::path(dir) / name))
                    report.Fail("file " + name + " was left in " + WithPlaceholders(dir, box));
            }
        }
    }
}

// With check.txt: halvane-pack check passes the script, run in the script's
// folder on its bare name (so that list files beside it are checked too),
// and prints just that.
void CompareCheck(const CaseFiles& c, const E2eTools& tools, const E2eSandbox& box,
                  Report& report) {
    if (!fs::exists(c.dir / "check.txt")) return;
    const fs::path script = CaseFile(c, "script.txt");
    ProgramSpec spec;
    spec.program = tools.packer;
    spec.args = {"check", script.filename().string()};
    spec.directory = script.parent_path().string();
    spec.environment = EnvironmentWithout({});
    spec.outputPath = box.root + "/check.txt";
    spec.errorPath = box.root + "/check-error.txt";
    // No return here: the output is compared as well, so the report shows both the error text and
    // what was printed.
    if (const int code = RunProgram(spec); code != 0) {
        report.Fail("halvane-pack check failed with code " + std::to_string(code) + ":\n" +
                    ReadFileBytes(spec.errorPath));
    }
    CompareText(report, "the output of halvane-pack check",
                WithFinalNewline(ReadFileBytes((c.dir / "check.txt").string())),
                ReadOutputText(spec.outputPath));
}

}  // namespace

// A folder counts as a case only when it holds a trace.txt. The names are sorted because a
// directory listing comes in no fixed order; a folder that cannot be read gives an empty list.
std::vector<std::string> ListCases(const std::string& casesDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(casesDir, ec)) {
        if (entry.is_directory() && fs::exists(entry.path() / "trace.txt"))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string WithPlaceholders(std::string text, const E2eSandbox& box) {
    // The root comes last because the other paths begin with it: replaced first, it would turn
    // "/tmp/hve-1/run/A" into "$ROOT/run/A" instead of "$DIR/A". All four paths must be set, since
    // DriveForm makes a bare "C:" of an empty one and each "C:" in the text would then be
    // replaced.
    const std::pair<const std::string*, std::string_view> forms[] = {
        {&box.editor, "$EDITOR"}, {&box.run, "$DIR"}, {&box.temp, "$TEMP"}, {&box.root, "$ROOT"}};
    for (const auto& [path, name] : forms) {
        // The text may name a path in the editor's drive form or in the host's form; both become
        // the same placeholder.
        ReplaceAll(text, DriveForm(*path), name);
        ReplaceAll(text, *path, name);
    }
    return text;
}

// Goes back to the host's form only, so a text that held drive paths does not return to what it
// was before WithPlaceholders.
std::string ExpandPlaceholders(std::string text, const E2eSandbox& box) {
    ReplaceAll(text, "$EDITOR", box.editor);
    ReplaceAll(text, "$DIR", box.run);
    ReplaceAll(text, "$TEMP", box.temp);
    ReplaceAll(text, "$ROOT", box.root);
    return text;
}

std::string LineDiff(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = SplitLines(expected), b = SplitLines(actual);
    // Longest common subsequence, walked from the front.
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    // lcs[i][j] is the number of lines common to a from i on and b from j on. Filling from the end
    // has the cells below and to the right ready when they are read; the extra row and column stay
    // 0 for the end of either text.
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            lcs[i][j] =
                a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::string out;
    size_t i = 0, j = 0;
    // Follows the larger count at each step, and on a tie takes the expected line first: {x, y}
    // against {x, z} prints "  x", "- y", "+ z". The tests of i and j come before the table is
    // read, which keeps the indexes inside it.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            out += "  " + a[i++] + "\n";
            ++j;
        } else if (i < a.size() && (j == b.size() || lcs[i + 1][j] >= lcs[i][j + 1])) {
            out += "- " + a[i++] + "\n";
        } else {
            out += "+ " + b[j++] + "\n";
        }
    }
    // The split lines are equal here though the caller found the texts unequal, so a diff without
    // any marks needs this explanation.
    if (a == b) out += "(the texts differ only in line ends or a final line end)\n";
    return out;
}

// Runs one case from start to end and returns whether it passed, with the collected failures as
// text. The sandbox is new for each call, so cases share no files there.
E2eOutcome RunCase(const std::string& caseDirText, const E2eTools& tools) {
    Report report;
    CaseFiles c;
    c.dir = caseDirText;
    c.sources = ReadSources(c.dir, tools, report);
    E2eSandbox box;
    box.root = MakeTempDir("hve-", SandboxBase());
    if (box.root.empty()) return {false, "cannot make a temporary directory"};
    box.run = box.root + "/run";
    box.temp = box.root + "/temp";
    box.editor = box.root + "/bin/" + std::string(kEditorName);
    std::error_code ec;
    fs::create_directories(box.run, ec);
    fs::create_directories(box.temp, ec);
    fs::create_directories(box.root + "/bin", ec);
    // Creates the empty file that RunEnvironment names when the case has no events.
    std::ofstream(box.root + "/no-events.txt");
    if (fs::is_directory(c.dir / "files"))
        fs::copy(c.dir / "files", box.run, fs::copy_options::recursive, ec);
    if (ec) report.Fail("cannot copy files/: " + ec.message());
    // Comes after the copy of files/, so that a file named in `sources` replaces one of the same
    // name from the folder.
    if (report.ok) PlaceSourceFiles(c, tools, box, report);

    CaseCommand command;
    if (report.ok && MakeEditor(c, tools, box, command, report)) {
        // Must come before RunEnvironment and the comparisons, which read box.editor: after a
        // pack-run step the path shown is the script's, not that of EDITOR.EXE.
        box.editor = command.shown;  // $EDITOR
        ProgramSpec spec;
        spec.program = command.program;
        spec.args = command.args;
        spec.directory = box.run;
        spec.environment = RunEnvironment(c, box);
        spec.outputPath = box.root + "/stdout.txt";
        spec.errorPath = box.root + "/stderr.txt";
        spec.timeoutSeconds = kRunSeconds;
        const int code = RunProgram(spec);

        // Without an `exit` file the editor has to end with 0; otherwise the first setting line
        // gives the code.
        int wantCode = 0;
        if (fs::exists(c.dir / "exit")) {
            const std::vector<std::string> lines = SettingLines(c.dir / "exit");
            if (!lines.empty()) wantCode = std::atoi(lines[0].c_str());
        }
        // A run that was killed is still compared below, so the report also shows how far the
        // trace had come.
        if (code == kExitTimedOut) {
            report.Fail("the editor ran past " + std::to_string(kRunSeconds) + " s and was killed");
        } else if (code != wantCode) {
            report.Fail("exit code " + std::to_string(code) + ", expected " +
                        std::to_string(wantCode));
        }
        // The expected trace is stored with placeholders, so only the text found is converted.
        CompareText(report, "trace",
                    WithFinalNewline(ReadFileBytes((c.dir / "trace.txt").string())),
                    WithPlaceholders(ReadFileBytes(box.root + "/trace.txt"), box));
        // Standard output is looked at only when the case has a stdout.txt; other cases may print
        // what they like.
        if (fs::exists(c.dir / "stdout.txt")) {
            CompareText(report, "standard output",
                        WithFinalNewline(ReadFileBytes((c.dir / "stdout.txt").string())),
                        WithPlaceholders(ReadOutputText(spec.outputPath), box));
        }
        CompareFiles(c, box, report);
        CompareCheck(c, tools, box, report);
        // Standard error alone does not fail a case; it is added only to help explain a failure
        // found above.
        if (!report.ok) {
            const std::string err = ReadFileBytes(spec.errorPath);
            if (!err.empty()) report.text += "standard error:\n" + err;
        }
    }

    if (report.ok) {
        // The run may leave read-only files; the owner may still remove them.
        fs::remove_all(box.root, ec);
    } else {
        // The sandbox stays on disk after a failure, so the packed editor, trace and output files
        // can be looked at.
        report.text += "the run is kept in " + box.root + "\n";
    }
    return {report.ok, report.text};
}
