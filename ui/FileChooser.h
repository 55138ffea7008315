#pragma once
#include "ui/DJFont.h"
#include "ui/TextEntryBox.h"

#include <cstdint>
#include <string>
#include <vector>

class Graphics;

// The in-game open and save dialogs: a window of the toolkit listing a folder, driven by the
// controller once a frame with the raw key counts and the mouse, painted over the game.
//
// Keys (scan indices): up 328 and down 336 move the cursor, page up 329 and page down 337 by a
// page, home 327 and end 335 to the ends; Enter 28 (or 284) opens the folder under the cursor
// or chooses the file; left 331 or backspace 14 goes up a folder, right 333 into the one under
// the cursor; space 57 marks and unmarks a file where several may be chosen; tab 15 shows the
// next filter (open) or moves between the name and the list (save); numeric pad 0 (82) or
// escape 1 cancels. A key held on repeats after 192 ms, every 32 ms. Keys already down when
// the chooser opens count only after they have been let go.
//
// Mouse: a click (press and release on the same row or button) puts the cursor on a row, a
// second click on the cursor row opens or chooses it; where several files may be chosen a
// click on a file marks or unmarks it. The wheel scrolls; the right button cancels.
//
// File names are the file system's own (UTF-8) bytes; they are shown in CP932, with "?" for
// a character that has no CP932 form. The results are full paths in the file system's bytes.
class FileChooser {
public:
    enum class State { Closed, Open, Chosen, Cancelled };

    // The controller's mouse for one frame: position, the button counters (1 in the frame of
    // the press, -1 in the frame of the release) and the wheel notches of this frame
    // (positive away from the player).
    struct Mouse {
        int y = 0, x = 0;
        int left = 0, right = 0;
        int wheel = 0;
    };

    struct Entry {
        std::string name; // file system bytes; ".." for the folder above
        bool dir = false;
        int64_t size = 0;
        bool marked = false;
    };

    enum Button { kChoose, kCancel, kUp, kButtons };

    static constexpr int kMaxEntries = 20000;

    FileChooser() = default;
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;
    ~FileChooser();

    // Opens the chooser on startDir (the working directory when it is no folder).
    // filter is a list of description and pattern pairs, each ended by a zero byte, the list
    // ended by an empty description ("BMPファイル\0*.bmp\0"); patterns are separated by ';'
    // and match without regard to case; null lists every file. False when the toolkit has no
    // room for the window.
    bool open(const char* filter, bool multi, const std::string& startDir);
    // The save dialog: every file listed, a name typed or taken from the list.
    bool openSave(const std::string& startDir, const std::string& name = "");
    // Frees the window; the state becomes Closed unless a choice was made.
    void close();

    void frame(const uint8_t* keys, int ms, const Mouse& mouse);
    // Committed text for the name of the save dialog (UTF-8).
    void textInput(const std::string& utf8);
    // The save dialog takes typed text: the host should deliver it.
    bool wantsText() const { return m_state == State::Open && m_save; }

    // Draws the window; nothing while closed. Its text has a size of its own, fitted to the
    // screen's height.
    void paint(Graphics& g);

    State state() const { return m_state; }
    bool isOpen() const { return m_state == State::Open; }
    // The chosen paths (one unless several may be chosen); empty until a choice is made.
    const std::vector<std::string>& result() const { return m_result; }
    // The folder shown (and, after a choice, the folder chosen in).
    const std::string& directory() const { return m_dir; }

    // The choice as the open-file dialog hands it back: one full path, or with several
    // files the folder, a zero byte, each name ended by a zero byte, then one more zero.
    // nFileOffset (if given) gets the offset of the first name. False, with fn holding an
    // empty text, when there is no choice or it does not fit nMaxFile bytes.
    bool toOpenFileName(char* fn, int nMaxFile, int* nFileOffset = nullptr) const;

    // For the tests and for the host: what the list holds and shows.
    const std::vector<Entry>& entries() const { return m_entries; }
    int cursor() const { return m_cursor; }
    int top() const { return m_top; }
    int visibleRows() const { return m_rows; }
    bool nameFocused() const { return m_save && m_nameFocus; }
    std::string name() const; // the typed name, UTF-8
    int window() const { return m_wnd; }
    // Text item of visible row i, or of a button; -1 when there is none.
    int rowItem(int i) const;
    int buttonItem(Button b) const;

private:
    struct Filter {
        std::string description; // CP932
        std::vector<std::string> patterns;
    };

    State m_state = State::Closed;
    bool m_multi = false;
    bool m_save = false;
    bool m_nameFocus = false;
    std::string m_dir;
    std::vector<Filter> m_filters;
    size_t m_filter = 0;
    std::vector<Entry> m_entries;
    bool m_unreadable = false;
    bool m_truncated = false;
    int m_cursor = 0;
    int m_top = 0;
    std::vector<std::string> m_result;
    TextEntryBox m_name;

    // Keys: held time, and whether a key down since before the opening has been let go.
    int m_held[512] = {};
    bool m_armed[512] = {};
    bool m_fresh = true;

    // The press of each button, for clicks: what was under it.
    int m_pressL = -1, m_pressR = 0;

    // Layout: the toolkit window and its items, rebuilt when the screen changes.
    int m_wnd = -1;
    int m_rows = 0, m_cols = 0;
    int m_builtY = 0, m_builtX = 0, m_builtFont = 0;
    int m_font = 12; // pixel size of the chooser's text
    DJFont m_fontFace;
    int m_itemTitle = -1, m_itemDir = -1, m_itemRow0 = -1, m_itemName = -1, m_itemStatus = -1;
    int m_itemButton[kButtons] = {-1, -1, -1};

    bool start(const std::string& startDir);
    void build();
    void freeWindow();
    void refresh();
    void scan();
    void enter(const std::string& dir);
    void up();
    bool matches(const std::string& name) const;
    void moveCursor(int to);
    void activate(int i);
    void confirm();
    void choose(std::vector<std::string> paths);
    void cancel();
    void toggleMark(int i);
    void takeName(int i);
    bool key(const uint8_t* keys, int k, int ms);
    // The row (0 ... visible rows - 1) or button (1000 + b) under a client point, else -1.
    int hit(int y, int x) const;
    std::string displayName(const std::string& native) const;
};
