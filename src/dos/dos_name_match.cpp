#include "dos/dos_name_match.h"

#include <algorithm>
#include <vector>

#include "dos/dos_folder_listings.h"
#include "dos/dos_letter_case.h"
#include "host/host_path.h"
#include "values/codepage.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Trying every letter-case variant of a name stands in for a listing when
// only case variants can match it and the folder is so large that listing
// it costs more.
constexpr int kMostVariantLetters = 12;
constexpr uint64_t kFolderBytesPerVariant = 128;

bool VariantsStandIn(std::string_view name, uint64_t folderSize) {
    if (!OnlyCaseMatches(name)) return false;
    const auto letters = std::count_if(name.begin(), name.end(), IsLetter);
    return letters <= kMostVariantLetters &&
           (uint64_t(1) << letters) * kFolderBytesPerVariant <= folderSize;
}

// The first existing letter-case variant of name in byte order (capitals
// sort first), tried one by one, in a folder that is not listed; a name
// found missing in a watched folder is kept as missing until a change note
// names one of its variants.
NameMatch MatchByVariants(const std::string& hostFolder, FolderListing* folder,
                          const std::string& name, std::string& match) {
    const std::string key = LowerName(name);
    if (folder != nullptr && folder->missing.count(key) != 0) return NameMatch::Missing;
    std::vector<size_t> letters;
    for (size_t i = 0; i < key.size(); ++i)
        if (IsLetter(key[i])) letters.push_back(i);
    std::string variant = key;
    std::string found;
    // The first letter is the highest bit: counting up is byte order.
    for (uint32_t lower = 0; lower < (uint32_t(1) << letters.size()); ++lower) {
        for (size_t bit = 0; bit < letters.size(); ++bit) {
            const size_t at = letters[bit];
            const bool small = (lower >> (letters.size() - 1 - bit)) & 1;
            variant[at] = small ? key[at] : static_cast<char>(key[at] - 'a' + 'A');
        }
        if (variant == name) continue;  // tried before
        if (HostLookUpName(hostFolder, variant, found)) {
            match = variant;
            return NameMatch::Found;
        }
    }
    if (folder != nullptr) folder->missing.insert(key);
    return NameMatch::Missing;
}

// The first match in byte order from a kept listing: by letter case, else
// by the code page form.
NameMatch MatchInListing(const FolderListing& folder, const std::string& name, std::string& match) {
    const std::string key = LowerName(name);
    for (const NamesByLowerCase* names : {&folder.names, &folder.shown}) {
        const auto [first, last] = names->equal_range(key);
        if (first == last) continue;
        match = first->second;
        for (auto at = first; at != last; ++at)
            match = std::min(match, at->second);
        return NameMatch::Found;
    }
    return NameMatch::Missing;
}

}  // namespace

// A host that finds names without regard to case has been asked for the
// case variants already; only the code page forms are left to look for.
// Where it was asked in the very characters of the code page letters, only
// a "?" (a character the code page lacks) can still match a host name.
NameMatch MatchHostName(const std::string& hostFolder, const std::string& name,
                        const std::string& hostName, std::string& match) {
    if (HostLookUpName(hostFolder, hostName, match)) return NameMatch::Found;
    if (kHostMatchesCase && OnlyCaseMatches(name)) return NameMatch::Missing;
    if (kHostMatchesCase && kHostNamesAreText && name.find('?') == std::string::npos)
        return NameMatch::Missing;
    HostPathInfo folderInfo = {};
    const bool isFolder = HostStat(hostFolder, folderInfo) && folderInfo.isDirectory;
    // A small folder is listed afresh for its first few look-ups; a larger
    // one, or one looked up more often, is kept.
    const bool cheap = isFolder && ListFolderAfresh(hostFolder, folderInfo);
    if (!kHostMatchesCase && isFolder && !cheap && VariantsStandIn(name, folderInfo.size)) {
        FolderListing* kept = KeptFolder(hostFolder, folderInfo, false);
        if (kept == nullptr || !kept->listed) return MatchByVariants(hostFolder, kept, name, match);
    }
    if (const FolderListing* folder =
            isFolder && !cheap ? KeptFolder(hostFolder, folderInfo, true) : nullptr)
        return MatchInListing(*folder, name, match);
    std::vector<std::string> names;
    if (!HostListFolder(hostFolder, names)) return NameMatch::Unlisted;
    std::string best;
    bool found = false;
    std::string bestShown;
    bool foundShown = false;
    for (const std::string& candidate : names) {
        if (!kHostMatchesCase && SameIgnoringCase(candidate, name)) {
            if (!found || candidate < best) best = candidate;
            found = true;
        } else if (!found && (!foundShown || candidate < bestShown) &&
                   SameIgnoringCase(HostNameToCodePage(candidate), name)) {
            bestShown = candidate;
            foundShown = true;
        }
    }
    if (!found && !foundShown) return NameMatch::Missing;
    match = found ? best : bestShown;
    return NameMatch::Found;
}
