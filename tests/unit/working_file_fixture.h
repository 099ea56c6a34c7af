// Runs single script lines through the command table and moves about in
// the working file the test has opened.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/command_table.h"
#include "dos/dos_file.h"
#include "host/host_file.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "script_fixture.h"
#include "values/number_scan.h"

class WorkingFileScriptTest : public ScriptTest {
  protected:
    // Compiles one source line as line 1 and runs it through the command
    // table; true when the script would go on.
    static bool RunLine(std::string_view source) {
        Load({source});
        return RunLoaded();
    }
    // Runs line 1 of the lines loaded.
    static bool RunLoaded() {
        scriptState.currentLine = 1;
        std::string compiled = GetLine(1);
        const uint8_t command = ParseCommandNumber(compiled);
        compiled.erase(0, 1);  // the separator after the number
        return DispatchCommand(ScriptCommands(), command, compiled);
    }
    static void SeekTo(uint32_t position) {
        ASSERT_TRUE(DosSeek(scriptState.workingFile, position));
    }
    static uint32_t Position() {
        uint32_t position = 0;
        EXPECT_TRUE(DosPosition(scriptState.workingFile, position));
        return position;
    }
    // Puts bytes into the open working file in place of its own, the
    // position kept. Written through the run's own handle, as the file
    // is held (on Windows no other writer opens it), and below the DOS
    // services, so that no fault counts it.
    static void RewriteWorkingFile(const std::string& bytes) {
        const HostFile file = scriptState.workingFile.descriptor;
        uint64_t position = 0;
        ASSERT_TRUE(HostPosition(file, position));
        ASSERT_TRUE(HostSeek(file, 0));
        for (size_t done = 0; done < bytes.size();) {
            uint32_t put = 0;
            ASSERT_TRUE(HostWrite(file, reinterpret_cast<const uint8_t*>(bytes.data()) + done,
                                  uint32_t(bytes.size() - done), put));
            ASSERT_GT(put, 0u);
            done += put;
        }
        ASSERT_TRUE(HostTruncate(file, bytes.size()));
        ASSERT_TRUE(HostSeek(file, position));
    }
};
