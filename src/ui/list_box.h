// The seven-row scrolling lists of the file selector: the file list, the
// directory list and the drive list, each with a scroll column of two arrow
// buttons and a track with a position mark. The lists only draw and move
// their selection; focus, the dialog loop and what choosing an item does
// belong to the dialog, which reaches them through the hooks of the record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kListBoxMaxItems = 255;
constexpr int kListBoxRows = 7;

// Which of the three lists a box is: it fixes the box's place in the
// window, its width and its mouse zones.
enum class ListBoxKind : uint8_t { FileList, DirList, DriveList };

struct ListBox;
using ListBoxHook = void (*)(ListBox& box);

struct ListBox {
    ListBoxKind kind = ListBoxKind::FileList;
    // The top-left corner of the window the list stands in; all geometry is
    // relative to it. The dialog updates it when the window moves.
    int originX = 0, originY = 0;
    std::array<std::string, kListBoxMaxItems> items{};  // items[0] is item 1
    int count = 0;
    int index = 1;  // the selected item, 1 when the list is empty
    int row = 1;    // the row (1 to 7) in which the selected item stands
    bool focused = false;
    // Run after every change of the selection; without it the list draws
    // its position mark itself (the file list's dialog redraws its details
    // line, which draws the mark).
    ListBoxHook selectionChanged = nullptr;
    // A press on the list while it has no focus; without it the list just
    // takes the focus itself. The dialog moves the focus here.
    ListBoxHook takeFocus = nullptr;
    // A second click on the selected item.
    ListBoxHook choose = nullptr;
};

// Items: numbered from 1; clearing puts the selection on item 1 in row 1.
void ClearListBox(ListBox& box);
// Appends an item (cut to 255 bytes); false when the list is full.
bool AddListBoxItem(ListBox& box, std::string_view text);
// Item k, empty text when there is none.
std::string_view ListBoxItem(const ListBox& box, int k);
// The item shown in row 1.
int ListBoxTop(const ListBox& box);

// The frames of the box, the arrow buttons and the track panel: drawn with
// the window.
void DrawListBoxFrame(const ListBox& box);
// The rows, the selection (when focused) and the position mark; an empty
// list only clears its inside and track.
void DrawListBox(const ListBox& box);
// Set or drop the focus and redraw the selected row to match.
void FocusListBox(ListBox& box);
void UnfocusListBox(ListBox& box);
// The position mark in the track.
void DrawThumb(const ListBox& box);

// The key steps; each does nothing on an empty list or where it cannot move.
void ListBoxUp(ListBox& box);
void ListBoxDown(ListBox& box);
void ListBoxHome(ListBox& box);
void ListBoxEnd(ListBox& box);
void ListBoxPageUp(ListBox& box);
void ListBoxPageDown(ListBox& box);
// Runs the step of an extended key (Home, Up, Page Up, End, Down, Page
// Down, by scan code); false for any other key.
bool ListBoxKey(ListBox& box, uint8_t scanCode);

// The wheel turned since the last look: ListBoxUp or ListBoxDown a notch.
void ListBoxWheel(ListBox& box);

// Makes item k the selected one, showing it in row 1 when it lies outside
// the rows shown.
void GoToItem(ListBox& box, int k);
// Selects the item in row r (1 to 7), when that row holds one.
void SelectRow(ListBox& box, int r);

// The list's share of a dialog pass, against PointerX and PointerY: claims
// the pointer over the list; a press gives the focus, selects or chooses a
// row, repeats an arrow while it is held, jumps or pages in the track, and
// then waits for the buttons to be released. True when the pointer was
// over the list.
bool ListBoxMouse(ListBox& box);
