#include "workfile/program_runner.h"

#include <array>
#include <utility>

#include "dos/dos_environment.h"
#include "dos/dos_file.h"
#include "dos/dos_path.h"
#include "dos/dos_process.h"
#include "dos/dos_text_file.h"
#include "dos/program_temp.h"
#include "platform/platform.h"
#include "script/script_state.h"
#include "ui/keyboard.h"
#include "ui/message_box.h"
#include "ui/pointer.h"
#include "ui/report_boxes.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/text_fields.h"
#include "values/value_types.h"
#include "workfile/backup_copy.h"
#include "workfile/working_file.h"

namespace {

constexpr size_t kLongestParameters = 255;

// The messages of the runner's failures; the first four name the working
// file after their opening words.
constexpr const char* kCantReadPosition = "Can't read data from the file: ";
constexpr const char* kCantClose = "Can't close the file: ";
constexpr const char* kCantCloseEnd = "|before start an external program.";
constexpr const char* kCantReopen = "Can't reopen the data file: ";
constexpr const char* kCantReposition = "Can't reposition the file: ";
constexpr const char* kRestartScript = "|You must restart this script!";
constexpr const char* kStartError = "DOS error nr: ";
constexpr const char* kStartErrorEnd = " when run the external program: ";
constexpr const char* kExitWord = "External program: ";
constexpr const char* kExitWordEnd = " error nr: ";
constexpr const char* kCantReadAnswer = "Can't read the swap data from KAV$$$$$.TMP";
constexpr const char* kCantDeleteAnswer = "Can't delete the swap file KAV$$$$$.TMP";
constexpr const char* kWrongAnswer = "Wrong data in the swap file KAV$$$$$.TMP";
constexpr const char* kStopQuestion = "Stop the external program?";

// What the player asked while a program runs, kept for the watch.
static struct {
    bool stopAsked = false;    // Esc or a close: ask whether to stop it
    bool closeAsked = false;   // a close the question has not answered
    bool asking = false;       // the question is up
    bool closedAgain = false;  // a close came while it was up
} programWatch = {};

bool AskToStopLater() {
    programWatch.stopAsked = true;
    programWatch.closeAsked = true;
    if (programWatch.asking) programWatch.closedAgain = true;
    return false;
}

// The question goes when the program ends, or when the window is closed
// again while it is up. Looking for a millisecond paces its passes.
bool StopQuestionWithdrawn() {
    return programWatch.closedAgain || DosRunningProgramEnded(1);
}

// While the program runs the window stays alive: each look at the keys
// handles what the desktop sent and presents the frame. Keys typed at the
// waiting window are dropped; Esc, like a close of the window, asks whether
// to end the program. Yes or No answers a close too; a close the question
// did not answer is acted on once the program has ended (see RunProgram).
bool WatchProgram() {
    bool ask = programWatch.stopAsked;
    while (KeyAvailable()) {
        const uint8_t key = GetKey();
        if (key == 0)
            GetKey();  // the scan code of a key without a character
        else if (key == kKeyEsc)
            ask = true;
    }
    if (!ask) return false;
    programWatch.asking = true;
    const QuestionEnd end = AskQuestionUntil("Question", kStopQuestion, StopQuestionWithdrawn);
    programWatch.asking = false;
    HidePointer();
    programWatch.stopAsked = false;
    if (end != QuestionEnd::Withdrawn) programWatch.closeAsked = programWatch.closedAgain;
    return end == QuestionEnd::Yes || programWatch.closedAgain;
}

uint8_t Fail(const std::string& message) {
    ShowError(message);
    return kRunFailed;
}

constexpr std::string_view kAnswerName = "KAV$$$$$.TMP";

// The answer file in the program's TEMP directory, a host path that no DOS
// length limit cuts.
std::string AnswerFileName(std::string directory) {
    if (directory.empty() || (directory.back() != '\\' && directory.back() != '/'))
        directory += '\\';
    return directory + std::string(kAnswerName);
}

// The program's TEMP folder goes once its outcome has been taken, whichever
// way the run ends.
struct ProgramTempRemoval {
    ~ProgramTempRemoval() { DosRemoveProgramTemp(); }
};

std::string Underscored(std::string text) {
    for (char& c : text)
        if (c == ' ') c = '_';
    return text;
}

// Reads the first line of the answer file and erases the file.
bool ReadAnswerLine(const std::string& name, std::string& line, const char*& failure) {
    failure = kCantReadAnswer;
    DosTextFile text;
    if (!DosTextOpen(name, text)) return false;
    const bool read = DosTextReadLine(text, line);
    if (!DosTextClose(text) || !read) return false;
    failure = kCantDeleteAnswer;
    return DosErase(name);
}

template <typename T>
bool Store(T value, T& field) {
    if (TakeConversionError()) return false;
    field = value;
    return true;
}

}  // namespace

