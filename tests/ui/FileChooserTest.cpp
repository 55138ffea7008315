#include "ui/FileChooser.h"

#include "platform/Png.h"
#include "platform/Raster.h"
#include "runtime/J_String.h"
#include "ui/DJFont.h"
#include "ui/Frame.h"
#include "ui/Graphics.h"
#include "ui/PkW_Text2.h"
#include "ui/PkWnd2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kUp = 328, kDown = 336, kEnter = 28, kBackspace = 14, kSpace = 57, kPad0 = 82,
              kEscape = 1, kTab = 15, kEnd = 335, kHome = 327;
const char* const kBmpFilter = "BMPファイル\0*.bmp\0";
// UTF-8 names, as the file system holds them.
const std::string kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.bmp"; // 日本語.bmp
const std::string kEmoji = "\xF0\x9F\x98\x80.bmp";                        // no CP932 form

// A folder tree, a 1280 x 720 screen with a 24-pixel font, and a chooser driven frame by
// frame: keys down for one frame and up for the next, clicks as press and release.
class FileChooserTest : public ::testing::Test {
protected:
    fs::path m_dir;
    FileChooser fc;
    uint8_t keys[512] = {};
    FileChooser::Mouse mouse;

    void SetUp() override {
        char tmpl[] = "/tmp/sento-chooser-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = fs::path(tmpl);
        for (const char* d : {"b", "a"})
            fs::create_directory(m_dir / d);
        for (const std::string f : {"d.bmp", "c.BMP", "e.txt", ".hidden.bmp", kJapanese.c_str(),
                                    kEmoji.c_str(), "a/inner.bmp"})
            std::ofstream(m_dir / f) << "x";
        std::ofstream(m_dir / "d.bmp") << std::string(3000, 'x');
        PkWnd2::reset();
        PkWnd2::_wm_size(720, 1280, 24);
    }
    void TearDown() override {
        fc.close();
        PkWnd2::reset();
        fs::remove_all(m_dir);
    }

    void frame(int ms = 16) {
        fc.frame(keys, ms, mouse);
        // The controller's counters move on: the press and release frames last one frame.
        if (mouse.left == 1) mouse.left = 2;
        if (mouse.left == -1) mouse.left = 0;
        if (mouse.right == 1) mouse.right = 2;
        if (mouse.right == -1) mouse.right = 0;
        mouse.wheel = 0;
    }
    void tap(int k, int times = 1) {
        for (int i = 0; i < times; ++i) {
            keys[k] = 1;
            frame();
            keys[k] = 0;
            frame();
        }
    }
    // Client position inside visible row r, or inside a button.
    std::pair<int, int> at(int item) const {
        const int w = fc.window();
        return {PkWnd::m_iaY[w] + PkW_Text::m_iaY[item] + 3,
                PkWnd::m_iaX[w] + PkW_Text::m_iaX[item] + 5};
    }
    void press(std::pair<int, int> p) {
        mouse.y = p.first;
        mouse.x = p.second;
        mouse.left = 1;
        frame();
    }
    void release(std::pair<int, int> p) {
        mouse.y = p.first;
        mouse.x = p.second;
        mouse.left = -1;
        frame();
    }
    void click(std::pair<int, int> p) {
        press(p);
        release(p);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const auto& e : fc.entries())
            v.push_back(e.name + (e.dir ? "/" : ""));
        return v;
    }
    J_String rowText(int r) const { return PkW_Text::m_sa[fc.rowItem(r)]; }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    // f100.bmp, f101.bmp, ...: enough files to scroll. The name is appended piece by piece:
    // GCC 12 warns falsely (-Wrestrict) on "f" + std::to_string(...) in optimised builds.
    void makeNumberedFiles(int count) {
        for (int i = 0; i < count; ++i) {
            std::string name = "f";
            name += std::to_string(100 + i);
            name += ".bmp";
            std::ofstream(m_dir / name) << "x";
        }
    }
};

