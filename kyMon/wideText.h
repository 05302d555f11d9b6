#pragma once
// Text as the background program keeps it: fixed-size arrays of UTF-16 code units ending in a zero
// unit, filled from the UTF-8 of the shared files and cut to what each kind of field may hold.

#include "fileNames.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

template <size_t N>
using WideText = std::array<char16_t, N>;

// Ids, paths, names: 260 units. Text to type: 4096 units.
using FieldText = WideText<260>;
using ContentText = WideText<4096>;

// The longest value each kind of field keeps, in code units.
inline constexpr size_t kMaxIdLength = 258;
inline constexpr size_t kMaxPathLength = platform::kMaxSharedPathUnits; // the configurator refuses longer
inline constexpr size_t kMaxNameLength = 259;
inline constexpr size_t kMaxContentLength = 4095;

// Strict UTF-8 to UTF-16: overlong forms, surrogates, values past U+10FFFF and cut sequences fail.
bool decodeUtf8(std::string_view utf8, std::u16string& out);
// UTF-16 to UTF-8; a lone surrogate fails.
bool encodeUtf8(std::u16string_view utf16, std::string& out);

// The text up to its zero unit.
template <size_t N>
std::u16string_view textOf(const WideText<N>& text)
{
    size_t length = 0;
    while (length < N && text[length] != u'\0')
        ++length;
    return {text.data(), length};
}

// The UTF-8 form of a stored text; empty when it holds a lone surrogate.
template <size_t N>
std::string utf8Of(const WideText<N>& text)
{
    std::string out;
    return encodeUtf8(textOf(text), out) ? out : std::string();
}

// How many leading units of `value` fit into `maxLength` without splitting a surrogate pair.
size_t cutLength(std::u16string_view value, size_t maxLength);

// Stores `value` cut to `maxLength` units (never more than N - 1) and zero-fills the rest.
template <size_t N>
void assignText(WideText<N>& text, std::u16string_view value, size_t maxLength)
{
    const size_t length = cutLength(value, maxLength < N ? maxLength : N - 1);
    text.fill(u'\0');
    value.copy(text.data(), length);
}

// Stores UTF-8 `value` decoded strictly; a value that does not decode leaves the text empty.
template <size_t N>
void assignUtf8(WideText<N>& text, std::string_view value, size_t maxLength)
{
    std::u16string decoded;
    if (!decodeUtf8(value, decoded))
        decoded.clear();
    assignText(text, decoded, maxLength);
}

// Equality without regard to ASCII letter case, as ids are compared.
bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
