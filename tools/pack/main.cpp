// halvane-pack: writes a runner with a script package behind it, checks a
// script as the runner will compile it, and takes a package apart again.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/own_executable.h"
#include "host/pack_file.h"
#include "pack/check_report.h"
#include "pack/list_check.h"
#include "pack/package_file.h"
#include "pack/run_command.h"
#include "pack/script_check.h"
#include "pack/script_source.h"
#include "pack/web_page.h"
#include "package/package_format.h"
#include "values/codepage.h"
#include "values/text_fields.h"

namespace {

// --help prints this text as it stands. The options in ParseArguments, the exit codes and the
// effects told here have to change together with the code below.
constexpr std::string_view kUsage =
    "Usage:\n"
    "  halvane-pack pack SCRIPT -o OUTPUT [--no-backup] [--runner RUNNER] [--raw] [--strict]\n"
    "      Writes OUTPUT: the runner with SCRIPT packed behind it. The runner is\n"
    "      the 'halvane' program beside halvane-pack (halvane.exe on Windows)\n"
    "      unless --runner names one; --runner halvane.exe packs a Windows\n"
    "      editor on any host, which is to be named NAME.exe.\n"
    "      --no-backup makes the script run without backup copies of the files\n"
    "      it changes. A UTF-8 script is converted to code page 852; any other\n"
    "      file (or any file with --raw) is taken byte for byte. Lines end in\n"
    "      CR LF in the package. OUTPUT is written whole under a passing name\n"
    "      and renamed, so a failed pack leaves an OUTPUT already there as it\n"
    "      was; an OUTPUT that is the script, the runner or halvane-pack\n"
    "      itself is refused (exit 2). It prints what 'check' finds; with\n"
    "      --strict an error or a warning refuses the pack (exit 1, nothing\n"
    "      written).\n"
    "  halvane-pack pack --web SCRIPT -o OUTPUT.html [--no-backup] [--runner PAGE] [--strict]\n"
    "      Writes OUTPUT.html: one page that runs the editor in a browser, opened\n"
    "      from disk with no server. The page is 'halvane-web.html' beside\n"
    "      halvane-pack (made by make web) unless --runner names one. The check\n"
    "      is the one of 'check --web'.\n"
    "  halvane-pack check SCRIPT [--web] [--verbose] [--raw] [--strict] [--format=json]\n"
    "      Compiles every line as the runner will and tells, one line each as\n"
    "      FILE:LINE: SEVERITY: TEXT [CHECK], what will fail (error), what will\n"
    "      most likely not do what was meant (warning) and what is worth knowing\n"
    "      (note: the uses of the extensions). The list files that 155 lines\n"
    "      load are looked for beside SCRIPT and their lists checked; a list\n"
    "      file in UTF-8 is named, to be converted with 'list'. docs/reference.md\n"
    "      explains each CHECK. Exit 0 when no line fails, 1 otherwise, and 1\n"
    "      for a warning too with --strict. --verbose prints every compiled\n"
    "      line first, its fields separated by \u2016; --format=json prints the\n"
    "      findings as one JSON object instead. --web checks for an editor\n"
    "      packed for browsers too: each 254 line is warned about, as a page\n"
    "      cannot start a program.\n"
    "  halvane-pack list SRC -o DST\n"
    "      Writes DST, the list file SRC as the runner reads it: a UTF-8 file is\n"
    "      converted to code page 852 (a character it lacks is an error naming\n"
    "      the line), any other file is taken byte for byte; lines end in CR LF.\n"
    "  halvane-pack unpack EXE [-o SCRIPT] [--raw]\n"
    "      Writes the script packed in EXE (to standard output without -o) and\n"
    "      tells its options byte. The text is written as UTF-8 unless --raw\n"
    "      asks for the bytes as packed.\n"
    "  halvane-pack run SCRIPT [--no-backup] [--runner RUNNER] [--raw]\n"
    "      Packs SCRIPT into a temporary editor, runs it in the current\n"
    "      directory with the environment's settings, removes it afterwards\n"
    "      and exits with the editor's exit code.\n"
    "  halvane-pack --version\n"
    "      Prints the packer's version.\n"
    "  halvane-pack --help\n";

// For a command that was understood but failed, and for a check whose findings count as failure.
constexpr int kExitFailure = 1;
// For a wrong command line, including an OUTPUT that is one of the inputs.
constexpr int kExitUsage = 2;

// Returns the exit code, so a caller can report and leave in one statement. Messages go to
// standard error, apart from results on standard output.
int UsageError(const std::string& message) {
    std::cerr << "halvane-pack: " << message << "\n"
              << "Try 'halvane-pack --help'.\n";
    return kExitUsage;
}

int Failure(const std::string& message) {
    std::cerr << "halvane-pack: " << message << "\n";
    return kExitFailure;
}

struct Input {
    std::string path;
    // Not owned: the callers pass string literals, which outlive the struct.
    const char* what;
};

// Shared by the commands. The parser does not know which command it serves, so each command checks
// the number of plain arguments and the output it needs for itself.
struct Arguments {
    std::vector<std::string> plain;
    std::string output;
    std::string runner;
    bool noBackup = false;
    bool verbose = false;
    bool raw = false;
    bool strict = false;
    bool json = false;
    bool web = false;
};

bool ParseArguments(const std::vector<std::string>& args, Arguments& parsed, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the option's value, so the loop does not meet the value again as an
        // argument. The next argument is taken whatever it looks like: "-o --raw" names an output
        // "--raw".
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "-o" || a == "--output") {
            if (!value(parsed.output)) return false;
        } else if (a == "--runner") {
            if (!value(parsed.runner)) return false;
        } else if (a == "--no-backup") {
            parsed.noBackup = true;
        } else if (a == "--verbose" || a == "-v") {
            parsed.verbose = true;
        } else if (a == "--raw") {
            parsed.raw = true;
        } else if (a == "--strict") {
            parsed.strict = true;
        } else if (a == "--web") {
            parsed.web = true;
        } else if (a == "--format=json" || a == "--format=text") {
            // The later of two format options wins, as text sets the flag back.
            parsed.json = a == "--format=json";
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else {
            parsed.plain.push_back(a);
        }
    }
    return true;
}

