/*
 * Runs a dialog for opening or saving files, drawn with the game's own text windows. Opening reads
 * the folder into a list and builds a window; after that each call of frame turns key states and
 * mouse events into cursor moves, folder changes, a choice or a cancel, and refresh writes the
 * state into the window's text items. The outcome is held in the state and the result list, which
 * toOpenFileName can pack into a caller's buffer. File names stay in their native bytes for paths
 * and are converted to CP932 for display and for the name box. The window is rebuilt when the
 * screen size or font changes, so its item numbers are good only until the next build.
 */
#include "ui/FileChooser.h"

#include "platform/Cp932.h"
#include "platform/FontFace.h"
#include "runtime/J_String.h"
#include "ui/Graphics.h"
#include "ui/PkGrph.h"
#include "ui/PkW_Text2.h"
#include "ui/PkWnd2.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// These flags are added to plain numbers in build: F marks a font-relative size, BEFORE_CENTRE an
// offset back from the centre.
constexpr int F = PkWnd2::FONT_RELATIVE;
constexpr int BEFORE_CENTRE = PkWnd2::FONT_RELATIVE | PkWnd2::NEGATE | PkWnd2::FROM_CENTRE;

constexpr int kUpKey = 328, kDownKey = 336, kPageUp = 329, kPageDown = 337, kHome = 327, kEnd = 335,
              kEnter = 28, kPadEnter = 284, kLeft = 331, kRight = 333, kBackspace = 14,
              kDelete = 339, kSpace = 57, kTab = 15, kPad0 = 82, kEscape = 1;
// Only keys listed here are polled by frame, so a new key has to be added to this list as well or
// it does not fire.
constexpr int kTracked[] = {kUpKey, kDownKey,  kPageUp, kPageDown, kHome,      kEnd,
                            kEnter, kPadEnter, kLeft,   kRight,    kBackspace, kDelete,
                            kSpace, kTab,      kPad0,   kEscape};

constexpr int kWhite = 0xFFFFFF, kBlack = 0x000000, kTitle = 0xFFFF00, kPath = 0x00FFFF,
              kFolder = 0x99CCFF, kMarked = 0x66FF66, kDim = 0x999999, kButtonBack = 0x404040;
// Keeps buttons apart from rows in the result of hit: rows are numbered from 0 to at most 15,
// buttons from 1000.
constexpr int kButtonNone = 1000;

unsigned char lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Only ASCII letters change, so the bytes of multi-byte characters pass unaltered whatever the
    // locale.
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// '*' any run, '?' any one byte; letters match either case.
bool wildcard(const char* p, const char* s) {
    // The last '*' seen and the place in s where its run currently ends; a mismatch goes back to
    // these.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*s) {
        if (*p == '?' || (*p != '*' && *p && lower(*p) == lower(*s))) {
            ++p;
            ++s;
        } else if (*p == '*') {
            star = p++;
            resume = s;
        } else if (star) {
            // Lets the last '*' swallow one more byte and tries again. For *.sav against a.b.sav
            // the first dot matches, the s fails on b, and the star grows until the second dot
            // fits.
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, and stars left at the end of the pattern match an empty run.
    while (*p == '*')
        ++p;
    return *p == 0;
}

bool nameLess(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]);
    // A name that begins another sorts before it, and names differing only in case fall back to
    // raw bytes, so different names never compare as equal.
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Bytes of the UTF-8 sequence starting with b; 0 for a byte that starts none.
size_t utf8Length(uint8_t b) {
    // 0x80 to 0xC1 and 0xF5 upward cannot begin a UTF-8 sequence and end up at 0.
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

size_t cp932Char(const std::string& s, size_t p) {
    // A lead byte that is the last byte of s counts as one, so the walks in head and tail do not
    // run past the end.
    return Cp932::isLead(static_cast<uint8_t>(s[p])) && p + 1 < s.size() ? 2 : 1;
}

// The first characters of s that fit n bytes.
std::string head(const std::string& s, size_t n) {
    size_t p = 0;
    // Stops before a character that would be split: two double-byte characters cut to 3 bytes give
    // the first one, 2 bytes long.
    while (p < s.size() && p + cp932Char(s, p) <= n)
        p += cp932Char(s, p);
    return s.substr(0, p);
}

// The last characters of s that fit n bytes.
std::string tail(const std::string& s, size_t n) {
    // Character starts are collected from the front, because a CP932 trail byte can look like a
    // lead byte or an ASCII letter and cannot be told apart from behind.
    std::vector<size_t> starts;
    for (size_t p = 0; p < s.size(); p += cp932Char(s, p))
        starts.push_back(p);
    for (size_t q : starts)
        if (s.size() - q <= n) return s.substr(q);
    return "";
}

// The results are at most 8 characters, such as 1024.0MB, which is the width of the size column in
// refresh. A longer one would make the padding there wrap around. Kilobytes are rounded up, so
// 1025 bytes show as 2KB.
std::string sizeText(int64_t n) {
    char b[16];
    if (n < 1024)
        std::snprintf(b, sizeof b, "%dB", static_cast<int>(n));
    else if (n < 1024 * 1024)
        std::snprintf(b, sizeof b, "%dKB", static_cast<int>((n + 1023) / 1024));
    else if (n < 1024LL * 1024 * 1024)
        std::snprintf(b, sizeof b, "%.1fMB", n / 1048576.0);
    else if (n < 1000LL * 1024 * 1024 * 1024)
        std::snprintf(b, sizeof b, "%.1fGB", n / 1073741824.0);
    else
        std::snprintf(b, sizeof b, "%.0fTB", std::min(n / 1099511627776.0, 99999.0));
    return b;
}

J_String text(const std::string& cp932) {
    return J_String::fromBytes(cp932.data(), cp932.size());
}

// The game's face at exactly a pixel size: a column is then half of it, as the layout counts.
DJFont fontOfSize(int px) {
    DJFont f;
    f.m_iSize = px;
    f.m_hf = FontFace::get(px, false);
    return f;
}

std::string parentOf(const std::string& dir) {
    const fs::path p(dir);
    // The root is returned unchanged; scan and up compare the result with the input to see that
    // there is nothing above.
    return p.has_parent_path() && p.parent_path() != p ? p.parent_path().string() : dir;
}

} // namespace

