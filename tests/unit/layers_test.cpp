// The layers of src/ call only down. The order is the README's Layout table,
// read from the file, so that the table and the rule cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = HALVANE_SOURCE_DIR;

// The packer links only these layers (of the host tree, its pack_ files and
// the process calls).
const std::set<std::string> kPackerLayers = {"package", "values", "language", "host"};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The layers in the order of the Layout table, bottom first.
std::vector<std::string> LayerOrder() {
    const std::string readme = ReadText(kSource / "README.md");
    const size_t start = readme.find("## Layout");
    const size_t end = readme.find("Outside `src/`", start);
    const std::string section = readme.substr(start, end - start);
    std::vector<std::string> order;
    const std::regex row(R"(\n\| `src/([a-z_]+)/` \|)");
    for (std::sregex_iterator it(section.begin(), section.end(), row), last; it != last; ++it)
        order.push_back((*it)[1]);
    return order;
}

// Every "folder/file" include of a file under root.
std::vector<std::pair<std::string, std::string>> Includes(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> found;
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)/[^"]+")re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::istringstream lines(ReadText(entry.path()));
        std::string line;
        std::smatch match;
        while (std::getline(lines, line)) {
            if (std::regex_search(line, match, include))
                found.push_back({fs::relative(entry.path(), kSource).generic_string(), match[1]});
        }
    }
    return found;
}

// A module is a .h/.cpp pair: its path under src/ without the extension.
std::string ModuleOf(const std::string& relative) {
    return relative.substr(0, relative.rfind('.'));
}

// Which module includes which, with the file and include line of each
// edge, for headers of src/ only.
using IncludeEdges = std::map<std::string, std::map<std::string, std::string>>;

IncludeEdges ModuleIncludes() {
    IncludeEdges edges;
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+/[^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), kSource).generic_string();
        std::istringstream lines(ReadText(entry.path()));
        std::string line;
        std::smatch match;
        while (std::getline(lines, line)) {
            if (!std::regex_search(line, match, include)) continue;
            const std::string target = "src/" + match[1].str();
            if (!fs::exists(kSource / target)) continue;  // generated
            const std::string from = ModuleOf(file), to = ModuleOf(target);
            if (from != to) edges[from].emplace(to, file + " includes " + match[1].str());
        }
    }
    return edges;
}

// Walks the include graph depth first; an edge back to a module still on
// the path closes a cycle, told as the include lines that make it.
struct CycleFinder {
    const IncludeEdges& edges;
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::vector<std::string> cycles;

    void Visit(const std::string& module) {
        state[module] = 1;
        path.push_back(module);
        if (auto it = edges.find(module); it != edges.end()) {
            for (const auto& [to, how] : it->second) {
                if (state[to] == 1) {
                    std::string told;
                    auto from = std::find(path.begin(), path.end(), to);
                    for (auto at = from; at != path.end(); ++at) {
                        const std::string& next = at + 1 == path.end() ? to : *(at + 1);
                        told += edges.at(*at).at(next) + "; ";
                    }
                    cycles.push_back(told);
                } else if (state[to] == 0) {
                    Visit(to);
                }
            }
        }
        path.pop_back();
        state[module] = 2;
    }
};

std::string FolderOf(const std::string& relative) {
    const size_t first = relative.find('/');
    const size_t second = relative.find('/', first + 1);
    return relative.substr(first + 1, second - first - 1);
}

TEST(Layers, ReadmeNamesEveryFolderOnce) {
    const std::vector<std::string> order = LayerOrder();
    std::set<std::string> named(order.begin(), order.end());
    EXPECT_EQ(named.size(), order.size()) << "a layer is named twice";
    std::set<std::string> folders;
    for (const auto& entry : fs::directory_iterator(kSource / "src"))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    EXPECT_EQ(named, folders);
}

TEST(Layers, IncludesPointDown) {
    const std::vector<std::string> order = LayerOrder();
    std::map<std::string, size_t> rank;
    for (size_t i = 0; i < order.size(); ++i)
        rank[order[i]] = i;
    for (const auto& [file, target] : Includes(kSource / "src")) {
        const std::string own = FolderOf(file);
        if (!rank.count(target)) continue;  // a generated or system header
        EXPECT_LE(rank[target], rank[own])
            << file << " includes " << target << "/, a layer above " << own << "/";
    }
}

TEST(Layers, NoModulesIncludeEachOther) {
    const IncludeEdges edges = ModuleIncludes();
    CycleFinder finder{edges, {}, {}, {}};
    for (const auto& [module, targets] : edges)
        if (finder.state[module] == 0) finder.Visit(module);
    for (const std::string& cycle : finder.cycles)
        ADD_FAILURE() << "include cycle: " << cycle;
}

// Host code (an operating system's headers, a test of which one builds)
// lives only in the host tree.
TEST(Layers, HostCodeOnlyInTheHostTree) {
    const std::regex hostOnly(
        R"re(^\s*#\s*(include\s*<(windows\.h|unistd\.h|fcntl\.h|dlfcn\.h|sys/[a-z_]+\.h)>|if(n?def)?\s.*_WIN32))re");
    for (const char* tree : {"src", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / tree)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), kSource).generic_string();
            if (file.rfind("src/host/", 0) == 0) continue;
            std::istringstream lines(ReadText(entry.path()));
            std::string line;
            while (std::getline(lines, line))
                EXPECT_FALSE(std::regex_search(line, hostOnly)) << file << ": " << line;
        }
    }
}

TEST(Layers, PackerLinksOnlyWhatItPacks) {
    for (const auto& [file, target] : Includes(kSource / "tools" / "pack")) {
        if (target == "pack") continue;
        EXPECT_TRUE(kPackerLayers.count(target)) << file << " includes " << target << "/";
    }
}

}  // namespace
