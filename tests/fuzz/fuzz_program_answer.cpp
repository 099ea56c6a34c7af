// Any file as the answer of a started program: the file is gone afterwards,
// a failure shows one error box and changes no TempValue field, and an
// answer changes only the field of the type its first character names.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_headless.h"
#include "script/script_state.h"
#include "workfile/program_runner.h"

static std::string answerPath;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartHeadless();
    answerPath = fuzz::MakeFuzzDirectory("answer") + "/KAV$$$$$.TMP";
    return 0;
}

static void Mark() {
    scriptState.tempByte = 0x5A;
    scriptState.tempWord = 0x5A5A;
    scriptState.tempShortInt = -0x5A;
    scriptState.tempInteger = -0x5A5A;
    scriptState.tempLongInt = -0x5A5A5A5A;
}

static bool Marked(int type) {
    switch (type) {
        case 1:
            return scriptState.tempByte == 0x5A;
        case 2:
            return scriptState.tempWord == 0x5A5A;
        case 3:
            return scriptState.tempShortInt == -0x5A;
        case 4:
            return scriptState.tempInteger == -0x5A5A;
        default:
            return scriptState.tempLongInt == -0x5A5A5A5A;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* out = std::fopen(answerPath.c_str(), "wb");
    if (!out) std::abort();
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    Mark();
    fuzz::AnswerOneBox();
    const uint8_t result = TakeProgramAnswer(answerPath);
    struct stat info = {};
    if (stat(answerPath.c_str(), &info) == 0) std::abort();
    if (fuzz::ErrorBoxes() != (result == kRunFailed ? 1 : 0)) std::abort();
    if (result != kRunFailed && result != kRunNoValue && (result < 1 || result > 5)) std::abort();
    for (int type = 1; type <= 5; ++type)
        if (type != result && !Marked(type)) std::abort();
    if (result >= 1 && result <= 5) {
        // The type digit is the first character of the line after blanks.
        size_t at = 0;
        while (at < size && data[at] == ' ')
            ++at;
        if (at == size || data[at] != '0' + result) std::abort();
    }
    return 0;
}