FileChooser::~FileChooser() {
    freeWindow();
}

bool FileChooser::open(const char* filter, bool multi, const std::string& startDir) {
    m_filters.clear();
    if (filter) {
        // The filter is a run of zero-terminated strings in pairs, a description and then its
        // patterns, closed by an empty string. The pair Saves and *.sav;*.bak gives one filter
        // with two patterns.
        const char* p = filter;
        while (*p) {
            Filter f;
            f.description = p;
            p += std::strlen(p) + 1;
            std::string patterns = p;
            // A description without patterns is already at the closing zero; stepping over it
            // would read past the list.
            if (*p) p += std::strlen(p) + 1;
            for (size_t a = 0; a <= patterns.size();) {
                size_t b = patterns.find(';', a);
                if (b == std::string::npos) b = patterns.size();
                // Empty pieces, as from a doubled or trailing semicolon, are dropped.
                if (b > a) f.patterns.push_back(patterns.substr(a, b - a));
                a = b + 1;
            }
            if (f.patterns.empty()) f.patterns.push_back("*");
            m_filters.push_back(std::move(f));
        }
    }
    m_multi = multi;
    m_save = false;
    m_nameFocus = false;
    return start(startDir);
}

bool FileChooser::openSave(const std::string& startDir, const std::string& name) {
    // Without filters, matches accepts every file, so a save shows the whole folder.
    m_filters.clear();
    m_multi = false;
    m_save = true;
    m_nameFocus = true;
    std::string cp932;
    // The name box works in CP932, so characters that have no form there are left out.
    Cp932::fromUtf8Dropping(name, cp932);
    m_name.open(text(cp932), DJFont());
    return start(startDir);
}

// Does the work common to open and openSave, which have to set the mode, filters and name before
// calling it, since scan and build read them. It returns false, with the dialog closed, if the
// window cannot be made.
bool FileChooser::start(const std::string& startDir) {
    freeWindow();
    m_filter = 0;
    m_result.clear();
    // Makes the next frame note which keys are already down, so the key press that opened the
    // dialog is not taken as input.
    m_fresh = true;
    // -2 means no press has been seen since opening, while -1 from hit means a press on nothing.
    m_pressL = -2;
    m_pressR = 0;
    std::fill(std::begin(m_held), std::end(m_held), 0);
    std::error_code ec;
    // A start folder that is missing or is not a folder gives way to the current one, and if that
    // fails too, to the root.
    fs::path dir = fs::weakly_canonical(fs::path(startDir.empty() ? "." : startDir), ec);
    if (ec || !fs::is_directory(dir, ec)) dir = fs::current_path(ec);
    if (ec) dir = "/";
    m_dir = dir.string();
    scan();
    m_cursor = 0;
    m_top = 0;
    m_state = State::Open;
    build();
    if (m_wnd < 0) {
        m_state = State::Closed;
        return false;
    }
    return true;
}

void FileChooser::close() {
    freeWindow();
    // A choice or a cancel already made stays readable after closing.
    if (m_state == State::Open) m_state = State::Closed;
    m_name.close();
}