TEST_F(FileChooserTest, ListsFoldersThenFilesOfTheFilterSorted) {
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    EXPECT_TRUE(fc.isOpen());
    EXPECT_TRUE(PkWnd::isUsed(fc.window()));
    EXPECT_EQ(fc.directory(), m_dir.string());
    EXPECT_EQ(names(),
              (std::vector<std::string>{"../", "a/", "b/", "c.BMP", "d.bmp", kJapanese, kEmoji}));
    // Shown in CP932, "?" for what has none; sizes at the right.
    EXPECT_GE(rowText(5).indexOf("日本語.bmp"), 0);
    EXPECT_GE(rowText(6).indexOf("?.bmp"), 0);
    EXPECT_GE(rowText(4).indexOf("3KB"), 0);
    EXPECT_GE(rowText(1).indexOf("a/"), 0);
    EXPECT_GE(PkW_Text::m_sa[PkWnd::getText(fc.window(), 0)].indexOf("BMPファイル（*.bmp）"), 0);

    fc.close();
    EXPECT_FALSE(PkWnd::isUsed(fc.window()));
    EXPECT_EQ(fc.state(), FileChooser::State::Closed);
    ASSERT_TRUE(fc.open(nullptr, false, m_dir.string()));
    frame();
    EXPECT_EQ(fc.entries().size(), 8u); // every file, hidden ones aside
    ASSERT_TRUE(fc.open("テキスト\0*.csv;*.TXT\0", false, m_dir.string()));
    EXPECT_EQ(names().back(), "e.txt");
    // Tab shows the next filter of the list.
    ASSERT_TRUE(fc.open("BMP\0*.bmp\0TXT\0*.txt\0", false, m_dir.string()));
    frame();
    EXPECT_EQ(fc.entries().size(), 7u);
    tap(kTab);
    EXPECT_EQ(names(), (std::vector<std::string>{"../", "a/", "b/", "e.txt"}));
    tap(kTab);
    EXPECT_EQ(fc.entries().size(), 7u);
}

TEST_F(FileChooserTest, KeysWalkTheTreeAndChooseAFile) {
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    tap(kDown); // a/
    EXPECT_EQ(fc.cursor(), 1);
    tap(kEnter);
    EXPECT_EQ(fc.directory(), path("a"));
    EXPECT_EQ(names(), (std::vector<std::string>{"../", "inner.bmp"}));
    tap(kBackspace); // back, onto the folder left
    EXPECT_EQ(fc.directory(), m_dir.string());
    EXPECT_EQ(fc.cursor(), 1);
    tap(kDown, 3);
    EXPECT_EQ(fc.entries()[fc.cursor()].name, "d.bmp");
    tap(kUp);
    tap(kEnter);
    EXPECT_EQ(fc.state(), FileChooser::State::Chosen);
    EXPECT_EQ(fc.result(), std::vector<std::string>{path("c.BMP")});
    EXPECT_FALSE(PkWnd::isUsed(fc.window()));

    // The result as the open-file dialog's buffer: the path, the name's offset.
    char fn[260];
    int off = -1;
    ASSERT_TRUE(fc.toOpenFileName(fn, sizeof fn, &off));
    EXPECT_EQ(std::string(fn), path("c.BMP"));
    EXPECT_EQ(std::string(fn + off), "c.BMP");
    EXPECT_FALSE(fc.toOpenFileName(fn, static_cast<int>(path("c.BMP").size())));
    EXPECT_EQ(fn[0], 0);
}

TEST_F(FileChooserTest, CancelledByPadZeroEscapeOrTheRightButton) {
    for (int way = 0; way < 3; ++way) {
        ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
        frame();
        if (way == 0) tap(kPad0);
        if (way == 1) tap(kEscape);
        if (way == 2) {
            mouse.right = 1;
            frame();
            EXPECT_TRUE(fc.isOpen()); // the release cancels
            mouse.right = -1;
            frame();
        }
        EXPECT_EQ(fc.state(), FileChooser::State::Cancelled) << way;
        EXPECT_TRUE(fc.result().empty());
        EXPECT_FALSE(PkWnd::isUsed(fc.window()));
    }
    // A right release whose press came before the opening is not a cancel.
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    mouse.right = -1;
    frame();
    EXPECT_TRUE(fc.isOpen());
}

TEST_F(FileChooserTest, KeysHeldAtOpeningWaitForTheirRelease) {
    keys[kEnter] = 1; // the Enter that chose the menu item is still down
    keys[kDown] = 1;
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(fc.isOpen());
    EXPECT_EQ(fc.cursor(), 0);
    keys[kEnter] = keys[kDown] = 0;
    frame();
    tap(kDown);
    EXPECT_EQ(fc.cursor(), 1);
}

