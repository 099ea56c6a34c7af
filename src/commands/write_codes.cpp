#include "commands/write_codes.h"

#include <array>

#include "script/status_area.h"
#include "workfile/backup_copy.h"
#include "workfile/working_file.h"

namespace {

constexpr std::array<std::string_view, 7> kCodeTexts = {
    "", "", "need value to write", "conversion error", "read error", "write error", "user break",
};

}  // namespace

std::string_view WriteCodeText(WriteCode code) {
    const auto index = static_cast<size_t>(code);
    return index < kCodeTexts.size() ? kCodeTexts[index] : std::string_view();
}

int ReportWriteCode(WriteCode code) {
    if (std::string_view text = WriteCodeText(code); !text.empty()) ReportScriptError(text);
    return static_cast<int>(code);
}

WriteCode PrepareWrite() {
    if (!RequireOpenFile()) return WriteCode::NotOpen;
    return BackUpBeforeChange(true) ? WriteCode::Done : WriteCode::ReadError;
}