void FileChooser::freeWindow() {
    if (m_wnd >= 0) PkWnd2::erase(m_wnd);
    // Resetting the number makes a second call harmless and tells the other methods that there is
    // no window.
    m_wnd = -1;
}

// ---------------------------------------------------------------- the folder

bool FileChooser::matches(const std::string& name) const {
    if (m_filters.empty()) return true;
    // One matching pattern of the current filter is enough.
    for (const std::string& p : m_filters[m_filter].patterns)
        if (wildcard(p.c_str(), name.c_str())) return true;
    return false;
}

void FileChooser::scan() {
    m_entries.clear();
    m_unreadable = false;
    m_truncated = false;
    // At the root there is nothing above, so the entry is left out.
    if (parentOf(m_dir) != m_dir) m_entries.push_back({"..", true, 0, false});
    std::vector<Entry> dirs, files;
    std::error_code ec;
    // Errors come back in ec and do not throw. A folder that cannot be opened leaves the list with
    // at most the entry for the parent.
    fs::directory_iterator it(m_dir, fs::directory_options::skip_permission_denied, ec);
    if (ec) m_unreadable = true;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue; // hidden
        // Only entries that were kept count toward the limit; hidden files and files not matching
        // the filter do not.
        if (dirs.size() + files.size() >= kMaxEntries) {
            m_truncated = true;
            break;
        }
        // A separate error code, so that trouble with one entry does not end the loop, which tests
        // ec.
        std::error_code e2;
        if (it->is_directory(e2)) {
            dirs.push_back({name, true, 0, false});
        } else if (it->is_regular_file(e2) && matches(name)) {
            const auto size = it->file_size(e2);
            // A file whose size cannot be read is still listed, with size 0.
            files.push_back({name, false, e2 ? 0 : static_cast<int64_t>(size), false});
        }
    }
    auto byName = [](const Entry& a, const Entry& b) { return nameLess(a.name, b.name); };
    std::sort(dirs.begin(), dirs.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // Folders come before files, each group in name order. The list is made anew, so all marks are
    // gone after a scan.
    m_entries.insert(m_entries.end(), dirs.begin(), dirs.end());
    m_entries.insert(m_entries.end(), files.begin(), files.end());
}

void FileChooser::enter(const std::string& dir) {
    std::error_code ec;
    // Anything that is not a folder leaves the present list and cursor as they were.
    if (!fs::is_directory(dir, ec)) return;
    const fs::path canon = fs::weakly_canonical(dir, ec);
    m_dir = ec ? dir : canon.string();
    scan();
    m_cursor = 0;
    m_top = 0;
}

void FileChooser::up() {
    const std::string parent = parentOf(m_dir);
    if (parent == m_dir) return;
    // The name has to be taken before enter replaces m_dir.
    const std::string from = fs::path(m_dir).filename().string();
    enter(parent);
    // The cursor stays on the folder just left.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].dir && m_entries[i].name == from) moveCursor(static_cast<int>(i));
}

// ---------------------------------------------------------------- choosing

void FileChooser::moveCursor(int to) {
    const int n = static_cast<int>(m_entries.size());
    m_cursor = n == 0 ? 0 : std::clamp(to, 0, n - 1);
    // Scrolls just far enough to show the cursor: with 10 rows from top 0, moving to entry 12
    // makes the top 3.
    if (m_cursor < m_top) m_top = m_cursor;
    if (m_rows > 0 && m_cursor >= m_top + m_rows) m_top = m_cursor - m_rows + 1;
    // When saving, landing on a file copies its name into the name box and replaces what was typed
    // there.
    if (m_save && n > 0 && !m_entries[m_cursor].dir) takeName(m_cursor);
}

void FileChooser::takeName(int i) {
    std::string cp932;
    Cp932::fromUtf8Dropping(m_entries[i].name, cp932);
    m_name.open(text(cp932), DJFont());
}

void FileChooser::toggleMark(int i) {
    // Folders cannot be marked, so confirm collects files only.
    if (i < 0 || i >= static_cast<int>(m_entries.size()) || m_entries[i].dir) return;
    m_entries[i].marked = !m_entries[i].marked;
}

std::string FileChooser::name() const {
    // Paths use UTF-8, so the CP932 text of the box is converted back.
    return Cp932::toUtf8(m_name.text());
}

