#pragma once
// The key-map controller as the program shell drives it: every operation goes to the one CKyCtrl,
// which keeps its control operations from overlapping.

#include "CKyCtrl.h"
#include "IMonController.h"

class KyCtrlMonController : public IMonController {
public:
    explicit KyCtrlMonController(KyCtrlSystem system) : ctrl_(std::move(system)) {}

    int32_t StartMon() override { return ctrl_.StartMon(std::nullopt, 0); }
    void StopMon() override { ctrl_.StopMon(); }
    int32_t loadProfileAndStart(std::u16string_view path, int32_t start) override
    {
        return ctrl_.loadProfileAndStart(path, start);
    }
    void reloadCurrentProfile() override { ctrl_.reloadCurrentProfile(); }
    bool currentProfileInForce() override { return ctrl_.currentProfileInForce(); }
    void scanFolder(std::u16string_view folder) override { ctrl_.scanFolder(folder); }
    void applyLighting(int32_t which) override { ctrl_.applyLighting(which); }

private:
    CKyCtrl ctrl_;
};
