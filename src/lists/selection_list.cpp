/*
 * Keeps the script run's single selection list inside a raw memory block and gives checked access
 * to it. ResetList sets the type and empties the list, AddListItem then appends values scanned by
 * that type, and the lookups read them back by index or by value. Each function fetches the list
 * anew and copes with its absence, and items beyond count are leftovers that the readers do not
 * reach.
 */
#include "lists/selection_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "script/script_state.h"
#include "values/number_scan.h"
#include "values/number_text.h"
#include "values/value_types.h"

// The block is used as the struct itself: 39 bytes of header and 1024 items of 48 bytes give
// 49191. A changed field size or packing would shift what lies in it.
static_assert(sizeof(SelectionList) == kSelectionListBytes, "the list is the interpreter's block");

namespace {

// Scans text as a number of the type into the matching slot.
bool ScanValue(int type, std::string& text, TypedSlots& value) {
    if (TypeWidth(type) == 0) return false;
    // The first call drops an error left from earlier scans; without it a good number could be
    // refused. On failure value may already be written, so callers must ignore it.
    TakeConversionError();
    SetSlotValue(type, value, ParseTyped(type, text));
    return !TakeConversionError();
}

}  // namespace

SelectionList* CurrentSelectionList() {
    HeapBlock& block = scriptState.selectionList;
    // A missing or too small block counts as no list, so callers need to test for nullptr.
    if (!block || block.size() < sizeof(SelectionList)) return nullptr;
    // The block is zeroed when taken; the record has no constructor to run.
    return std::launder(reinterpret_cast<SelectionList*>(block.data()));
}

void ResetList(int type, std::string_view title) {
    SelectionList* list = CurrentSelectionList();
    if (!list) return;
    list->itemType = uint16_t(type);
    // Old items stay in memory; a count of 0 is what hides them. currentItem is 1 even though no
    // item exists yet, so count must be checked first.
    list->count = 0;
    list->currentItem = 1;
    list->viewRow = 1;
    title = title.substr(0, kListTitleLength);
    list->titleLength = uint8_t(title.size());
    std::memcpy(list->title, title.data(), title.size());
}

std::string ItemText(int index) {
    const SelectionList* list = CurrentSelectionList();
    if (!list || index < 1 || index > list->count) return {};
    const ListItem& item = list->items[index - 1];
    // The length byte could hold up to 255, so it is capped at 37 to keep the read inside this
    // item's text.
    return std::string(item.text, std::min<size_t>(item.textLength, kListItemTextLength));
}

TypedSlots ItemValue(int index) {
    const SelectionList* list = CurrentSelectionList();
    if (!list || index < 1 || index > list->count) return {};
    return list->items[index - 1].value;
}

std::string ListTitle() {
    const SelectionList* list = CurrentSelectionList();
    if (!list) return {};
    return std::string(list->title, std::min<size_t>(list->titleLength, kListTitleLength));
}

bool AddListItem(std::string valueText, std::string_view text) {
    SelectionList* list = CurrentSelectionList();
    if (!list || list->count >= kListItemLimit) return false;
    TypedSlots value = {};
    // Scanned into a local before the list is touched, so a bad number leaves list and count as
    // they were.
    if (!ScanValue(list->itemType, valueText, value)) return false;
    int index = list->count + 1;
    // With four items present, an empty text becomes "Element nr 5".
    std::string shown = text.empty() ? "Element nr " + NumberText(index) : std::string(text);
    shown.resize(std::min(shown.size(), kListItemTextLength));
    ListItem& item = list->items[index - 1];
    // Clears what an earlier, longer list left in this slot, including unused value slots and text
    // bytes.
    item = {};
    item.value = value;
    item.textLength = uint8_t(shown.size());
    std::memcpy(item.text, shown.data(), shown.size());
    list->count = uint16_t(index);
    return true;
}

int FindItemIndex(int32_t value) {
    const SelectionList* list = CurrentSelectionList();
    if (!list) return 1;
    for (int i = 0; i < list->count; ++i)
        if (SlotValue(list->itemType, list->items[i].value) == value) return i + 1;
    // The fallback equals a match on the first item, so callers cannot tell a miss from it;
    // ItemTextOf returns an empty text instead.
    return 1;
}

std::string ItemTextOf(int32_t value) {
    const SelectionList* list = CurrentSelectionList();
    if (!list) return {};
    for (int i = 0; i < list->count; ++i)
        if (SlotValue(list->itemType, list->items[i].value) == value) return ItemText(i + 1);
    return {};
}

void StoreInTempValue(int type, const TypedSlots& value) {
    // A type without a width has no slot, and the call then changes nothing.
    if (TypeWidth(type) > 0) SetTempNumber(type, SlotValue(type, value));
}