void FileChooser::activate(int i) {
    if (i < 0 || i >= static_cast<int>(m_entries.size())) return;
    const Entry& e = m_entries[i];
    if (e.dir) {
        // The parent entry goes through up and not enter, which puts the cursor on the folder just
        // left.
        if (e.name == "..")
            up();
        else
            enter((fs::path(m_dir) / e.name).string());
        // Both calls may rebuild m_entries, after which e refers to nothing, so it must not be
        // used from here on.
        return;
    }
    if (m_save) {
        takeName(i);
        // This also keeps confirm from calling back here: if the name comes out empty, confirm
        // would activate the cursor entry again while the focus is on the list.
        m_nameFocus = true;
        confirm();
        return;
    }
    choose({(fs::path(m_dir) / e.name).string()});
}

void FileChooser::confirm() {
    if (m_save) {
        const std::string n = name();
        if (n.empty()) {
            // With an empty box the list decides, provided it has the focus; from the box itself
            // nothing happens.
            if (!m_nameFocus) activate(m_cursor);
            return;
        }
        // A typed name may be a path: one starting with a slash stands alone, others are taken
        // from the current folder.
        const fs::path p = n[0] == '/' ? fs::path(n) : fs::path(m_dir) / n;
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            // Typing the name of a folder moves into it, and the box is emptied for the file name.
            enter(p.string());
            m_name.open(J_String(), DJFont());
            return;
        }
        if (!fs::is_directory(p.parent_path(), ec)) return; // no folder to save into
        m_dir = p.parent_path().string();
        choose({p.string()});
        return;
    }
    if (m_multi) {
        // Marked files take precedence over the cursor and are returned in list order. With none
        // marked, the entry at the cursor is used.
        std::vector<std::string> marked;
        for (const Entry& e : m_entries)
            if (e.marked) marked.push_back((fs::path(m_dir) / e.name).string());
        if (!marked.empty()) {
            choose(std::move(marked));
            return;
        }
    }
    activate(m_cursor);
}

void FileChooser::choose(std::vector<std::string> paths) {
    // The paths are stored and the window is freed here, so callers have to return or check
    // m_state before going on with the list.
    m_result = std::move(paths);
    m_state = State::Chosen;
    freeWindow();
    m_name.close();
}

void FileChooser::cancel() {
    // Clears the result so that a cancelled dialog hands out no paths from toOpenFileName.
    m_result.clear();
    m_state = State::Cancelled;
    freeWindow();
    m_name.close();
}

// Packs the result in the layout of the Windows open dialog: one file is a full path, several are
// the folder followed by the bare names, each ended by a zero, with one more zero at the end. It
// returns false when there is no result or the buffer is too small.
bool FileChooser::toOpenFileName(char* fn, int nMaxFile, int* nFileOffset) const {
    if (!fn || nMaxFile <= 0) return false;
    // Two zeros up front leave an empty list in either layout if the method fails later.
    fn[0] = 0;
    if (nMaxFile > 1) fn[1] = 0;
    if (m_result.empty()) return false;
    std::string out;
    size_t offset;
    if (m_result.size() == 1) {
        out = m_result[0];
        out.push_back(0);
        const size_t slash = m_result[0].rfind('/');
        // The offset points at the file name: /saves/a.sav gives 7, just behind the last slash.
        offset = slash == std::string::npos ? 0 : slash + 1;
    } else {
        // The folder of the first file serves for all, because confirm takes the marked files from
        // a single folder.
        const std::string dir = fs::path(m_result[0]).parent_path().string();
        out = dir;
        out.push_back(0);
        offset = out.size();
        for (const std::string& r : m_result) {
            out += fs::path(r).filename().string();
            out.push_back(0);
        }
        out.push_back(0);
    }
    // The size includes the closing zeros, and nothing is copied unless all of it fits.
    if (out.size() > static_cast<size_t>(nMaxFile)) return false;
    std::memcpy(fn, out.data(), out.size());
    if (nFileOffset) *nFileOffset = static_cast<int>(offset);
    return true;
}

// ---------------------------------------------------------------- input

bool FileChooser::key(const uint8_t* keys, int k, int ms) {
    const bool down = keys[k] != 0;
    if (!down) {
        // A key counts only after it has been seen up once, so one held since opening stays silent
        // until it is released.
        m_armed[k] = true;
        m_held[k] = 0;
        return false;
    }
    if (!m_armed[k]) return false;
    // The first frame of a press fires at once. A held time of 0 stands for a key that is up,
    // which is why frame passes at least 1 for ms.
    if (m_held[k] <= 0) {
        m_held[k] = ms;
        return true;
    }
    m_held[k] += ms;
    if (m_held[k] < 192) return false;
    // Going back to 160 and not 0 makes the repeat faster than the first wait. At 16 ms a frame,
    // the second firing comes 11 frames after the first and later ones every 2 frames.
    m_held[k] = 160;
    return true;
}

