// Loads script lines straight into the line store and records the trace.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_fault.h"
#include "headless_fixture.h"
#include "platform/trace.h"
#include "script/line_store.h"
#include "script/script_state.h"
#include "startup/package_reader.h"

class ScriptTest : public HeadlessTest {
  public:
    static std::vector<std::string>& traced() {
        static std::vector<std::string> lines;
        return lines;
    }
    // The texts of the status lines traced, without their "status: " mark.
    static std::vector<std::string> StatusLines() {
        std::vector<std::string> out;
        for (const std::string& line : traced())
            if (line.rfind("status: ", 0) == 0) out.push_back(line.substr(8));
        return out;
    }

  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        DosClearFaults();
        Clear();
        ResetScriptState();
        traced().clear();
        TraceSetObserverChain();
    }
    void TearDown() override {
        DosClearFaults();
        if (DosIsOpen(scriptState.workingFile)) DosClose(scriptState.workingFile);
        Clear();
        ResetScriptState();
        HeadlessTest::TearDown();
    }
    // Compiles and stores the lines as the package reader does.
    static void Load(std::initializer_list<std::string_view> lines) {
        Clear();
        for (std::string_view line : lines) {
            std::string pending(line);
            AddScriptLine(pending);
        }
    }
    // The headless backend observes the trace for its awaits; keep a copy too.
    static void TraceSetObserverChain();
};
