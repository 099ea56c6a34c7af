// The one selection list of a script run: up to 768 items of a value and
// a text, laid out in the interpreter's 49191-byte block. Every list
// command and list field loads it anew.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "values/typed_value.h"

// The storage has room for 1024 items; every loader stops at 768.
constexpr uint16_t kListItemRoom = 1024;
constexpr uint16_t kListItemLimit = 768;
constexpr size_t kListTitleLength = 30;
constexpr size_t kListItemTextLength = 37;

constexpr std::string_view kDefaultListTitle = "Select from list";

#pragma pack(push, 1)
struct ListItem {
    TypedSlots value;  // only the slot of the list's type is written and read
    uint8_t textLength;
    char text[kListItemTextLength];
};

struct SelectionList {
    uint16_t itemType;  // 1 byte ... 5 long integer
    uint16_t count;
    uint16_t currentItem;  // 1-based, the highlighted item
    uint16_t viewRow;      // 1 to 10, the window row of the highlighted item
    uint8_t titleLength;
    char title[kListTitleLength];
    ListItem items[kListItemRoom];  // items[0] is item 1
};
#pragma pack(pop)

static_assert(sizeof(ListItem) == 48, "an item is 48 bytes");
static_assert(sizeof(SelectionList) == 49191, "the list fills its block exactly");

// The run's list in the interpreter's block; nullptr while no script runs.
SelectionList* CurrentSelectionList();

// Empties the list: count 0, item 1 highlighted in row 1, the type and the
// title (cut to 30 characters; callers replace an empty title first).
void ResetList(int type, std::string_view title);

// Item index (1-based) of the list, and its text and value.
std::string ItemText(int index);
TypedSlots ItemValue(int index);
std::string ListTitle();

// Adds an item whose value is valueText scanned as a number of the list's
// type; its text is cut to 37 characters, and an empty one becomes
// "Element nr " and the item's index. False, with nothing added, on a
// conversion error or when the list already holds 768 items.
bool AddListItem(std::string valueText, std::string_view text);

// The index of the first item equal to value, or 1 when none is.
int FindItemIndex(int32_t value);
// The text of the first item equal to value, or an empty text.
std::string ItemTextOf(int32_t value);

// Copies the slot of type into the matching TempValue field of the script
// state; the other fields keep their values.
void StoreInTempValue(int type, const TypedSlots& value);
