/*
 * Starts programs through the host process layer, waits for them within a time limit and reads
 * back the files they wrote. RunHeadless and PackEditor both fill a ProgramSpec, with an
 * environment stripped of inherited HALVANE_ settings, and pass it to RunProgram. Results travel
 * through files, so they are read only once RunProgram has returned. ReadPng is independent of the
 * runs and decodes an image for comparison.
 */
#include "run_program.h"

#include <png.h>

#include <fstream>
#include <sstream>

#include "host/host_process.h"
#include "run_program_host.h"

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ReadOutputText(const std::string& path) {
    std::string text = ReadFileBytes(path);
#ifdef _WIN32
    std::string lf;
    // Drops a CR only when an LF follows directly: "a\r\r\nb" becomes "a\r\nb", and a lone or
    // final CR stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') lf += text[i];
    text = lf;
#endif
    return text;
}

int RunProgram(const ProgramSpec& spec) {
    HostProgramStart start;
    start.program = spec.program;
    start.arguments = spec.args;
    start.directory = spec.directory;
    start.environment = spec.environment;
    start.input = kHostNullFile;
    start.output = spec.outputPath.empty() ? kHostNullFile : spec.outputPath;
    start.error = spec.errorPath;
    HostProgram program;
    if (HostStartProgram(start, program) != HostStarted::Started) return kExitNotStarted;
    HostExit exit = {};
    int code = kExitTimedOut;
    switch (HostWaitProgram(program, spec.timeoutSeconds * 1000, exit)) {
        case HostWaited::Ended:
            code = HostExitCode(exit);
            break;
        case HostWaited::Running:
            HostStopProgram(program);
            // The stopped program is waited for again before its release; code keeps kExitTimedOut
            // whatever this wait stores in exit.
            HostWaitProgram(program, -1, exit);
            break;
        case HostWaited::Failed:
            code = kExitNotStarted;
            break;
    }
    HostReleaseProgram(program);
    if (!spec.directory.empty()) AwaitDirectoryReleased(spec.directory);
    return code;
}

static std::string_view NameOf(std::string_view entry) {
    // An entry without "=" is its own name, since substr then runs to the end. The view points
    // into entry and must not outlive it.
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string_view>& names) {
    std::vector<std::string> env = ProcessEnvironment();
    std::erase_if(env, [&](const std::string& e) {
        const std::string_view name = NameOf(e);
        for (std::string_view n : names) {
            // "HALVANE_" matches HALVANE_VIDEO by its beginning, while "TEMP" matches TEMP alone
            // and not TEMPDIR.
            const bool prefix = !n.empty() && n.back() == '_';
            if (prefix ? name.substr(0, n.size()) == n : name == n) return true;
        }
        return false;
    });
    return env;
}

void RemoveVariable(std::vector<std::string>& env, std::string_view name) {
    std::erase_if(env, [&](const std::string& e) { return NameOf(e) == name; });
}

void SetVariable(std::vector<std::string>& env, std::string_view name, std::string_view value) {
    RemoveVariable(env, name);
    env.push_back(std::string(name) + "=" + std::string(value));
}

ProgramRun RunHeadless(const std::string& program, const std::string& dir,
                       const std::string& events, const std::vector<std::string>& extra) {
    ProgramRun run;
    // The temporary stream closes at the end of this statement, so the events are written out
    // before the program starts.
    std::ofstream(dir + "/events.txt") << events;
    ProgramSpec spec;
    spec.program = program;
    spec.directory = dir;
    spec.environment = EnvironmentWithout({"HALVANE_"});
    SetVariable(spec.environment, "HALVANE_VIDEO", "headless");
    SetVariable(spec.environment, "HALVANE_INPUT", dir + "/events.txt");
    SetVariable(spec.environment, "HALVANE_TRACE", dir + "/trace.txt");
    for (const std::string& s : extra)
        spec.environment.push_back(s);
    spec.outputPath = dir + "/stdout.txt";
    run.exitCode = RunProgram(spec);
    run.trace = ReadFileBytes(dir + "/trace.txt");
    run.output = ReadOutputText(spec.outputPath);
    return run;
}

int PackEditor(const std::string& packer, const std::string& runner, const std::string& script,
               const std::string& editor, const std::string& outputPath) {
    ProgramSpec spec;
    spec.program = packer;
    spec.args = {"pack", script, "-o", editor, "--runner", runner};
    spec.environment = EnvironmentWithout({"HALVANE_"});
    spec.outputPath = outputPath;
    return RunProgram(spec);
}

std::vector<uint32_t> ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // The format must be set before PNG_IMAGE_SIZE, which depends on it: three bytes per pixel,
    // 921600 for 640 x 480.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // The size check must precede the loop below, which reads 640 x 480 pixels whatever the image
    // holds.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) || image.width != 640 ||
        image.height != 480)
        return {};
    std::vector<uint32_t> pixels(640 * 480);
    // Packs as 0xRRGGBB with the top byte zero: 255, 128, 0 gives 0xFF8000.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return pixels;
}
