#pragma once
#include "runtime/J_String.h"
#include "ui/DJFont.h"

#include <string>

class Raster;

// The one-line text entry box: CP932 text typed through the keyboard or the input method,
// at most 255 bytes, edited at a caret. Enter is handled by its owner.
class TextEntryBox {
public:
    static constexpr size_t kMaxBytes = 255;

    bool isOpen() const { return m_open; }
    // Shows `initial` for editing (cut to whole characters within 255 bytes), caret at the end.
    void open(const J_String& initial, const DJFont& font);
    void close();

    // Committed text (UTF-8) at the caret. Characters without a CP932 form, and those that
    // would pass 255 bytes, are refused; false when anything was.
    bool insertUtf8(const std::string& utf8);
    // The input method's text not yet committed, shown at the caret.
    void setPreedit(const std::string& utf8) { m_preedit = utf8; }
    // Editing keys by scan index: backspace, delete, left, right, home, end.
    void keyDown(int scanIndex);

    const std::string& text() const { return m_text; } // CP932 bytes
    size_t caret() const { return m_caret; }           // byte offset
    const std::string& preedit() const { return m_preedit; }

    // The box over the top tenth of the client area, as a child window covering the picture.
    void draw(Raster& target, int clientWidth, int clientHeight) const;

private:
    size_t prevChar(size_t p) const;
    size_t nextChar(size_t p) const;

    bool m_open = false;
    std::string m_text;
    size_t m_caret = 0;
    std::string m_preedit;
    DJFont m_font;
};