TEST_F(FileChooserTest, AHeldKeyRepeatsAfter192MsEvery32) {
    makeNumberedFiles(40);
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    keys[kDown] = 1;
    int moves = 0, last = fc.cursor();
    std::vector<int> when;
    for (int t = 16; t <= 320; t += 16) {
        frame(16);
        if (fc.cursor() != last) when.push_back(t);
        last = fc.cursor();
        moves = static_cast<int>(when.size());
    }
    EXPECT_EQ(when, (std::vector<int>{16, 192, 224, 256, 288, 320}));
    EXPECT_EQ(moves, 6);
    // The list scrolls to keep the cursor in view.
    keys[kDown] = 0;
    frame();
    tap(kEnd);
    EXPECT_EQ(fc.cursor(), static_cast<int>(fc.entries().size()) - 1);
    EXPECT_EQ(fc.top(), fc.cursor() - fc.visibleRows() + 1);
}

TEST_F(FileChooserTest, SeveralFilesMarkedAndHandedBackAsTheDialogDid) {
    ASSERT_TRUE(fc.open("XMLファイル\0*.bmp\0", true, m_dir.string()));
    frame();
    tap(kDown, 3); // c.BMP
    tap(kSpace);   // marks it, on to d.bmp
    tap(kSpace);   // marks d.bmp
    EXPECT_TRUE(fc.entries()[3].marked && fc.entries()[4].marked);
    tap(kUp);
    tap(kSpace); // d.bmp off again
    EXPECT_FALSE(fc.entries()[4].marked);
    tap(kHome);
    tap(kSpace); // folders are never marked
    EXPECT_FALSE(fc.entries()[0].marked);
    EXPECT_EQ(fc.cursor(), 1);
    tap(kEnter); // on a folder: goes there, dropping the marks...
    EXPECT_EQ(fc.directory(), path("a"));
    tap(kEnter); // ...and back
    EXPECT_EQ(fc.directory(), m_dir.string());
    EXPECT_FALSE(fc.entries()[3].marked);
    EXPECT_EQ(fc.cursor(), 1);
    tap(kDown, 2);
    tap(kSpace);
    tap(kSpace);
    tap(kEnter);
    ASSERT_EQ(fc.state(), FileChooser::State::Chosen);
    EXPECT_EQ(fc.result(), (std::vector<std::string>{path("c.BMP"), path("d.bmp")}));

    std::vector<char> fn(66560, 'z');
    int off = 0;
    ASSERT_TRUE(fc.toOpenFileName(fn.data(), static_cast<int>(fn.size()), &off));
    const std::string dir = m_dir.string();
    EXPECT_EQ(std::string(fn.data()), dir);
    EXPECT_EQ(off, static_cast<int>(dir.size()) + 1);
    EXPECT_EQ(fn[off - 1], 0); // the byte before the offset tells the two forms apart
    EXPECT_EQ(std::string(fn.data() + off), "c.BMP");
    EXPECT_EQ(std::string(fn.data() + off + 6), "d.bmp");
    EXPECT_EQ(fn[off + 12], 0);
    EXPECT_FALSE(fc.toOpenFileName(fn.data(), off + 12));
}

TEST_F(FileChooserTest, MouseClicksSelectOpenAndPress) {
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    click(at(fc.rowItem(2))); // b/
    EXPECT_EQ(fc.cursor(), 2);
    EXPECT_EQ(fc.directory(), m_dir.string());
    // Pressed on one row, let go on another: no click.
    press(at(fc.rowItem(3)));
    release(at(fc.rowItem(4)));
    EXPECT_EQ(fc.cursor(), 2);
    click(at(fc.rowItem(2))); // again: into b
    EXPECT_EQ(fc.directory(), path("b"));
    click(at(fc.buttonItem(FileChooser::kUp)));
    EXPECT_EQ(fc.directory(), m_dir.string());
    click(at(fc.rowItem(4)));
    click(at(fc.buttonItem(FileChooser::kChoose)));
    EXPECT_EQ(fc.result(), std::vector<std::string>{path("d.bmp")});

    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    click(at(fc.buttonItem(FileChooser::kCancel)));
    EXPECT_EQ(fc.state(), FileChooser::State::Cancelled);

    // In a multiple choice a click marks a file.
    ASSERT_TRUE(fc.open(kBmpFilter, true, m_dir.string()));
    frame();
    click(at(fc.rowItem(3)));
    click(at(fc.rowItem(6)));
    click(at(fc.buttonItem(FileChooser::kChoose)));
    EXPECT_EQ(fc.result(), (std::vector<std::string>{path("c.BMP"), path(kEmoji)}));
}