int FileChooser::hit(int y, int x) const {
    if (m_wnd < 0) return -1;
    // Text regions are relative to the window, so its corner is taken off the mouse position.
    const int wy = PkWnd::m_iaY[m_wnd], wx = PkWnd::m_iaX[m_wnd];
    for (int i = 0; i < m_rows; ++i)
        if (PkW_Text2::isRegion(rowItem(i), y - wy, x - wx)) return i;
    for (int b = 0; b < kButtons; ++b)
        if (PkW_Text2::isRegion(buttonItem(static_cast<Button>(b)), y - wy, x - wx))
            return kButtonNone + b;
    return -1;
}

void FileChooser::frame(const uint8_t* keys, int ms, const Mouse& mouse) {
    if (m_state != State::Open) return;
    // Has to happen before the input is read, as paging and mouse hits depend on the row count and
    // items of the current window.
    if (m_builtY != PkWnd2::m_iRY || m_builtX != PkWnd2::m_iRX || m_builtFont != PkWnd2::m_iFont)
        build();
    ms = std::max(ms, 1);
    if (m_fresh) {
        for (int k : kTracked)
            m_armed[k] = keys[k] == 0;
        m_fresh = false;
    }
    bool fire[512] = {};
    // All tracked keys are polled in each frame, even those ignored in the present mode, so that
    // their release and repeat times stay right.
    for (int k : kTracked)
        fire[k] = key(keys, k, ms);
    int n = static_cast<int>(m_entries.size());

    if (fire[kPad0] || fire[kEscape]) {
        cancel();
        return;
    }
    if (m_save && m_nameFocus) {
        for (int k : {kBackspace, kDelete, kLeft, kRight, kHome, kEnd})
            if (fire[k]) m_name.keyDown(k);
        if (fire[kUpKey] || fire[kDownKey] || fire[kTab]) {
            m_nameFocus = false;
            // Up returns to the entry the cursor is on, Down goes to the next one; either may load
            // a file name into the box.
            if (!fire[kTab]) moveCursor(m_cursor + (fire[kDownKey] ? 1 : 0));
        } else if (fire[kEnter] || fire[kPadEnter]) {
            confirm();
        }
    } else {
        // A page is one row less than the list shows, so one row stays in view as a guide.
        const int page = std::max(m_rows - 1, 1);
        if (fire[kUpKey]) moveCursor(m_cursor - 1);
        if (fire[kDownKey]) moveCursor(m_cursor + 1);
        if (fire[kPageUp]) moveCursor(m_cursor - page);
        if (fire[kPageDown]) moveCursor(m_cursor + page);
        if (fire[kHome]) moveCursor(0);
        if (fire[kEnd]) moveCursor(n - 1);
        if (fire[kSpace] && m_multi && n > 0) {
            toggleMark(m_cursor);
            // Stepping on after marking lets repeated presses of Space mark a run of files.
            moveCursor(m_cursor + 1);
        }
        if (fire[kTab]) {
            if (m_save) {
                m_nameFocus = true;
            } else if (m_filters.size() > 1) {
                // Goes round the filters in a circle. The folder is read again because the filter
                // is applied while scanning.
                m_filter = (m_filter + 1) % m_filters.size();
                scan();
                moveCursor(0);
                n = static_cast<int>(m_entries.size());
            }
        }
        if (fire[kLeft] || fire[kBackspace]) {
            up();
        } else if (fire[kRight]) {
            if (n > 0 && m_entries[m_cursor].dir) activate(m_cursor);
        } else if (fire[kEnter] || fire[kPadEnter]) {
            // Enter on a folder opens it even while files are marked; on a file, confirm returns
            // the marked ones.
            const bool onDir = n > 0 && m_entries[m_cursor].dir;
            if (onDir || m_save)
                activate(m_cursor);
            else
                confirm();
        }
    }
    // A choice or cancel by key has freed the window, so the mouse must not be handled against it.
    if (m_state != State::Open) return;
    n = static_cast<int>(m_entries.size()); // the keys may have changed the folder

    // Mouse: a click is a press and a release on the same thing, both while open.
    if (mouse.left == 1) m_pressL = hit(mouse.y, mouse.x);
    if (mouse.left == -1 && m_pressL != -2) {
        // The release is looked up anew and compared with the press, so dragging off a row or
        // button cancels the click.
        const int h = hit(mouse.y, mouse.x);
        const int pressed = m_pressL;
        m_pressL = -2;
        // A press and release both on nothing are equal too, at -1, and are excluded by the first
        // test.
        if (h >= 0 && h == pressed) {
            if (h >= kButtonNone) {
                switch (h - kButtonNone) {
                case kChoose:
                    confirm();
                    break;
                case kCancel:
                    cancel();
                    break;
                default:
                    up();
                }
            } else if (m_top + h < n) {
                const int i = m_top + h;
                // Clicking in the list takes the keys away from the name box.
                if (m_save) m_nameFocus = false;
                // With several files allowed, a click marks a file. Otherwise the first click
                // moves the cursor and a click on the cursor row opens or chooses the entry.
                if (m_multi && !m_entries[i].dir) {
                    toggleMark(i);
                    moveCursor(i);
                } else if (i == m_cursor) {
                    activate(i);
                } else {
                    moveCursor(i);
                }
            }
        }
    }
    if (m_state != State::Open) return;
    n = static_cast<int>(m_entries.size());
    if (mouse.right == 1) m_pressR = 1;
    // A right release cancels only if its press was also seen while the dialog was open.
    if (mouse.right == -1 && m_pressR) {
        cancel();
        return;
    }
    if (mouse.wheel != 0 && m_rows > 0) {
        const int last = std::max(n - m_rows, 0);
        // The wheel moves the view by three rows a step and leaves the cursor, which may go out of
        // sight until the next cursor move brings it back.
        m_top = std::clamp(m_top - 3 * mouse.wheel, 0, last);
    }
    refresh();
}

