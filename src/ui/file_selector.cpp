#include "ui/file_selector.h"

#include <array>
#include <memory>

#include "dos/dos_path.h"
#include "platform/heap.h"
#include "platform/trace.h"
#include "ui/button.h"
#include "ui/dialog_input.h"
#include "ui/file_selector_lists.h"
#include "ui/font.h"
#include "ui/input_line.h"
#include "ui/keyboard.h"
#include "ui/list_box.h"
#include "ui/message_box.h"
#include "ui/modal_frame.h"
#include "ui/modal_loop.h"
#include "ui/pointer.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace {

constexpr int kW = kFileSelectorWidth;
constexpr int kH = kFileSelectorHeight;
constexpr uint8_t kOkId = 1;
constexpr uint8_t kCancelId = 2;
constexpr int kButtonWidth = 90;
constexpr int kMaskChars = 22;
constexpr size_t kMaxText = 255;
// The room the two entry lists are counted with: 255 find records each of
// a 13-byte name, the attributes, the packed time and the size.
constexpr uint32_t kEntryBytes = 13 + 1 + 4 + 4;
// With 255 entries in each list this comes to 2 * 255 * 22 = 11220 bytes.
constexpr uint32_t kListsRoom = 2 * kSelectorMaxEntries * kEntryBytes;

const std::string kOkCaption = "\x89 &OK";
const std::string kCancelCaption = "\x8A &Cancel";

// The list kinds as plain indexes into selector.lists.
constexpr int kFiles = int(ListBoxKind::FileList);
constexpr int kDirs = int(ListBoxKind::DirList);
constexpr int kDrives = int(ListBoxKind::DriveList);

}  // namespace

struct SelectorRecord {
    int x, y;
    std::string mask;
    std::string currentDirectory;  // DOS form, ending in "\"
    std::string result;
    ListBoxKind focus;
    bool done, cancelled;
    std::array<ListBox, 3> lists;  // by ListBoxKind
    // In the same order as the items of the file list. List indexes start at 1, so item i belongs
    // to files[i - 1].
    SelectorEntries files;         // the file list's entries with their details
    SelectorEntries directories;
    SelectorDrives drives;
};
// Made when the selector first opens: its lists hold hundreds of texts,
// which as a static record would fill the program file.
static std::unique_ptr<SelectorRecord> selector;

