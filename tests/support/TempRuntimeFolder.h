#pragma once
// A private runtime folder (lock files, message endpoints) for one test: KY_RUNTIME_DIR points at a
// fresh temporary folder of mode 0700 for the fixture's lifetime.

#include "TempEnvFolder.h"

namespace testsupport {

class TempRuntimeFolder : public TempEnvFolder {
public:
    TempRuntimeFolder() : TempEnvFolder("KY_RUNTIME_DIR", "ky-run-XXXXXX") {}
};

} // namespace testsupport
