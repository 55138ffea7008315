/*
 * Edits one line of CP932 text held as raw bytes with a byte-offset caret, and paints it over the
 * picture. open() loads and cuts the text; insertUtf8() and keyDown() then change text and caret
 * together, and draw() reads them. The caret stays on a character boundary because cuts and steps
 * go through wholeChars(), prevChar() and nextChar(), which take two bytes at a lead byte.
 * Uncommitted text is kept apart as UTF-8 and converted for drawing.
 */
#include "ui/TextEntryBox.h"

#include "platform/Cp932.h"
#include "platform/FontFace.h"
#include "platform/Raster.h"

namespace {

// Byte length of `s` cut to whole characters within `limit` bytes.
size_t wholeChars(const std::string& s, size_t limit) {
    // Stops at a zero byte, at a lead byte without its trail, or at the first character that would
    // pass the limit: two two-byte characters with limit 3 give 2.
    size_t p = 0;
    while (p < s.size() && s[p] != 0) {
        size_t n = Cp932::isLead(static_cast<uint8_t>(s[p])) ? 2 : 1;
        if (p + n > s.size() || p + n > limit) break;
        p += n;
    }
    return p;
}

} // namespace

void TextEntryBox::open(const J_String& initial, const DJFont& font) {
    const auto& b = initial.getBytes();
    std::string s(b.begin(), b.end());
    m_text = s.substr(0, wholeChars(s, kMaxBytes));
    m_caret = m_text.size();
    m_preedit.clear();
    m_font = font;
    m_open = true;
}

void TextEntryBox::close() {
    m_open = false;
    m_preedit.clear();
}

bool TextEntryBox::insertUtf8(const std::string& utf8) {
    std::string add;
    bool ok = Cp932::fromUtf8Dropping(utf8, add) == 0;
    // Control characters never enter a name.
    std::string clean;
    for (size_t p = 0; p < add.size();) {
        size_t n = Cp932::isLead(static_cast<uint8_t>(add[p])) ? 2 : 1;
        if (n == 1 && static_cast<uint8_t>(add[p]) < 32) {
            ok = false;
        } else {
            clean.append(add, p, n);
        }
        p += n;
    }
    // Cannot wrap below zero, since open() and this method keep the text within 255 bytes. With
    // 254 bytes present the room is 1, so a two-byte character is refused whole.
    size_t room = kMaxBytes - m_text.size();
    size_t take = wholeChars(clean, room);
    if (take < clean.size()) ok = false;
    m_text.insert(m_caret, clean, 0, take);
    m_caret += take;
    m_preedit.clear();
    return ok;
}

// For the bytes 41 83 83 and p = 3 the walk visits 0 and 1 and returns 1; p = 0 returns 0.
size_t TextEntryBox::prevChar(size_t p) const {
    // Walk from the start: a trail byte may look like a lead byte.
    size_t q = 0, last = 0;
    while (q < p) {
        last = q;
        q += Cp932::isLead(static_cast<uint8_t>(m_text[q])) ? 2 : 1;
    }
    return last;
}

size_t TextEntryBox::nextChar(size_t p) const {
    if (p >= m_text.size()) return m_text.size();
    size_t n = Cp932::isLead(static_cast<uint8_t>(m_text[p])) ? 2 : 1;
    return p + n > m_text.size() ? m_text.size() : p + n;
}

void TextEntryBox::keyDown(int k) {
    constexpr int kBackspace = 0x0E, kDelete = 256 + 0x53, kLeft = 256 + 0x4B, kRight = 256 + 0x4D,
                  kHome = 256 + 0x47, kEnd = 256 + 0x4F;
    if (!m_preedit.empty()) return; // the input method is composing: the keys are its own
    switch (k) {
    case kBackspace:
        if (m_caret > 0) {
            size_t p = prevChar(m_caret);
            m_text.erase(p, m_caret - p);
            m_caret = p;
        }
        break;
    case kDelete:
        if (m_caret < m_text.size()) m_text.erase(m_caret, nextChar(m_caret) - m_caret);
        break;
    case kLeft:
        if (m_caret > 0) m_caret = prevChar(m_caret);
        break;
    case kRight:
        m_caret = nextChar(m_caret);
        break;
    case kHome:
        m_caret = 0;
        break;
    case kEnd:
        m_caret = m_text.size();
        break;
    default:
        break;
    }
}

void TextEntryBox::draw(Raster& r, int clientWidth, int clientHeight) const {
    if (!m_open) return;
    const int w = clientWidth, h = clientHeight / 10;
    r.fillRect(0, 0, w, h, 0xFFFFFF);
    r.frameRect(0, 0, w, h, 0x000000);
    const FontFace* face = m_font.m_hf.get();
    if (!face) return;
    const int half = face->halfAdvance();
    const int ty = (h - face->height()) / 2;
    int x = 4;
    // Keep the caret in view when the text is wider than the box.
    const int caretCol = static_cast<int>(m_caret);
    std::string pre;
    Cp932::fromUtf8Dropping(m_preedit, pre);
    // A CP932 byte takes one half-width column, so byte counts serve as columns here.
    const int preCols = static_cast<int>(pre.size());
    const int room = (w - 8) / (half > 0 ? half : 1);
    // With w = 400 and half = 8 there are 49 columns; a caret at column 60 shifts the text left by
    // 88 pixels, to x = -84, and lands at 396.
    if (caretCol + preCols > room) x -= (caretCol + preCols - room) * half;
    face->draw(r, x, ty, std::string_view(m_text).substr(0, m_caret), 0x000000);
    int cx = x + caretCol * half;
    if (!pre.empty()) {
        face->draw(r, cx, ty, pre, 0x0000C0);
        r.fillRect(cx, ty + face->height(), preCols * half, 1, 0x0000C0);
        cx += preCols * half;
    }
    face->draw(r, cx, ty, std::string_view(m_text).substr(m_caret), 0x000000);
    r.fillRect(cx, ty, 1, face->height(), 0x000000);
}
