#include "PlayFixture.h"

#include "runtime/J_String.h"
#include "runtime/MsgText.h"
#include "ui/PkW_Text2.h"
#include "ui/PkWnd2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Half-width columns of a UTF-8 source literal as the game draws it in code page 932: ASCII and
// half-width katakana take one, every other character two.
int columnsOfUtf8(const std::string& s) {
    int cols = 0;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (size_t k = 1; k < n && i + k < s.size(); k++)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        cols += cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 1 : 2;
        i += n;
    }
    return cols;
}

class MsgTextTest : public PlayFixture {
protected:
    // Columns of the message line, from the live window: its width limit over half the font.
    int messageColumns() const {
        const int item = PkWnd::getText(mc->m_iWndMsg, 0);
        return PkW_Text::m_iaV[item] * 2 / PkWnd2::m_iFont;
    }
    // The message window's pixels with `text` shown in it.
    std::vector<uint32_t> shown(const J_String& text) {
        mc->putMsg(text, -1);
        mc->m_bRepaint = true;
        host.runFrames(1);
        const int w = mc->m_iWndMsg;
        std::vector<uint32_t> px;
        for (int y = PkWnd::m_iaY[w]; y < PkWnd::m_iaY[w] + PkWnd::m_iaW[w]; y++)
            for (int x = PkWnd::m_iaX[w]; x < PkWnd::m_iaX[w] + PkWnd::m_iaV[w]; x++)
                px.push_back(host.pixel(x, y));
        return px;
    }
};

TEST_F(MsgTextTest, OurMessagesFitTheMessageWindowWhole) {
    const int cols = messageColumns();
    ASSERT_EQ(cols, 20);
    J_String longest;
    for (const char* m : MsgText::kAll) {
        const J_String t(m);
        SCOPED_TRACE(std::string(m));
        EXPECT_LE(static_cast<int>(t.getBytes().size()), cols);
        // Drawn to its last character: without it the window looks different.
        ASSERT_GE(t.length(), 2);
        EXPECT_TRUE(shown(t) != shown(t.substring(0, t.length() - 1)))
            << "the last character is not drawn";
        if (t.getBytes().size() > longest.getBytes().size()) longest = t;
    }
    // A look for the eye: the longest one on the title screen.
    shown(longest);
    // Beside the test program: the game runs in a folder of its own that goes afterwards.
    const char* dir = std::getenv("SENTO_BINARY_DIR");
    const std::filesystem::path out =
        dir ? std::filesystem::path(dir)
            : std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_TRUE(host.screenshot((out / "msgtext-longest.png").string()));
}

// Every literal handed straight to putMsg, ours or not, fits the same line: a new message
// written in place instead of in MsgText is held to the window too.
TEST(MsgTextSources, EveryLiteralMessageFitsTwentyColumns) {
    // Found from this file's own path: ctest's environment may not reach the test.
    const char* env = std::getenv("SENTO_SOURCE_DIR");
    const std::filesystem::path root =
        env ? std::filesystem::path(env)
            : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    ASSERT_TRUE(std::filesystem::exists(root / "runtime/MsgText.h")) << root;
    const std::regex call(R"re(putMsg\(\s*(?:J_String\(\s*)?"((?:[^"\\]|\\.)*)")re");
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(e.path(), root).string();
        if (!e.is_regular_file() || e.path().extension() != ".cpp" || rel.rfind("build", 0) == 0 ||
            rel.rfind("tests", 0) == 0)
            continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string src = ss.str();
        for (std::sregex_iterator it(src.begin(), src.end(), call), end; it != end; ++it) {
            seen++;
            EXPECT_LE(columnsOfUtf8((*it)[1].str()), 20) << rel << ": " << (*it)[1].str();
        }
    }
    EXPECT_GT(seen, 10) << "the calls were not found";
}

} // namespace