void FileChooser::textInput(const std::string& utf8) {
    if (!wantsText()) return;
    // Typing while the list has the focus goes straight to the name box.
    m_nameFocus = true;
    m_name.insertUtf8(utf8);
    refresh();
}

// ---------------------------------------------------------------- layout and drawing

std::string FileChooser::displayName(const std::string& native) const {
    std::string out;
    for (size_t p = 0; p < native.size();) {
        const uint8_t b = static_cast<uint8_t>(native[p]);
        size_t n = utf8Length(b);
        std::string piece;
        // A broken sequence, a control character or a character without a CP932 form shows as a
        // question mark. The length is tested before the substring is taken.
        if (n == 0 || p + n > native.size() || b < 0x20 || b == 0x7F ||
            !Cp932::fromUtf8(std::string_view(native).substr(p, n), piece)) {
            out += '?';
            // After a broken lead or a sequence cut off by the end, only one byte is skipped, so
            // that valid text behind it is still found.
            p += n == 0 || p + n > native.size() ? 1 : n;
            continue;
        }
        out += piece;
        p += n;
    }
    return out;
}

void FileChooser::build() {
    freeWindow();
    m_builtY = PkWnd2::m_iRY;
    m_builtX = PkWnd2::m_iRX;
    m_builtFont = PkWnd2::m_iFont;
    // A font of its own, smaller than the game's text, so that a useful part of a folder fits.
    m_font = std::clamp(m_builtY / 54 * 2, 12, 40);
    const int font = m_font;
    // A height of 240 and a width of 320 give a font of 12, rows of 13 pixels and, for opening,
    // 216 / 13 - 3 - 1 = 12 rows and 288 / 6 - 2 = 46 columns.
    const int extra = m_save ? 4 : 3; // title, folder, (name,) status
    const int rowPx = std::max(font * 13 / 12, 1);
    m_rows = std::clamp(m_builtY * 9 / 10 / rowPx - extra - 1, 3, 16);
    m_cols = std::clamp(m_builtX * 9 / 10 / std::max(font / 2, 1) - 2, 30, 80);
    // In font-relative units a line is 13 high and a column 6 wide; the rest is the border.
    const int h = 13 * (m_rows + extra) + 5;
    const int w = 6 * m_cols + 8;
    // Starting half its size before the centre puts the window in the middle of the screen.
    const int n = PkWnd2::add(BEFORE_CENTRE + h / 2, BEFORE_CENTRE + w / 2, F + h, F + w, kBlack);
    if (n < 0) return;
    m_wnd = n;
    PkWnd2::setFrame(n, kWhite);
    const std::string blank(static_cast<size_t>(m_cols), ' ');
    bool ok = true;
    // Adds one line item and remembers any failure in ok, so the checks need not be repeated after
    // each call.
    auto line = [&](int k, int x, const std::string& s) {
        const int i = PkWnd2::addText(n, F + 3 + 13 * k, F + 4 + x, kWhite, -1, text(s));
        ok = ok && i >= 0;
        return i;
    };
    int k = 0;
    m_itemTitle = line(k++, 0, blank);
    m_itemDir = line(k++, 0, blank);
    m_itemRow0 = -1;
    for (int r = 0; r < m_rows; ++r) {
        const int i = line(k++, 0, blank);
        // The rows have to be added one after another with nothing between them, since refresh and
        // rowItem reach row r as m_itemRow0 + r.
        if (r == 0) m_itemRow0 = i;
    }
    m_itemName = m_save ? line(k++, 0, blank) : -1;
    // The status at the left, three buttons at the right of the last line.
    const char* labels[kButtons] = {"［決定］", "［取消］", "［上へ］"};
    // Each button takes 9 columns, a label of 8 and a gap. With 46 columns the status gets 19 and
    // the buttons start at 20, 29 and 38.
    const int statusCols = m_cols - 3 * 9;
    m_itemStatus = line(k, 0, std::string(static_cast<size_t>(std::max(statusCols, 1)), ' '));
    for (int b = 0; b < kButtons; ++b)
        m_itemButton[b] = line(k, 6 * (statusCols + 1 + 9 * b), labels[b]);
    if (!ok) {
        // A window lacking some of its items is not kept; the missing window then makes start
        // report failure.
        freeWindow();
        return;
    }
    PkWnd2::setTextFont(n, font);
    PkWnd2::_wm_size_main(n, font);
    // The cursor stays in view with the new row count.
    m_top = std::clamp(m_top, std::max(m_cursor - m_rows + 1, 0), std::max(m_cursor, 0));
    refresh();
}

