/*
 * Turns input events into short words so tests compare lists of strings and a mismatch reads
 * plainly. Key and relative events show type word, code and value. SYN_REPORT is just "syn", and
 * other types are spelled by number.
 */
#pragma once
// Input events in words, so that tests compare readable lists: "key 48 1", "rel 8 -1", "syn".

#include "inputDevices.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline std::string inputEventWords(const input_event& event)
{
    switch (event.type) {
    case EV_KEY:
        return "key " + std::to_string(event.code) + " " + std::to_string(event.value);
    case EV_REL:
        return "rel " + std::to_string(event.code) + " " + std::to_string(event.value);
    case EV_SYN:
        // A SYN code other than SYN_REPORT keeps its number, so it never reads as a plain report.
        return event.code == SYN_REPORT ? "syn" : "syn " + std::to_string(event.code);
    default:
        // Types without a word, such as EV_MSC or EV_LED, still appear by number rather than being
        // dropped.
        return "type " + std::to_string(event.type) + " " + std::to_string(event.code) + " " +
               std::to_string(event.value);
    }
}

inline std::vector<std::string> inputEventWords(const std::vector<input_event>& events)
{
    std::vector<std::string> words;
    for (const input_event& event : events)
        words.push_back(inputEventWords(event));
    return words;
}

// Key events (code, value), each followed by its SYN_REPORT.
inline std::vector<std::string> keyWords(std::initializer_list<std::pair<int, int>> keys)
{
    std::vector<std::string> words;
    // For example, {{48, 1}, {48, 0}} gives "key 48 1", "syn", "key 48 0", "syn", the same words
    // inputEventWords makes from a device's output.
    for (const auto& [code, value] : keys) {
        words.push_back("key " + std::to_string(code) + " " + std::to_string(value));
        words.push_back("syn");
    }
    return words;
}

} // namespace testsupport
