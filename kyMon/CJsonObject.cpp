#include "CJsonObject.h"

#include "atomicFile.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

CJsonObject CJsonObject::member(const char* key) const
{
    if (!cJSON_IsObject(item_))
        return {};
    // cJSON compares member names without regard to ASCII case and returns the first match.
    return CJsonObject(cJSON_GetObjectItem(item_, key));
}

CJsonObject CJsonObject::element(int index) const
{
    if (!cJSON_IsArray(item_) || index < 0)
        return {};
    return CJsonObject(cJSON_GetArrayItem(item_, index));
}

CJsonObject CJsonObject::firstElement() const
{
    return cJSON_IsArray(item_) ? CJsonObject(item_->child) : CJsonObject();
}

CJsonObject CJsonObject::nextElement() const
{
    return item_ ? CJsonObject(item_->next) : CJsonObject();
}

int CJsonObject::arraySize() const
{
    return cJSON_IsArray(item_) ? cJSON_GetArraySize(item_) : 0;
}

bool jsonNumberToInt32(double number, int32_t& value)
{
    if (!std::isfinite(number))
        return false;
    // cJSON keeps every number as a double and saturates its int copy, so take the low 32 bits here.
    constexpr double kTwoTo32 = 4294967296.0;
    double low = std::fmod(std::trunc(number), kTwoTo32);
    if (low < 0)
        low += kTwoTo32;
    value = static_cast<int32_t>(static_cast<uint32_t>(low));
    return true;
}

bool CJsonObject::readInt(const char* key, int32_t& value) const
{
    const CJsonObject found = member(key);
    if (!cJSON_IsNumber(found.item_))
        return false;
    return jsonNumberToInt32(found.item_->valuedouble, value);
}

bool CJsonObject::readString(const char* key, std::string_view& utf8) const
{
    const CJsonObject found = member(key);
    if (!cJSON_IsString(found.item_) || found.item_->valuestring == nullptr)
        return false;
    utf8 = found.item_->valuestring;
    return true;
}

void CJsonDocument::Deleter::operator()(cJSON* item) const
{
    cJSON_Delete(item);
}

bool CJsonDocument::parse(std::string_view bytes)
{
    root_.reset();
    // cJSON stops at the end of the first value; asking for the terminating zero right after the
    // trailing white space rejects any further text.
    const std::string terminated(bytes);
    root_.reset(cJSON_ParseWithLengthOpts(terminated.c_str(), terminated.size() + 1, nullptr, true));
    return root_ != nullptr;
}

JsonFileStatus readJsonFile(std::u16string_view widePath, CJsonDocument& document)
{
    std::string path;
    if (!encodeUtf8(widePath, path))
        return JsonFileStatus::Missing;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return JsonFileStatus::Missing;
    std::string bytes;
    if (!platform::readWholeFile(path, bytes))
        return JsonFileStatus::Unreadable;
    if (bytes.empty())
        return JsonFileStatus::Empty;
    return document.parse(bytes) ? JsonFileStatus::Ok : JsonFileStatus::Invalid;
}