int FileChooser::rowItem(int i) const {
    if (m_wnd < 0 || i < 0 || i >= m_rows || m_itemRow0 < 0) return -1;
    // Turns the item number inside the window into the index of the text arrays, which hit and
    // paint need.
    return PkWnd::getText(m_wnd, m_itemRow0 + i);
}

int FileChooser::buttonItem(Button b) const {
    if (m_wnd < 0 || b < 0 || b >= kButtons) return -1;
    return PkWnd::getText(m_wnd, m_itemButton[b]);
}

void FileChooser::refresh() {
    if (m_wnd < 0) return;
    const size_t cols = static_cast<size_t>(m_cols);
    // Cuts at a character boundary and pads with blanks to the full width, so nothing of a longer
    // earlier text remains.
    auto fit = [cols](std::string s) {
        s = head(s, cols);
        return s + std::string(cols - s.size(), ' ');
    };
    // Title: what is asked, and the filter.
    std::string title = m_save    ? "名前を付けて保存"
                        : m_multi ? "ファイルを開く（複数可）"
                                  : "ファイルを開く";
    if (!m_filters.empty()) {
        const Filter& f = m_filters[m_filter];
        std::string pats;
        for (const std::string& p : f.patterns)
            pats += (pats.empty() ? "" : ";") + p;
        title += "：" + f.description + "（" + pats + "）";
    }
    PkWnd::setString(m_wnd, m_itemTitle, text(fit(title)));
    PkWnd::setTextFC(m_wnd, m_itemTitle, kTitle);
    std::string dir = displayName(m_dir);
    // The path is cut at the front, which keeps the innermost folders visible; the three dots use
    // the 3 columns taken off.
    if (dir.size() > cols) dir = "..." + tail(dir, cols - 3);
    PkWnd::setString(m_wnd, m_itemDir, text(fit(dir)));
    PkWnd::setTextFC(m_wnd, m_itemDir, kPath);

    const bool listFocus = !(m_save && m_nameFocus);
    const size_t sizeCols = 8;
    // Of 46 columns, 2 go to the mark, 35 to the name, 1 to a gap and 8 to the size.
    const size_t nameCols = cols - 2 - sizeCols - 1;
    for (int r = 0; r < m_rows; ++r) {
        const int item = m_itemRow0 + r;
        const int i = m_top + r;
        if (i >= static_cast<int>(m_entries.size())) {
            // Rows past the end are blanked and lose their background, as the inverted cursor row
            // may have been here before.
            PkWnd::setString(m_wnd, item, text(std::string(cols, ' ')));
            PkWnd::setTextFC(m_wnd, item, kWhite);
            PkWnd::setTextBC(m_wnd, item, -1);
            continue;
        }
        const Entry& e = m_entries[i];
        std::string shown =
            e.name == ".." ? "../（上のフォルダ）" : displayName(e.name) + (e.dir ? "/" : "");
        if (shown.size() > nameCols) shown = head(shown, nameCols - 1) + "~";
        std::string size = e.dir ? "" : sizeText(e.size);
        std::string row = (e.marked ? "* " : "  ") + shown;
        // The name was cut to nameCols, so at least one blank is left here; the unsigned
        // subtraction depends on that.
        row += std::string(cols - sizeCols - row.size(), ' ');
        row += std::string(sizeCols - size.size(), ' ') + size;
        const int fc = e.dir ? kFolder : e.marked ? kMarked : kWhite;
        const bool cur = i == m_cursor;
        PkWnd::setString(m_wnd, item, text(row));
        // The cursor row shows inverted; dimmer while the name has the keys.
        PkWnd::setTextFC(m_wnd, item, cur ? kBlack : fc);
        // The row's own colour becomes the background under the cursor, so folders and marked
        // files can still be told apart.
        PkWnd::setTextBC(m_wnd, item, cur ? (listFocus ? fc : kDim) : -1);
    }
    if (m_itemName >= 0) {
        const std::string& t = m_name.text();
        // The caret is used as a byte position in the text and held to its length, so the two
        // substrings below are valid.
        const size_t caret = std::min(m_name.caret(), t.size());
        std::string s = "名前：" + t.substr(0, caret) + (m_nameFocus ? "_" : "") + t.substr(caret);
        PkWnd::setString(m_wnd, m_itemName, text(fit(s)));
        PkWnd::setTextFC(m_wnd, m_itemName, m_nameFocus ? kWhite : kDim);
    }
    std::string status;
    int marked = 0;
    for (const Entry& e : m_entries)
        marked += e.marked ? 1 : 0;
    // The order sets the priority: trouble reading the folder hides the hints about keys.
    if (m_unreadable)
        status = "このフォルダは読めません";
    else if (m_truncated)
        status = "ファイルが多すぎます（一部のみ表示）";
    else if (m_entries.empty() || (m_entries.size() == 1 && m_entries[0].name == ".."))
        status = "ファイルがありません";
    else if (m_multi)
        status =
            marked > 0 ? std::to_string(marked) + "個選択　Space:選択" : "Space:選択　Enter:決定";
    else if (m_save)
        status = "Tab:名前／一覧　Enter:決定";
    else
        status = "Enter:決定　BS:上へ";
    const size_t statusCols = cols - 3 * 9;
    status = head(status, statusCols);
    PkWnd::setString(m_wnd, m_itemStatus,
                     text(status + std::string(statusCols - status.size(), ' ')));
    PkWnd::setTextFC(m_wnd, m_itemStatus, kDim);
    // This only dims the choose button; a click on it still reaches confirm, which does its own
    // checks.
    const bool canChoose =
        m_save ? !m_name.text().empty() || !m_entries.empty() : !m_entries.empty();
    for (int b = 0; b < kButtons; ++b) {
        const bool on = b != kChoose || canChoose;
        PkWnd::setTextFC(m_wnd, m_itemButton[b], on ? kWhite : kDim);
        PkWnd::setTextBC(m_wnd, m_itemButton[b], kButtonBack);
    }
}

