#pragma once
// The background program's read-only copy of the macro library "Macros.ma".

#include "monRecords.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CMacroStore {
public:
    // 1 after a successful load; 0 before the first one and after a failed read or parse.
    int32_t loaded = 0;
    // The library's own "fullPath" value; kept, not used.
    FieldText fullPath{};
    int32_t macroCount = 0;
    std::vector<MacroRecord> macros;
    // The file to load: the data folder + "Macros.ma", set by the owner (empty without a data folder).
    FieldText path{};

    // Reads the library file: 1 on success, 0 on failure. A missing file leaves the store as it was;
    // an unreadable or malformed one, or one whose records cannot be allocated, leaves it empty and
    // not loaded. Macros past the bound of recordReaders.h are left out.
    int load(std::u16string_view libraryPath);
    // A copy of the first macro (in file order) whose id equals `macroId`, ASCII case ignored.
    std::optional<MacroRecord> find(std::u16string_view macroId) const;

private:
    // load without its handling of a failed allocation.
    int read(std::u16string_view libraryPath);
    void clear();
};
