#include "startup/run_packaged_script.h"

#include "script/interpreter.h"
#include "startup/package_reader.h"
#include "ui/font.h"
#include "ui/message_box.h"
#include "ui/palette.h"
#include "ui/pointer.h"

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
    RunScript("\xff" + ShortenText(exePath, 40), options);
}