void FileChooser::paint(Graphics& g) {
    if (m_state != State::Open) return;
    // Painting can come after a size change but before the next frame, so the same test as in
    // frame is made here.
    if (m_builtY != PkWnd2::m_iRY || m_builtX != PkWnd2::m_iRX || m_builtFont != PkWnd2::m_iFont)
        build();
    if (m_wnd < 0) return;
    // The face is fetched again only when the size has changed.
    if (m_fontFace.m_iSize != m_font) m_fontFace = fontOfSize(m_font);
    const DJFont& font = m_fontFace;
    PkGrph tug;
    tug.m_g = &g;
    tug.setFont(font);
    PkGrph* const old = PkWnd::m_tug;
    // The window code draws through this shared pointer, and tug lives only in this call, so the
    // old one must be put back before returning.
    PkWnd::setGrph(&tug);
    PkWnd2::put(m_wnd);
    // A scroll bar beside the list when it does not fit.
    const int n = static_cast<int>(m_entries.size());
    const int first = rowItem(0), last = rowItem(m_rows - 1);
    if (n > m_rows && first >= 0 && last >= 0) {
        const int wy = PkWnd::m_iaY[m_wnd], wx = PkWnd::m_iaX[m_wnd];
        const int y0 = wy + PkW_Text::m_iaY[first];
        const int y1 = wy + PkW_Text::m_iaY[last] + PkW_Text::m_iaW[last];
        const int x = wx + PkWnd::m_iaV[m_wnd] - std::max(font.getHeight() / 4, 3) - 2;
        const int bw = std::max(font.getHeight() / 6, 2);
        // 64 bits keep the products below from overflowing with a long list.
        const int64_t span = y1 - y0;
        // The bar shows the visible part of the list: a span of 160 with 40 entries, 10 rows and
        // top 20 is filled from 80 to 120.
        const int t0 = y0 + static_cast<int>(span * m_top / n);
        const int t1 = y0 + static_cast<int>(span * std::min(m_top + m_rows, n) / n);
        tug.setColor(0x404040);
        tug.fillRect(x, y0, bw, y1 - y0);
        tug.setColor(kWhite);
        // At least 2 pixels high, so the bar does not vanish in a very long folder.
        tug.fillRect(x, t0, bw, std::max(t1 - t0, 2));
    }
    PkWnd::setGrph(old);
}