uint8_t TakeProgramAnswer(const std::string& name) {
    std::string line;
    const char* failure = nullptr;
    if (!ReadAnswerLine(name, line, failure)) return Fail(failure);
    line = TrimSpaces(line);
    if (line.empty() || line[0] < '0' || line[0] > '5') return Fail(kWrongAnswer);
    const uint8_t type = static_cast<uint8_t>(line[0] - '0');
    if (type == 0) return kRunNoValue;
    std::string number = TrimSpaces(std::string_view(line).substr(1));
    TakeConversionError();  // a flag left by an earlier scan is not ours
    bool scanned = false;
    switch (static_cast<ValueType>(type)) {
        case ValueType::Byte:
            scanned = Store(ParseByte(number), scriptState.tempByte);
            break;
        case ValueType::Word:
            scanned = Store(ParseWord(number), scriptState.tempWord);
            break;
        case ValueType::ShortInt:
            scanned = Store(ParseShortInt(number), scriptState.tempShortInt);
            break;
        case ValueType::Integer:
            scanned = Store(ParseInteger(number), scriptState.tempInteger);
            break;
        default:
            scanned = Store(ParseLongInt(number), scriptState.tempLongInt);
            break;
    }
    if (!scanned) {
        ReportConversionError();
        return kRunFailed;
    }
    return type;
}

std::string ProgramPath(std::string_view field) {
    std::string directory;
    std::string name;
    std::string extension;
    DosSplitPath(field, directory, name, extension);
    const bool rooted = !directory.empty() && (directory[0] == '\\' || directory[0] == '/' ||
                                               (directory.size() > 1 && directory[1] == ':'));
    return rooted ? std::string(field) : scriptState.startDirectory + std::string(field);
}

bool ReplacePlaceholders(std::string& parameters) {
    const std::array<std::pair<std::string_view, std::string>, 7> values = {{
        {"<TB>", NumberText(scriptState.tempByte)},
        {"<TW>", NumberText(scriptState.tempWord)},
        {"<TS>", NumberText(scriptState.tempShortInt)},
        {"<TI>", NumberText(scriptState.tempInteger)},
        {"<TL>", NumberText(scriptState.tempLongInt)},
        {"<TT>", Underscored(scriptState.tempString)},
        {"<FN>", scriptState.fileName},
    }};
    bool fileNamed = false;
    for (const auto& [placeholder, value] : values) {
        const size_t at = parameters.find(placeholder);
        if (at == std::string::npos) continue;
        parameters.replace(at, placeholder.size(), value);
        if (parameters.size() > kLongestParameters) parameters.resize(kLongestParameters);
        if (placeholder == "<FN>") fileNamed = true;
    }
    return fileNamed;
}

uint8_t RunProgram(std::string_view fields) {
    const size_t separator = fields.find(static_cast<char>(kFieldSeparator));
    const std::string written(fields.substr(0, separator));
    std::string parameters(separator == std::string_view::npos ? std::string_view()
                                                               : fields.substr(separator + 1));
    const std::string program = ProgramPath(written);
    // The file is closed for the run exactly when its name is handed over,
    // and opened again exactly when it was closed.
    const bool fileNamed = ReplacePlaceholders(parameters);
    const std::string& fileName = scriptState.fileName;
    uint32_t position = 0;
    if (fileNamed) {
        // The program may change the file: it is backed up first, as before a
        // write, and a failed backup does not stop the program either.
        if (!DosPosition(scriptState.workingFile, position) || !BackUpBeforeChange(true))
            return Fail(kCantReadPosition + fileName);
        const bool flushed = DosFlush(scriptState.workingFile);
        if (!DosClose(scriptState.workingFile) || !flushed)
            return Fail(kCantClose + fileName + kCantCloseEnd);
    } else if (DosIsOpen(scriptState.workingFile)) {
        DosFlush(scriptState.workingFile);
    }

    HidePointer();
    // The program answers in a fresh folder of its own inside TEMP, given to
    // it as its TEMP, so that no other runner's program can answer for it.
    // Where none can be made it gets TEMP itself, as the runner has it, and
    // an answer left there by an earlier run must not pass for its own.
    std::string ownTemp;
    const bool ownFolder = DosMakeProgramTemp(kAnswerName, ownTemp);
    const std::string answerFile = AnswerFileName(ownFolder ? ownTemp : DosGetEnv("TEMP"));
    if (!ownFolder) DosErase(answerFile);
    const ProgramTempRemoval removal;
    // A host process hands no memory to its child: nothing to give back.
    programWatch = {};
    const CloseGuard outerGuard = HostSetCloseGuard(AskToStopLater);
    const DosRunResult run =
        DosRunProgram(program, "KAV " + TakeField(parameters), WatchProgram, ownTemp);
    HostSetCloseGuard(outerGuard);

    if (fileNamed) {
        if (!CheckOpened(DosTryOpen(fileName, DosAccess::ReadWrite, scriptState.workingFile)))
            return Fail(kCantReopen + fileName + kRestartScript);
        if (!DosSeek(scriptState.workingFile, position)) {
            DosClose(scriptState.workingFile);
            return Fail(kCantReposition + fileName + kRestartScript);
        }
    }
    // The program's end handled, the run ends as a close does.
    if (programWatch.closeAsked) HostClose();
    if (run.startError != kStartedError)
        return Fail(kStartError + NumberText(run.startError) + kStartErrorEnd + written);
    if (run.exitWord != 0)
        return Fail(kExitWord + written + kExitWordEnd + NumberText(run.exitWord));
    return TakeProgramAnswer(answerFile);
}
