#include "pack/run_command.h"

#include <filesystem>
#include <iostream>
#include <vector>

#include "host/host_process.h"
#include "host/own_executable.h"
#include "host/pack_file.h"
#include "host/pack_run.h"
#include "pack/package_file.h"
#include "pack/script_source.h"
#include "package/package_format.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRunFailure = 1;

int Fail(const std::string& message) {
    std::cerr << "halvane-pack: " << message << "\n";
    return kRunFailure;
}

// Runs the editor with our standard streams and environment, the window
// title set to title, and gives its exit code; false when it did not
// start. Ctrl+C reaches the editor, not us: we wait for it and clean up
// afterwards.
bool RunEditor(const std::string& editor, const std::string& title, int& code) {
    HostProgramStart start;
    start.program = editor;
    // The window shows the script, not the temporary editor that carries it.
    start.environment = {"HALVANE_TITLE=" + title};
    start.overOurEnvironment = true;
    HostIgnoreInterrupts(true);
    HostProgram program;
    bool ran = false;
    if (HostStartProgram(start, program) == HostStarted::Started) {
        HostExit exit = {};
        if (HostWaitProgram(program, -1, exit) == HostWaited::Ended) {
            // Handed on whole: a Windows crash code too becomes our own.
            code = HostExitCode(exit);
            ran = true;
        }
        HostReleaseProgram(program);
    }
    HostIgnoreInterrupts(false);
    return ran;
}

}  // namespace

std::string DefaultRunner() {
    std::string name = "halvane";
    name += kProgramSuffix;
    return HostName(HostPath(OwnExecutablePath()).parent_path() / name);
}

int RunScriptFile(const std::string& script, const std::string& runner, bool noBackup, bool raw) {
    std::string source, text, error;
    if (!ReadWholeFile(script, source)) return Fail("cannot read the script '" + script + "'");
    if (!PrepareScript(source, text, error, raw)) return Fail(script + ": " + error);
    const std::string runnerPath = runner.empty() ? DefaultRunner() : runner;
    std::string image;
    if (!ReadWholeFile(runnerPath, image) || image.empty())
        return Fail("cannot read the runner '" + runnerPath + "'");
    // A package is looked for behind the first marker in the image, so a marker already in the
    // runner would hide the one added here.
    if (HoldsMarker(image))
        return Fail("the runner '" + runnerPath + "' already carries a script package");

    const std::string dir = MakeRunDirectory();
    if (dir.empty()) return Fail("cannot make a temporary directory");
    // The editor takes the script's name without its extension: demo.txt gives demo plus the
    // program suffix.
    std::string editor = HostName(HostPath(dir) / HostPath(script).stem());
    editor += kProgramSuffix;
    int code = kRunFailure;
    if (!WriteWholeFile(editor, BuildPackagedImage(image, text, noBackup ? 0 : 1), true)) {
        Fail("cannot write the temporary editor '" + editor + "'");
    } else {
        std::error_code ignored;
        if (!RunEditor(editor, HostName(fs::absolute(HostPath(script), ignored)), code)) {
            Fail("cannot start '" + editor + "'");
            code = kRunFailure;
        }
    }
    std::error_code ignored;
    // The error_code form does not report a failed removal by throwing, so the editor's exit code
    // still gets back.
    fs::remove_all(HostPath(dir), ignored);
    return code;
}
