#pragma once
// A private data folder for one test: KY_DATA_DIR points at a fresh temporary folder for the
// fixture's lifetime, and the folder is removed afterwards.

#include "TempEnvFolder.h"

namespace testsupport {

class TempDataFolder : public TempEnvFolder {
public:
    TempDataFolder() : TempEnvFolder("KY_DATA_DIR", "ky-test-XXXXXX") {}
};

} // namespace testsupport
