/*
 * Converts between UTF-8 and UTF-16 strictly: any malformed input fails as a whole, with the
 * output left empty, rather than being patched. decodeUtf8 reads code points with nextCodePoint
 * and writes one or two units with appendCodePoint; encodeUtf8 joins surrogate pairs and writes
 * one to four bytes. For fixed UTF-16 fields there are also a cut length that never splits a pair
 * and an equality test that folds only ASCII letters.
 */
#include "wideText.h"

#include <algorithm>

namespace {

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

char16_t asciiLower(char16_t c)
{
    // Only A to Z are folded, so letters outside ASCII compare with their case.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

void appendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // For U+1F600 the rest is 0xF600, giving units 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
    // 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// Reads one code point starting at `i`; returns false on any malformed or non-shortest form.
bool nextCodePoint(std::string_view utf8, size_t& i, char32_t& cp)
{
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t extra = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, minimum = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, minimum = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, minimum = 0x10000, cp = lead & 0x07;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 or above is rejected.
        return false;
    }
    // The lead and all its continuation bytes must lie inside the text; a three-byte lead with
    // only one byte after it fails here.
    if (utf8.size() - i <= extra)
        return false;
    for (size_t k = 1; k <= extra; ++k) {
        const auto byte = static_cast<unsigned char>(utf8[i + k]);
        if (!isContinuation(byte))
            return false;
        cp = (cp << 6) | (byte & 0x3F);
    }
    i += extra + 1;
    // Overlong forms such as C0 80 fall below `minimum`; values above U+10FFFF and encoded
    // surrogates are refused too.
    return cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

} // namespace

bool decodeUtf8(std::string_view utf8, std::u16string& out)
{
    out.clear();
    // Each byte gives at most one UTF-16 unit (four bytes give two), so this reserve is always
    // enough.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (!nextCodePoint(utf8, i, cp)) {
            out.clear();
            return false;
        }
        appendCodePoint(out, cp);
    }
    return true;
}

bool encodeUtf8(std::u16string_view utf16, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++i consumes the low
            // half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            out.clear();
            return false;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return true;
}

size_t cutLength(std::u16string_view value, size_t maxLength)
{
    if (value.size() <= maxLength)
        return value.size();
    // Never keep the first half of a surrogate pair without its second half.
    if (maxLength == 0)
        return 0;
    const char16_t last = value[maxLength - 1];
    // With maxLength 3 and a high surrogate at index 2, the result is 2, so the pair is dropped
    // whole.
    return (last >= 0xD800 && last <= 0xDBFF) ? maxLength - 1 : maxLength;
}

bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    // The four-iterator form also compares the lengths, so a prefix is not equal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return asciiLower(x) == asciiLower(y); });
}
