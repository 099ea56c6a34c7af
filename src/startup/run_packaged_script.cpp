#include "startup/run_packaged_script.h"

#include <string>
#include <utility>

#include "commands/command_table.h"
#include "dos/dos_path.h"
#include "host/host_environment.h"
#include "script/interpreter.h"
#include "startup/package_reader.h"
#include "ui/font.h"
#include "ui/message_box.h"
#include "ui/palette.h"
#include "ui/pointer.h"
#include "values/codepage.h"

void RunPackagedScript(const std::string& exePath) {
    SetPointerShape(PointerFinger);
    HidePointer();
    FadeIn(1);
    if (!FindPackage(exePath)) {
        ShowError(PackageFailureText(PackageFailure::NotFound));
        return;
    }
    uint8_t options = 1;
    if (ReadPackageOptions(exePath)) {
        options = PackageOptionsValue();
    } else if (!AskYesNo(PackageFailureText(PackageFailure::OptionsUnreadable))) {
        return;
    }
    if (!LoadPackage(exePath)) {
        ShowError(PackageFailureText(PackageFailure::Unreadable));
        return;
    }
    // HALVANE_TITLE names what the main window shows instead of the
    // program's own path (halvane-pack run sets it to the script). Both are
    // the host's text, shown in the program's code page.
    std::string title;
    if (!HostGetEnv("HALVANE_TITLE", title) || title.empty())
        title = HostShownPath(exePath);
    else
        title = HostNameToCodePage(title);
    std::string line(1, '\xff');
    line += ShortenText(title, 40);
    RunScript(ScriptCommands(), std::move(line), options);
}