TEST_F(FileChooserTest, TheWheelScrollsTheList) {
    makeNumberedFiles(40);
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    mouse.wheel = -2; // towards the player: down the list
    frame();
    EXPECT_EQ(fc.top(), 6);
    mouse.wheel = -100;
    frame();
    EXPECT_EQ(fc.top(), static_cast<int>(fc.entries().size()) - fc.visibleRows());
    mouse.wheel = 100;
    frame();
    EXPECT_EQ(fc.top(), 0);
}

TEST_F(FileChooserTest, SaveTakesATypedNameOrOneFromTheList) {
    ASSERT_TRUE(fc.openSave(m_dir.string(), "rail.dxf"));
    frame();
    EXPECT_TRUE(fc.wantsText());
    EXPECT_TRUE(fc.nameFocused());
    EXPECT_EQ(fc.entries().size(), 8u); // no filter
    tap(kBackspace, 3);
    fc.textInput("csv");
    fc.textInput("\xE2\x98\x83"); // a snowman has no CP932 form: refused
    EXPECT_EQ(fc.name(), "rail.csv");
    tap(kEnter);
    EXPECT_EQ(fc.state(), FileChooser::State::Chosen);
    EXPECT_EQ(fc.result(), std::vector<std::string>{path("rail.csv")});

    // Into the list: the cursor's file gives its name; Enter takes it.
    ASSERT_TRUE(fc.openSave(m_dir.string()));
    frame();
    tap(kTab);
    EXPECT_FALSE(fc.nameFocused());
    tap(kDown, 3);
    EXPECT_EQ(fc.name(), "c.BMP");
    tap(kEnter);
    EXPECT_EQ(fc.result(), std::vector<std::string>{path("c.BMP")});

    // A typed folder name opens that folder; a name in no folder is not taken.
    ASSERT_TRUE(fc.openSave(m_dir.string()));
    frame();
    fc.textInput("a");
    tap(kEnter);
    EXPECT_TRUE(fc.isOpen());
    EXPECT_EQ(fc.directory(), path("a"));
    EXPECT_EQ(fc.name(), "");
    fc.textInput("no/such.csv");
    tap(kEnter);
    EXPECT_TRUE(fc.isOpen());
}

TEST_F(FileChooserTest, AStartFolderThatIsNoFolderFallsBackToTheWorkingOne) {
    ASSERT_TRUE(fc.open(kBmpFilter, false, (m_dir / "missing").string()));
    frame();
    EXPECT_EQ(fc.directory(), fs::current_path().string());
    ASSERT_TRUE(fc.open(kBmpFilter, false, path("d.bmp")));
    frame();
    EXPECT_EQ(fc.directory(), fs::current_path().string());
}

TEST_F(FileChooserTest, NoRoomInTheToolkitMeansNoChooser) {
    while (PkWnd2::add(0, 0, 10, 10) >= 0) {
    }
    EXPECT_FALSE(fc.open(kBmpFilter, false, m_dir.string()));
    EXPECT_EQ(fc.state(), FileChooser::State::Closed);
    frame(); // harmless
}

TEST_F(FileChooserTest, PaintsTheWindowWithTheCursorRowInverted) {
    Graphics g;
    g._wm_size(720, 1280);
    g.lock();
    ASSERT_TRUE(fc.open(kBmpFilter, false, m_dir.string()));
    frame();
    tap(kDown);
    fc.paint(g);
    const Raster& r = g.backBuffer();
    const int w = fc.window();
    // The frame, inset by a pixel.
    EXPECT_EQ(r.getPixel(PkWnd::m_iaX[w] + 1, PkWnd::m_iaY[w] + PkWnd::m_iaW[w] / 2), 0xFFFFFFu);
    // The cursor row's box is the folder colour; the rows around it are not.
    const int x = PkWnd::m_iaX[w] + PkWnd::m_iaV[w] / 2;
    auto rowY = [&](int row) { return PkWnd::m_iaY[w] + PkW_Text::m_iaY[fc.rowItem(row)] + 1; };
    EXPECT_EQ(r.getPixel(x, rowY(1)), 0x99CCFFu);
    EXPECT_EQ(r.getPixel(x, rowY(0)), 0u);
    EXPECT_EQ(r.getPixel(x, rowY(2)), 0u);
    // Rows lie inside the window, one below the other.
    EXPECT_LT(rowY(fc.visibleRows() - 1), PkWnd::m_iaY[w] + PkWnd::m_iaW[w]);
    EXPECT_GT(rowY(1), rowY(0) + 10);
    if (const char* out = std::getenv("SENTO_CHOOSER_PNG"))
        writePng(out, r.pixels(), r.width(), r.height(), r.stride());
    g.unlock(true);
}

} // namespace
