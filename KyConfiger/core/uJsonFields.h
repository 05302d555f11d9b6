/*
 * Each overload serves exactly one record type, chosen by a requires clause that compares the type
 * with const removed, so one body serves both writing and reading. The visitor gets a literal
 * member name and a reference to the field. For lists and nested records it gets the whole field
 * and must recurse itself. The call order is the order in which members are written, and changing
 * a name changes the document format.
 */
#pragma once
// The fields of every record of the configurator's JSON documents, in declaration order: the one list
// the writer and the reader of uJson follow. visitFields(record, visit) calls visit(name, field) for
// each field; `record` may be const (writing) or not (reading).

#include "uConst.h"

#include <type_traits>

namespace uJson::detail {

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TKEYMAP>
{
    // Names are written exactly as spelled; since reading ignores ASCII case, two names here that
    // differ only in case would read the same member.
    v("keyName", r.keyName);
    v("keymapType", r.keymapType);
    v("KeyLocation", r.KeyLocation);
    v("hidcode", r.hidcode);
    v("keyCode", r.keyCode);
    v("mouseButton", r.mouseButton);
    v("mouseX", r.mouseX);
    v("mouseY", r.mouseY);
    v("mouseWheel", r.mouseWheel);
    v("multimediaCode", r.multimediaCode);
    v("comboKeyModifier", r.comboKeyModifier);
    v("comboKeyCode", r.comboKeyCode);
    v("comboKey1", r.comboKey1);
    v("comboKey2", r.comboKey2);
    v("comboKey3", r.comboKey3);
    v("comboKey4", r.comboKey4);
    v("comboKeyIndex", r.comboKeyIndex);
    v("macroId", r.macroId);
    v("macroExcutionWay", r.macroExcutionWay);
    v("macroExcutionTimes", r.macroExcutionTimes);
    v("macroIndex", r.macroIndex);
    v("appPath", r.appPath);
    v("profileID", r.profileID);
    v("profilePath", r.profilePath);
    v("profileIndex", r.profileIndex);
    v("textContent", r.textContent);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TMACROITEM>
{
    v("itemType", r.itemType);
    v("code", r.code);
    v("delayms", r.delayms);
    v("keyState", r.keyState);
    v("mouseButton", r.mouseButton);
    v("mouseX", r.mouseX);
    v("mouseY", r.mouseY);
    v("mouseWheel", r.mouseWheel);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TMACRO>
{
    // Items come last, after itemsSize, so written documents show the size before the list.
    v("name", r.name);
    v("id", r.id);
    v("fullPath", r.fullPath);
    v("macroIndex", r.macroIndex);
    v("itemsSize", r.itemsSize);
    v("delayType", r.delayType);
    v("defaultDelay", r.defaultDelay);
    v("items", r.items);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TMACROS>
{
    v("fullPath", r.fullPath);
    // The count is a separate field visited before macroList; nothing here ties it to the list's
    // length.
    v("macroCount", r.macroCount);
    v("macroList", r.macroList);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TLIGHTMODE>
{
    v("mode", r.mode);
    v("brightness", r.brightness);
    v("speed", r.speed);
    v("LightUp", r.LightUp);
    v("R", r.R);
    v("G", r.G);
    v("B", r.B);
    v("H", r.H);
    v("S", r.S);
    v("V", r.V);
    v("L", r.L);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TSETTINGMODE>
{
    v("keyMapCount", r.keyMapCount);
    v("macroCount", r.macroCount);
    // Nested lists are passed whole, and their elements are visited through their own overloads.
    v("keymaps", r.keymaps);
    v("macros", r.macros);
    v("ComboKeys", r.ComboKeys);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TPROFILE>
{
    v("activeMode", r.activeMode);
    v("modes", r.modes);
    v("surfacelight", r.surfacelight);
    v("backfacelight", r.backfacelight);
    v("id", r.id);
    v("name", r.name);
    v("fullPath", r.fullPath);
}

template <class R, class V> void visitFields(R& r, V&& v)
    requires std::is_same_v<std::remove_const_t<R>, TPROFILE_AND_MACROSET>
{
    // The package's two parts are visited as whole fields; each is expanded by its own type's
    // handling.
    v("PROFILESET", r.PROFILESET);
    v("MACROSET", r.MACROSET);
}

} // namespace uJson::detail
