#include "pack/web_page.h"

#include "host/own_executable.h"
#include "host/pack_file.h"
#include "pack/package_file.h"

namespace {

// Where the page takes its package; base64 never holds an @.
constexpr std::string_view kPackagePlace = "@HALVANE-PACKAGE@";

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        const uint32_t group = uint32_t(uint8_t(bytes[i])) << 16 |
                               (left > 1 ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0) |
                               (left > 2 ? uint32_t(uint8_t(bytes[i + 2])) : 0);
        out += kDigits[group >> 18];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

}  // namespace

std::string DefaultWebPage() {
    return HostName(HostPath(OwnExecutablePath()).parent_path() / "halvane-web.html");
}

bool BuildWebPage(std::string_view page, std::string_view text, uint8_t options, std::string& out,
                  std::string& why) {
    const size_t at = page.find(kPackagePlace);
    if (at == std::string_view::npos) {
        why =
            "holds no place for a package (a page made by make web has one; it may hold one "
            "already)";
        return false;
    }
    if (page.find(kPackagePlace, at + 1) != std::string_view::npos) {
        why = "holds more than one place for a package";
        return false;
    }
    out.reserve(page.size() + text.size() * 2);
    out.assign(page.substr(0, at));
    out += Base64(BuildPackagedImage({}, text, options));
    out.append(page.substr(at + kPackagePlace.size()));
    return true;
}
