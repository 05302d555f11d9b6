/*
 * Tests the JSON wrapper. CJsonDocument parses one text and provides a root CJsonObject, whose
 * readers fill their output only when the value has the expected kind and otherwise leave it
 * untouched. Members are found by name without regard to letter case, arrays are walked by index
 * or by next element, and texts become wide fields decoded from UTF-8 and cut to a limit. The
 * parsed helper records a failure for text that does not parse, but still returns the document.
 */
#include "CJsonObject.h"
#include "wideTestText.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstdint>
#include <string>

namespace {

CJsonDocument parsed(const std::string& json)
{
    CJsonDocument document;
    EXPECT_TRUE(document.parse(json)) << json;
    return document;
}

} // namespace

TEST(JsonIntegers, RealsTruncateTowardZeroAndLargeNumbersKeepTheirLow32Bits)
{
    // Reals truncate toward zero, so -1.5 gives -1. Integers beyond 32 bits keep their low 32
    // bits: 2147483648 is 2^31 and becomes INT32_MIN, 4294967297 is 2^32 + 1 and gives 1, and its
    // negative gives -1.
    const struct {
        const char* number;
        int32_t expected;
    } cases[] = {
        {"4", 4},
        {"-7", -7},
        {"4.9", 4},
        {"-1.5", -1},
        {"0.99", 0},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MIN},
        {"4294967297", 1},
        {"-4294967297", -1},
        {"1e3", 1000},
    };
    for (const auto& c : cases) {
        const CJsonDocument document = parsed(std::string(R"({"v": )") + c.number + "}");
        // The 99 shows whether the reader wrote the target at all.
        int32_t value = 99;
        EXPECT_TRUE(document.root().readInt("v", value)) << c.number;
        EXPECT_EQ(value, c.expected) << c.number;
    }
}

TEST(JsonIntegers, MissingKeyOrAnotherKindLeavesTheTargetUnchanged)
{
    const CJsonDocument document =
        parsed(R"({"text": "7", "yes": true, "no": false, "nothing": null, "object": {}, "list": [1]})");
    // A numeric string, booleans, null, an object, an array and a missing key are all refused
    // rather than converted.
    for (const char* key : {"text", "yes", "no", "nothing", "object", "list", "absent"}) {
        int32_t value = 99;
        EXPECT_FALSE(document.root().readInt(key, value)) << key;
        EXPECT_EQ(value, 99) << key;
    }
}

TEST(JsonMembers, NamesIgnoreLetterCaseAndTheFirstMatchWins)
{
    // hidcode and HidCode differ only in case, and the first one in document order, with value 1,
    // is the one read.
    const CJsonDocument document = parsed(R"({"KEYMAPTYPE": 5, "hidcode": 1, "HidCode": 2})");
    int32_t type = 0, hid = 0;
    document.root().readInt("keymapType", type);
    document.root().readInt("hidcode", hid);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(hid, 1);
}

TEST(JsonMembers, ArraySizeIsZeroForAnythingButAnArray)
{
    const CJsonDocument document = parsed(R"({"list": [1, 2, 3], "object": {"a": 1}, "text": "abc"})");
    EXPECT_EQ(document.root().arraySize("list"), 3);
    EXPECT_EQ(document.root().arraySize("object"), 0);
    EXPECT_EQ(document.root().arraySize("text"), 0);
    EXPECT_EQ(document.root().arraySize("absent"), 0);
    // element checks both ends: index 3 of a three-element list and index -1 both give an invalid
    // object.
    EXPECT_FALSE(document.root().member("list").element(3).isValid());
    EXPECT_FALSE(document.root().member("list").element(-1).isValid());
}

TEST(JsonMembers, WalkingTheElementsGivesEachInOrderAndOnlyForAnArray)
{
    const CJsonDocument document = parsed(R"({"list": [{"v": 1}, {"v": 2}, {"v": 3}], "empty": [], "object": {"a": 1}})");
    std::vector<int32_t> values;
    // nextElement after the last element gives an invalid object, which ends the loop.
    for (CJsonObject e = document.root().member("list").firstElement(); e.isValid(); e = e.nextElement()) {
        int32_t v = 0;
        e.readInt("v", v);
        values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(document.root().member("empty").firstElement().isValid());
    EXPECT_FALSE(document.root().member("object").firstElement().isValid());
    EXPECT_FALSE(document.root().member("absent").firstElement().isValid());
    // A default-constructed object has no next element either.
    EXPECT_FALSE(CJsonObject().nextElement().isValid());
}

TEST(JsonTexts, DecodeUtf8AndCutToTheField)
{
    const std::string longText(300, 'x');
    const CJsonDocument document = parsed(R"({"cn": "程序 C:\\Tools\\app.exe", "long": ")" + longText +
                                          R"(", "emoji": "ab😀", "number": 5})");
    FieldText text{};
    // The JSON escapes give single backslashes, and the Chinese text decodes to its UTF-16 units.
    EXPECT_TRUE(document.root().readText("cn", text, kMaxPathLength));
    EXPECT_EQ(wideOf(text), u"程序 C:\\Tools\\app.exe");

    EXPECT_TRUE(document.root().readText("long", text, kMaxNameLength));
    // From 300 characters, kMaxNameLength keeps 259 and kMaxIdLength keeps 258.
    EXPECT_EQ(wideOf(text), std::u16string(259, u'x'));
    EXPECT_TRUE(document.root().readText("long", text, kMaxIdLength));
    EXPECT_EQ(wideOf(text), std::u16string(258, u'x'));

    // A cut never keeps half of a surrogate pair.
    EXPECT_TRUE(document.root().readText("emoji", text, 3));
    // A limit of 3 keeps "ab" and no unit of the emoji.
    EXPECT_EQ(wideOf(text), u"ab");

    // A number is not a text: readText reports false and leaves the earlier "ab" in place.
    EXPECT_FALSE(document.root().readText("number", text, kMaxNameLength));
    EXPECT_EQ(wideOf(text), u"ab");
}

TEST(JsonTexts, InvalidUtf8GivesAnEmptyText)
{
    // Overlong form, encoded surrogate, value past U+10FFFF, cut sequence, stray continuation byte.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE4\xB8", "\x80z"}) {
        const CJsonDocument document = parsed(std::string(R"({"name": ")") + bad + "\"}");
        // The field starts as "previous", so the empty result shows the reader overwrote it, and
        // invalid UTF-8 still counts as a successful read.
        FieldText text = wideText<260>("previous");
        EXPECT_TRUE(document.root().readText("name", text, kMaxNameLength));
        EXPECT_TRUE(textOf(text).empty());
    }
}

TEST(JsonDocuments, OnlyOneCompleteDocumentParses)
{
    CJsonDocument document;
    // Whitespace, including CR LF, is accepted around the single object.
    EXPECT_TRUE(document.parse(" {\"a\": 1}\r\n "));
    // Empty text, an unfinished object, trailing text and a second object all fail. Each failure
    // leaves the root invalid, even after the earlier successful parse.
    for (const char* bad : {"", "{", "{\"a\": 1} x", "{\"a\": 1}{}", "not json"}) {
        EXPECT_FALSE(document.parse(bad)) << bad;
        EXPECT_FALSE(document.root().isValid());
    }
}