namespace {

ListBox& List(ListBoxKind kind) {
    return selector->lists[int(kind)];
}

int OkX() {
    return selector->x + 20;
}
int CancelX() {
    return selector->x + kW - 110;
}
int ButtonsY() {
    return selector->y + kH - 45;
}

// The mask as far as it fits inside the field's frame.
void DrawMaskText() {
    const int x = selector->x, y = selector->y;
    DrawText(x + 105, y + 30, 0, FitTextToWidth(selector->mask, kW - 122));
}

void DrawMaskField() {
    HidePointer();
    FillBox(selector->x + 102, selector->y + 32, kW - 119, 16, 7);
    DrawMaskText();
}

void DrawDirectoryLine() {
    const int x = selector->x, y = selector->y;
    HidePointer();
    FillBox(x + 10, y + 191, kW - 20, 15, 7);
    DrawText(x + 10, y + 190, 0, DirectoryLineText(selector->currentDirectory, kW - 20));
}

// Text drawn so that it ends at column right.
void DrawTextEndingAt(int right, int y, std::string_view text) {
    DrawText(right - TextWidth(text), y, 0, text);
}

// The selected file's name, size, date and time; the name is what OK hands
// back. With no files the line is only cleared, so nothing of a directory
// left behind stays on show.
void DrawDetailsLine() {
    const int x = selector->x, y = selector->y;
    const ListBox& files = List(ListBoxKind::FileList);
    HidePointer();
    FillBox(x + 10, y + 210, kW - 20, 17, 7);
    if (files.count == 0) return;
    const SelectorEntry& entry = selector->files[files.index - 1];
    selector->result = ChosenFileName(entry.name).substr(0, kMaxText);
    DrawText(x + 10, y + 210, 0, FitTextToWidth(selector->result, 120));
    EtchedVLine(x + 132, y + 210, 17);
    DrawTextEndingAt(x + kW - 146, y + 210, std::to_string(entry.size));
    EtchedVLine(x + 214, y + 210, 17);
    DrawTextEndingAt(x + kW - 75, y + 210, DetailsDate(entry.time));
    EtchedVLine(x + 285, y + 210, 17);
    DrawTextEndingAt(x + kW - 10, y + 210, DetailsTime(entry.time));
    DrawThumb(files);
}

void FileSelectionChanged(ListBox&) {
    DrawDetailsLine();
}

void SetFocus(ListBoxKind kind) {
    if (kind == selector->focus) return;
    UnfocusListBox(List(selector->focus));
    selector->focus = kind;
    FocusListBox(List(kind));
}

ListBoxKind NextList(ListBoxKind kind) {
    switch (kind) {
        case ListBoxKind::FileList:
            return ListBoxKind::DirList;
        case ListBoxKind::DirList:
            return ListBoxKind::DriveList;
        default:
            return ListBoxKind::FileList;
    }
}

// Tab: on to the next list, passing over an empty file or directory list.
void FocusNextList() {
    ListBoxKind kind = selector->focus;
    for (int step = 0; step < 3; ++step) {
        kind = NextList(kind);
        if (kind == ListBoxKind::DriveList || List(kind).count > 0) break;
    }
    SetFocus(kind);
}

void TakeFocus(ListBox& box) {
    SetFocus(box.kind);
}

// The file and directory lists of the current directory, from their first
// item; the drive list keeps its items.
void BuildLists() {
    ListBox& files = List(ListBoxKind::FileList);
    ListBox& dirs = List(ListBoxKind::DirList);
    ClearListBox(files);
    ClearListBox(dirs);
    // The folder is listed once for both lists; only what they show is
    // looked at.
    DosListedFolder listed;
    const int fileCount =
        FindSelectorFiles(selector->currentDirectory, selector->mask, selector->files, &listed);
    for (int i = 0; i < fileCount; ++i)
        AddListBoxItem(files, selector->files[i].name);
    const int dirCount =
        FindSelectorDirectories(selector->currentDirectory, selector->directories, &listed);
    for (int i = 0; i < dirCount; ++i)
        AddListBoxItem(dirs, selector->directories[i].name);
}

void BuildDriveList() {
    ListBox& drives = List(ListBoxKind::DriveList);
    ClearListBox(drives);
    for (int i = 0; i < selector->drives.count; ++i)
        AddListBoxItem(drives, std::string{selector->drives.letters[i], ':'});
    const char current = selector->currentDirectory.empty() ? '\0' : selector->currentDirectory[0];
    drives.index = DriveListIndex(selector->drives, current);
    drives.row = DriveListRow(drives.index);
}

void DrawContents() {
    for (ListBox& box : selector->lists)
        DrawListBox(box);
    DrawDirectoryLine();
    DrawDetailsLine();
}

void PlaceLists() {
    for (ListBox& box : selector->lists) {
        box.originX = selector->x;
        box.originY = selector->y;
    }
}

void DrawSelector() {
    const int x = selector->x, y = selector->y;
    HidePointer();
    DrawWindow(x, y, kW, kH, "File selector");
    DrawHotkeyText(x + 15, y + 30, 0, "File &mask");
    RaisedFrame(x + 100, y + 30, kW - 115, 20);
    SunkenFrame(x + 101, y + 31, kW - 117, 18);
    DrawMaskText();
    EtchedHLine(x + 10, y + 55, kW - 20);
    DrawHotkeyText(x + 10, y + 58, 0, "&File");
    DrawHotkeyText(x + 155, y + 58, 0, "&Directory");
    DrawHotkeyText(x + 300, y + 58, 0, "D&rive");
    for (const ListBox& box : selector->lists)
        DrawListBoxFrame(box);
    EtchedHLine(x + 10, y + 208, kW - 20);
    EtchedHLine(x + 10, y + 228, kW - 20);
    DrawContents();
    DrawButton(OkX(), ButtonsY(), kButtonWidth, kOkCaption);
    DrawButton(CancelX(), ButtonsY(), kButtonWidth, kCancelCaption);
}

// After the directory or drive has changed: everything that shows it.
void ShowNewDirectory() {
    selector->result.clear();
    selector->currentDirectory = DosCurrentDirectory();
    BuildLists();
    // A drive reached by typing its letter is the one the drive list shows.
    ListBox& drives = List(ListBoxKind::DriveList);
    const std::string_view letter = std::string_view(selector->currentDirectory).substr(0, 1);
    if (ListBoxItem(drives, drives.index).substr(0, 1) != letter && !letter.empty())
        GoToItem(drives, DriveListIndex(selector->drives, letter[0]));
    DrawContents();
}

void Ok() {
    selector->done = true;
}

void Cancel() {
    selector->result.clear();
    selector->cancelled = true;
    selector->done = true;
}

void EnterDirectory() {
    const ListBox& dirs = List(ListBoxKind::DirList);
    if (dirs.count == 0) return;
    const std::string kept = selector->currentDirectory;
    const std::string name(ListBoxItem(dirs, dirs.index));
    const bool entered = name == ".." ? DosChangeDirectory("..")
                                      : DosChangeDirectory(selector->currentDirectory + name);
    if (!entered) {
        ShowError("Path not found!");
        DosChangeDirectory(kept);
    }
    ShowNewDirectory();
}

void ChangeDrive() {
    const ListBox& drives = List(ListBoxKind::DriveList);
    if (drives.count == 0) return;
    const std::string_view item = ListBoxItem(drives, drives.index);
    // A drive that cannot be entered leaves the lists and the directory line as they are.
    if (!DosChangeDirectory(item)) return;
    ShowNewDirectory();
}

// What Enter does in the focused list and what a list's choose hook does: a file ends the
// selector, a directory or a drive is gone to.
void Choose(ListBoxKind kind) {
    switch (kind) {
        case ListBoxKind::FileList:
            Ok();
            break;
        case ListBoxKind::DirList:
            EnterDirectory();
            break;
        default:
            ChangeDrive();
            break;
    }
}

void ChooseHook(ListBox& box) {
    Choose(box.kind);
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// A name typed into the mask field is the answer; a pattern, a directory or
// a drive is gone to and listed.
void EditMask(std::string text) {
    const int x = selector->x, y = selector->y;
    HidePointer();
    FillBox(x + 102, y + 32, kW - 119, 16, 7);
    WaitInputIdle();
    if (!EditLine(x + 104, y + 31, kMaskChars, text) || text.empty()) {
        DrawMaskField();
        // The click that ended the edit must not start another.
        WaitInputIdle();
        return;
    }
    const size_t semicolon = text.find(';');
    const std::string extra = semicolon == std::string::npos ? "" : text.substr(semicolon);
    if (text.find_first_of("*?:\\") == std::string::npos) {
        selector->result = text;
        selector->done = true;
        return;
    }
    // Only the first part carries a directory; the parts after it are kept
    // as they are.
    std::string directory, name, extension;
    DosSplitPath(std::string_view(text).substr(0, semicolon), directory, name, extension);
    if (!directory.empty()) {
        if (directory.back() == '\\') directory.pop_back();
        if (directory.size() >= 2 && directory[1] == ':')
            directory[0] = TypedDriveLetter(directory[0], selector->drives);
        DosChangeDirectory(directory);
    }
    const std::string typed = name + extension;
    if (!typed.empty()) selector->mask = typed;
    // A directory typed without a name lists its files by the old mask.
    if (!typed.empty() && !HasWildcard(selector->mask + extra)) {
        selector->result = typed;
        selector->done = true;
        return;
    }
    selector->mask = (selector->mask + extra).substr(0, kMaxText);
    ShowNewDirectory();
    if (List(selector->focus).count == 0) FocusNextList();
    DrawMaskField();
    WaitInputIdle();
    TraceLine("selector", selector->mask);
}

uint8_t UpperKey(uint8_t k) {
    return k >= 'a' && k <= 'z' ? uint8_t(k - 'a' + 'A') : k;
}

void HandleKey() {
    const uint8_t k = UpperKey(GetKey());
    if (k == 0) {
        ListBoxKey(List(selector->focus), GetKey());
        return;
    }
    switch (k) {
        case kKeyTab:
            FocusNextList();
            break;
        case kKeyEnter:
            Choose(selector->focus);
            break;
        case kKeyEsc:
        case 'C':
            Cancel();
            break;
        case 'O':
            Ok();
            break;
        case 'M':
            EditMask(selector->mask);
            break;
        case 'F':
        case 'D':
            if (const ListBoxKind kind = k == 'F' ? ListBoxKind::FileList : ListBoxKind::DirList;
                selector->focus != kind && List(kind).count > 0)
                SetFocus(kind);
            break;
        case 'R':
            SetFocus(ListBoxKind::DriveList);
            break;
        default:
            break;
    }
}

// A left press edits the mask as it is, a right press starts it empty.
void MaskFieldMouse() {
    const int x = selector->x, y = selector->y, px = PointerX(), py = PointerY();
    if (!(x + 100 < px && px < x + kW - 15 && y + 30 < py && py < y + 50)) return;
    ClaimPointer(PointerFinger);
    if (LeftButtonDown())
        EditMask(selector->mask);
    else if (RightButtonDown())
        EditMask({});
}

// The selector's steps of the modal loop; its state is the module's record,
// which the lists' hooks reach too.
bool SelectorKey(void*) {
    HandleKey();
    return selector->done;
}

void SelectorWheel(void*) {
    ListBoxWheel(List(selector->focus));
}

void SelectorMoved(void*) {
    PlaceLists();
    DrawSelector();
}

bool SelectorWidgets(void*) {
    MaskFieldMouse();
    if (selector->done) return true;
    for (ListBox& box : selector->lists) {
        ListBoxMouse(box);
        if (selector->done) return true;
    }
    if (PushButton(OkX(), ButtonsY(), kButtonWidth, kOkId, kOkCaption)) {
        Ok();
        return true;
    }
    if (PushButton(CancelX(), ButtonsY(), kButtonWidth, kCancelId, kCancelCaption)) {
        Cancel();
        return true;
    }
    return false;
}

constexpr ModalPass kSelectorPass = {nullptr, SelectorKey,   SelectorWheel,
                                     nullptr, SelectorMoved, SelectorWidgets};

void ResetSelector(std::string_view initial) {
    selector->mask = std::string(initial.substr(0, kMaxText));
    selector->result.clear();
    selector->done = false;
    selector->cancelled = false;
    for (int kind : {kFiles, kDirs, kDrives}) {
        ListBox& box = selector->lists[kind];
        box.kind = ListBoxKind(kind);
        box.focused = false;
        box.selectionChanged = nullptr;
        box.takeFocus = TakeFocus;
        box.choose = ChooseHook;
    }
    selector->lists[kFiles].selectionChanged = FileSelectionChanged;
    PlaceLists();
}

}  // namespace

std::string FileSelector(std::string_view initial) {
    if (!selector) selector = std::make_unique<SelectorRecord>();
    selector->drives = ScanSelectorDrives();
    selector->currentDirectory = DosCurrentDirectory();
    selector->x = (ScreenMaxX() - 639) / 2 + 142;
    selector->y = (ScreenMaxY() - 479) / 2 + 97;
    BeginModal();
    ResetSelector(initial);

    ModalFrame frame;
    if (!KeepModalArea(frame, selector->x, selector->y, kW, kH)) return {};
    // Nothing is drawn yet: giving the area back leaves the screen as it was.
    if (kListsRoom > HeapLargestFree()) return {};
    HeapBlock listsRoom(kListsRoom);
    if (!listsRoom) return {};

    BuildLists();
    BuildDriveList();
    selector->focus = List(ListBoxKind::FileList).count > 0  ? ListBoxKind::FileList
                      : List(ListBoxKind::DirList).count > 0 ? ListBoxKind::DirList
                                                             : ListBoxKind::DriveList;
    List(selector->focus).focused = true;
    DrawSelector();
    WaitInputIdle();
    TraceLine("selector", selector->mask);

    RunModalLoop(frame, selector->x, selector->y, kSelectorPass);

    HidePointer();
    WaitInputIdle();
    for (ListBox& box : selector->lists)
        ClearListBox(box);
    listsRoom.Release();
    CloseModalFrame(frame, selector->x, selector->y);
    TraceLine("answer", selector->cancelled ? std::string_view("cancel") : selector->result);
    return selector->result;
}
