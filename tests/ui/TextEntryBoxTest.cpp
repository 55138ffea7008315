/*
 * Exercises a text entry box that takes UTF-8 and keeps CP932 text of at most 255 bytes. Each test
 * opens a box with a starting text, feeds it typed text or key codes, and compares the stored
 * bytes. Plain literals stand for CP932 text, while the u8 helper passes UTF-8 input.
 */
#include "ui/TextEntryBox.h"

#include <gtest/gtest.h>

namespace {

const char* u8(const char8_t* s) {
    return reinterpret_cast<const char*>(s);
}

constexpr int kBackspace = 0x0E, kDelete = 256 + 0x53, kLeft = 256 + 0x4B, kHome = 256 + 0x47,
              kEnd = 256 + 0x4F;

} // namespace

TEST(TextEntryBox, TypesCp932AndEditsWholeCharacters) {
    TextEntryBox b;
    b.open(J_String("駅"), DJFont());
    EXPECT_EQ(b.text(), std::string("駅"));
    EXPECT_TRUE(b.insertUtf8(u8(u8"東京ｱ1")));
    EXPECT_EQ(b.text(), std::string("駅東京ｱ1"));
    b.keyDown(kBackspace); // 1
    b.keyDown(kBackspace); // ｱ (one byte)
    b.keyDown(kBackspace); // 京 (two bytes)
    EXPECT_EQ(b.text(), std::string("駅東"));
    b.keyDown(kHome);
    b.keyDown(kDelete);
    EXPECT_EQ(b.text(), std::string("東"));
    b.keyDown(kEnd);
    // Left steps over both bytes of 東, from 2 to 0, so the A lands in front of it.
    b.keyDown(kLeft);
    EXPECT_EQ(b.caret(), 0u);
    EXPECT_TRUE(b.insertUtf8("A"));
    EXPECT_EQ(b.text(), std::string("A東"));
}

TEST(TextEntryBox, RefusesWhatCp932CannotHoldAndControlBytes) {
    TextEntryBox b;
    b.open(J_String(""), DJFont());
    // The literal is split because \x80b would be read as one hex escape. Both letters are kept
    // although the call returns false.
    EXPECT_FALSE(b.insertUtf8("a\xF0\x9F\x98\x80"
                              "b")); // an emoji between
    EXPECT_EQ(b.text(), "ab");
    EXPECT_FALSE(b.insertUtf8("\t\x1b"));
    EXPECT_EQ(b.text(), "ab");
}

TEST(TextEntryBox, StopsAt255BytesWithoutSplittingACharacter) {
    TextEntryBox b;
    b.open(J_String(std::string(254, 'x').c_str()), DJFont());
    EXPECT_FALSE(b.insertUtf8(u8(u8"東"))); // needs two bytes, one is left
    EXPECT_EQ(b.text().size(), 254u);
    EXPECT_TRUE(b.insertUtf8("y"));
    EXPECT_EQ(b.text().size(), 255u);
    EXPECT_FALSE(b.insertUtf8("z"));

    // a pre-filled text is cut to whole characters too
    std::string longName;
    // 200 characters make 400 bytes; 127 of them fill 254, and one more would need 256.
    for (int k = 0; k < 200; ++k)
        longName += "東";
    b.open(J_String(longName.c_str()), DJFont());
    EXPECT_EQ(b.text().size(), 254u);
}

TEST(TextEntryBox, PreeditKeepsEditingKeysForTheInputMethod) {
    TextEntryBox b;
    b.open(J_String("ab"), DJFont());
    // While a preedit is pending, Backspace leaves the text alone; the committed text then clears
    // the preedit.
    b.setPreedit(u8(u8"とう"));
    b.keyDown(kBackspace);
    EXPECT_EQ(b.text(), "ab");
    EXPECT_TRUE(b.insertUtf8(u8(u8"東")));
    EXPECT_TRUE(b.preedit().empty());
    EXPECT_EQ(b.text(), std::string("ab東"));
}
