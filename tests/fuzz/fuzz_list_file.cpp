// Any file as a list file, with the label from the input's first line: at
// most one error box, nothing of the heap kept, and a list that was read
// holds its type and no more items than lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_headless.h"
#include "lists/list_file.h"
#include "lists/selection_list.h"
#include "script/script_state.h"

static std::string listPath;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartHeadless();
    scriptState.selectionList = HeapBlock(kSelectionListBytes);
    listPath = fuzz::MakeFuzzDirectory("lists") + "/LIST.LST";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t end = input.find('\n');
    std::string label = input.substr(0, end == std::string::npos ? input.size() : end);
    if (label.size() > 40) label.resize(40);
    const std::string content = end == std::string::npos ? std::string() : input.substr(end + 1);
    FILE* out = std::fopen(listPath.c_str(), "wb");
    if (!out) std::abort();
    std::fwrite(content.data(), 1, content.size(), out);
    std::fclose(out);

    const uint32_t freeBefore = HeapTotalFree();
    fuzz::AnswerOneBox();
    const int type = LoadListFile(listPath + '\xFF' + label + '\xFF');
    if (type < 0 || type > 5 || fuzz::ErrorBoxes() > 1) std::abort();
    if (type > 0 && fuzz::ErrorBoxes() != 0) std::abort();
    if (HeapTotalFree() != freeBefore) std::abort();
    if (type == 0) return 0;
    const SelectionList* list = CurrentSelectionList();
    if (list->itemType != type || list->count > kListItemLimit) std::abort();
    // Every item came from a line of its own.
    size_t lines = 1;
    for (char c : content)
        lines += c == '\n';
    if (list->count > lines) std::abort();
    for (int i = 1; i <= list->count; ++i)
        if (ItemText(i).empty() || ItemText(i).size() > kListItemTextLength) std::abort();
    return 0;
}
