#pragma once
// Conversions between the UTF-8 of test fixtures and the background program's wide texts.

#include "wideText.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline std::u16string wide(std::string_view utf8)
{
    std::u16string out;
    decodeUtf8(utf8, out);
    return out;
}

template <size_t N>
std::u16string wideOf(const WideText<N>& text)
{
    return std::u16string(textOf(text));
}

template <size_t N>
WideText<N> wideText(std::string_view utf8)
{
    WideText<N> text{};
    assignUtf8(text, utf8, N - 1);
    return text;
}

inline void writeTextFile(const std::string& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary) << content;
}
