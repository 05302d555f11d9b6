#pragma once
// A read-only view over cJSON with the reading rules of the shared files: members are found by name
// without regard to ASCII letter case (the first match wins), integers are 32-bit and also come from
// real numbers (truncated toward zero) and from large numbers (their low 32 bits), strings are decoded
// strictly from UTF-8 and cut to their field. A missing member, or one of another JSON kind, leaves
// the target unchanged.

#include "wideText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct cJSON;

class CJsonObject {
public:
    CJsonObject() = default;
    explicit CJsonObject(const cJSON* item) : item_(item) {}

    bool isValid() const { return item_ != nullptr; }

    // The member named `key`; invalid when this is not an object or has no such member.
    CJsonObject member(const char* key) const;
    // The element at `index`; invalid when this is not an array or the index is outside it.
    CJsonObject element(int index) const;
    // The first element, and the element after this one: invalid when this is not an array or has no
    // element, and after the last element. Walking a list this way reads it once; element(i) walks
    // from the start for every index.
    CJsonObject firstElement() const;
    CJsonObject nextElement() const;
    // The number of elements; 0 when this is not an array. Counts the whole list.
    int arraySize() const;
    // The size of the array member `key`; 0 when it is missing or not an array.
    int arraySize(const char* key) const { return member(key).arraySize(); }

    // Sets `value` from the number member `key`; false (value unchanged) when there is none.
    bool readInt(const char* key, int32_t& value) const;

    // Sets `text` from the string member `key`, cut to `maxLength`; a string that is not valid UTF-8
    // gives an empty text. False (text unchanged) when there is no string member of that name.
    template <size_t N>
    bool readText(const char* key, WideText<N>& text, size_t maxLength) const
    {
        std::string_view utf8;
        if (!readString(key, utf8))
            return false;
        assignUtf8(text, utf8, maxLength);
        return true;
    }

private:
    bool readString(const char* key, std::string_view& utf8) const;

    const cJSON* item_ = nullptr;
};

// The low 32 bits of a JSON number, after truncation toward zero; false for infinities.
bool jsonNumberToInt32(double number, int32_t& value);

// One parsed document; owns the cJSON tree.
class CJsonDocument {
public:
    // Parses `bytes` as exactly one JSON document (trailing text other than white space fails).
    // Returns false and leaves the document empty when it is not valid JSON.
    bool parse(std::string_view bytes);

    CJsonObject root() const { return CJsonObject(root_.get()); }

private:
    struct Deleter {
        void operator()(cJSON* item) const;
    };
    std::unique_ptr<cJSON, Deleter> root_;
};

enum class JsonFileStatus {
    Missing,    // no file at the path
    Unreadable, // the file could not be read
    Empty,      // a file of zero length: the document is empty
    Invalid,    // not a JSON document
    Ok,
};

// Reads and parses a whole file; a path that is not valid UTF-16 counts as missing.
JsonFileStatus readJsonFile(std::u16string_view path, CJsonDocument& document);
