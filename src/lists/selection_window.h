// The modal window in which the user chooses an item of the selection
// list: ten rows with a scroll track, moved by keys and mouse, closed only
// by a choice (Enter, O, a click on the highlighted row or OK).
#pragma once

#include "lists/selection_list.h"

// Where the window opens, and its size.
constexpr int kSelectionX = 145;
constexpr int kSelectionY = 115;
constexpr int kSelectionW = 350;
constexpr int kSelectionH = 241;

// Shows the window for the loaded list, starting from its currentItem and
// viewRow, and waits for a choice; writes the chosen item's value into
// chosen and answers true. An empty list, or too little memory to keep
// the screen under the window ("Not memory to initialize data!"), returns
// false at once and writes nothing.
bool ChooseItem(TypedSlots& chosen);