bool LoadScript(const std::string& path, bool raw, std::string& text, std::string& error) {
    std::string source;
    if (!ReadWholeFile(path, source)) {
        error = "cannot read the script '" + path + "'";
        return false;
    }
    // Without raw, a UTF-8 script comes out in the code page. What is checked and what is packed
    // are both this text, not the bytes of the file.
    if (!PrepareScript(source, text, error, raw)) {
        // The message from PrepareScript does not say which file it is about, so the path is put
        // before it.
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The folder a script's list files are looked for in.
std::string ScriptDirectory(const std::string& script) {
    const std::filesystem::path folder = HostPath(script).parent_path();
    // The parent of a bare file name is empty, and CheckLists takes an empty directory as a reason
    // to skip the list files; "." makes it look in the current folder.
    return folder.empty() ? "." : HostName(folder);
}

// SCRIPT: N lines, E error(s), W warning(s), and the notes when there are.
std::string Summary(const std::string& script, const CheckResult& result) {
    const Findings& f = result.findings;
    std::string text = script + ": " + std::to_string(result.lines) + " lines, " +
                       std::to_string(f.errors) + " error(s), " + std::to_string(f.warnings) +
                       " warning(s)";
    if (f.notes) text += ", " + std::to_string(f.notes) + " note(s)";
    return text;
}

// A Windows program begins with the two letters of its DOS stub.
bool IsWindowsProgram(std::string_view image) {
    // substr shortens itself to what is there, so an image of one byte or none just compares
    // unequal.
    return image.substr(0, 2) == "MZ";
}

bool EndsInExe(std::string_view path) {
    // The length test comes first because size() - 4 would wrap to a huge number for a shorter
    // path.
    return path.size() >= 4 && UpperText(path.substr(path.size() - 4)) == ".EXE";
}

// OUTPUT must be a file of its own: writing it over an input would lose
// the input (a script replaced by an executable, a runner by itself).
int RefuseInputAsOutput(const std::string& output, const std::vector<Input>& inputs) {
    for (const Input& input : inputs) {
        // SameFile needs two existing files, so an OUTPUT that is not there yet passes.
        if (!SameFile(output, input.path)) continue;
        std::cerr << "halvane-pack: OUTPUT '" << output << "' is " << input.what
                  << "; it is never written over, name another OUTPUT\n";
        return kExitUsage;
    }
    // Zero lets the callers test the result in an if and pass a refusal straight on as the exit
    // code.
    return 0;
}

// The order matters: the refusal of OUTPUT, the reading, the check and the building come before
// the one write, so a failure in them leaves OUTPUT untouched.
int Pack(const Arguments& a) {
    if (a.plain.size() != 1) return UsageError("pack takes one SCRIPT");
    if (a.output.empty()) return UsageError("pack needs -o OUTPUT");
    // A runner named on the command line wins over both defaults; --web then still decides how the
    // image is built.
    const std::string runnerPath = !a.runner.empty() ? a.runner
                                   : a.web           ? DefaultWebPage()
                                                     : DefaultRunner();
    if (const int refused =
            RefuseInputAsOutput(a.output, {{a.plain[0], "the script it packs"},
                                           {runnerPath, "the runner it packs into"},
                                           {OwnExecutablePath(), "halvane-pack itself"}}))
        return refused;
    std::string text, error;
    if (!LoadScript(a.plain[0], a.raw, text, error)) return Failure(error);
    std::string runner;
    if (!ReadWholeFile(runnerPath, runner)) {
        return Failure("cannot read the runner '" + runnerPath + "'" +
                       (!a.runner.empty() ? ""
                        : a.web           ? " (make it with make web, or name one with --runner)"
                                          : " (build it, or name one with --runner)"));
    }
    if (runner.empty()) return Failure("the runner '" + runnerPath + "' is empty");
    // A package behind one that is already there would leave two in the file. A web page is not
    // tested here; BuildWebPage gives its own reason when it cannot use the page.
    if (!a.web && HoldsMarker(runner)) {
        return Failure("the runner '" + runnerPath + "' already carries a script package");
    }
    const CheckResult check = CheckScript(text, a.plain[0], ScriptDirectory(a.plain[0]), a.web);
    const Findings& findings = check.findings;
    // The findings are printed before the refusal, so the user sees what to correct. Notes do not
    // refuse a pack.
    if (a.strict && (findings.errors || findings.warnings)) {
        PrintFindings(findings, a.plain[0], std::cout);
        return Failure("--strict: " + a.plain[0] + " has " + std::to_string(findings.errors) +
                       " error(s) and " + std::to_string(findings.warnings) +
                       " warning(s); nothing was written");
    }
    std::string image;
    if (!a.web) {
        // The last argument is the options byte: 1 keeps backups on, 0 turns them off, as Unpack
        // tells it.
        image = BuildPackagedImage(runner, text, a.noBackup ? 0 : 1);
    } else if (std::string why; !BuildWebPage(runner, text, a.noBackup ? 0 : 1, image, why)) {
        return Failure("the page '" + runnerPath + "' " + why);
    }
    // A runner image gets the execute bits; a page is a document to open and does not.
    if (!WriteWholeFile(a.output, image, !a.web)) return Failure("cannot write '" + a.output + "'");

    std::cout << "packed " << a.plain[0] << ": " << text.size() << " bytes of text in "
              << image.size() - runner.size() << " bytes of package, backups "
              << (a.noBackup ? "off" : "on") << ", into " << a.output << "\n";
    PrintFindings(findings, a.plain[0], std::cout);
    if (findings.errors || findings.warnings) std::cout << Summary(a.plain[0], check) << "\n";
    // Just a note, since the runner may be packed on another system and renamed later; the exit
    // code stays 0.
    if (!a.web && IsWindowsProgram(runner) && !EndsInExe(a.output)) {
        std::cout << "note: the runner is a Windows program; Windows starts the editor only "
                     "when its name ends in .exe\n";
    }
    return 0;
}

int Check(const Arguments& a) {
    if (a.plain.size() != 1) return UsageError("check takes one SCRIPT");
    // Compiled lines before the JSON object would make standard output unreadable as JSON.
    if (a.json && a.verbose) return UsageError("--verbose has no JSON form");
    std::string text, error;
    if (!LoadScript(a.plain[0], a.raw, text, error)) return Failure(error);
    const CheckResult result = CheckScript(text, a.plain[0], ScriptDirectory(a.plain[0]), a.web);
    const Findings& findings = result.findings;
    if (a.json) {
        PrintFindingsJson(findings, a.plain[0], result.lines, std::cout);
    } else {
        // The compiled lines go first, so the findings and the summary end the output.
        if (a.verbose) std::cout << result.compiled;
        PrintFindings(findings, a.plain[0], std::cout);
        std::cout << Summary(a.plain[0], result) << "\n";
    }
    // Two warnings and no error give 0 without --strict and 1 with it; an error gives 1 either
    // way.
    return findings.errors || (a.strict && findings.warnings) ? kExitFailure : 0;
}

// A list file for the player: code page 852 with CR LF line ends.
int List(const Arguments& a) {
    if (a.plain.size() != 1) return UsageError("list takes one SRC");
    if (a.output.empty()) return UsageError("list needs -o DST");
    // Refused even though the result is a list file again, so the source is there to convert anew.
    if (const int refused =
            RefuseInputAsOutput(a.output, {{a.plain[0], "the list file it converts"}}))
        return refused;
    std::string source, text, error;
    if (!ReadWholeFile(a.plain[0], source))
        return Failure("cannot read the list file '" + a.plain[0] + "'");
    // The text is converted in full before anything is written, so a character that the code page
    // lacks leaves no new DST.
    if (!ConvertListFile(source, text, error)) return Failure(a.plain[0] + ": " + error);
    if (!WriteWholeFile(a.output, text, false)) return Failure("cannot write '" + a.output + "'");
    // Cuts the result as the runner would, so the count tells the lines it will see: text after a
    // Ctrl-Z is not counted.
    const ListFileText lines = CutListFile(a.output, a.output, text);
    std::cout << "converted " << a.plain[0] << ": " << lines.lines.size() << " lines"
              << (IsUtf8BeyondAscii(source) ? " from UTF-8" : ", ASCII or code page 852 already")
              << ", into " << a.output << " (code page 852, CR LF)\n";
    return 0;
}

int Unpack(const Arguments& a) {
    if (a.plain.size() != 1) return UsageError("unpack takes one EXE");
    std::string image;
    if (!ReadWholeFile(a.plain[0], image)) return Failure("cannot read '" + a.plain[0] + "'");
    FoundPackage found;
    // Works from the image alone. found tells whether the marker or the block structure led to the
    // package, which the report passes on.
    if (!LocatePackage(image, found))
        return Failure("no script package found in '" + a.plain[0] + "'");
    const std::string text = a.raw ? found.text : CodePageToUtf8(found.text);
    // When the script itself goes to standard output, the report goes to standard error, so a
    // redirected script holds nothing but its text.
    std::ostream& say = a.output.empty() ? std::cerr : std::cout;
    if (a.output.empty()) {
        std::cout << text;
        // Pushes the script out before the report is written to the other stream, which keeps
        // their order on a terminal.
        std::cout.flush();
    } else if (!WriteWholeFile(a.output, text, false)) {
        return Failure("cannot write '" + a.output + "'");
    }
    // The byte is printed as a number through int. A value other than 0 is told as backups on.
    say << "package " << (found.byMarker ? "found by its marker" : "found by its block structure")
        << ": blocks from offset " << found.blocksAt << ", options byte " << int(found.options)
        << " (backups " << (found.options ? "on" : "off") << "), " << found.text.size()
        << " bytes of text\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = HostArguments(argc, argv);
    if (args.empty()) return UsageError("no command given");
    // Looked for in the whole command line before anything is parsed, so "pack --help" prints the
    // help instead of asking for a SCRIPT. The first of these words decides, and a plain argument
    // "help" counts as well.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h" || a == "help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "halvane-pack " << HALVANE_VERSION << "\n";
            return 0;
        }
    }
    const std::string command = args[0];
    // The command's name must go, or the parser would count it among the plain arguments and
    // "check A" would seem to have two scripts.
    args.erase(args.begin());
    Arguments parsed;
    std::string error;
    // Options are parsed before the command is looked up, so with both wrong the option is the one
    // reported.
    if (!ParseArguments(args, parsed, error)) return UsageError(error);
    if (command == "pack") return Pack(parsed);
    if (command == "check") return Check(parsed);
    if (command == "unpack") return Unpack(parsed);
    if (command == "list") return List(parsed);
    if (command == "run") {
        if (parsed.plain.size() != 1) return UsageError("run takes one SCRIPT");
        // Passes the result on as it is, so the editor's own exit code becomes that of
        // halvane-pack.
        return RunScriptFile(parsed.plain[0], parsed.runner, parsed.noBackup, parsed.raw);
    }
    return UsageError("unknown command '" + command + "'");
}
