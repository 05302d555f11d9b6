#pragma once
// What the lighting editor reaches outside itself, each replaceable for tests: the global kit (the
// profile store and the saved colours), the keyboard's lighting command, and the colour dialog.

#include "controls/uiColor.h"
#include "uConst.h"

#include <functional>
#include <optional>

class QWidget;
class TGlobalKits;
class TKyHID;

// The kit the pages work with; the main window's by default.
using TKitProvider = std::function<TGlobalKits*()>;

// The lighting writes of the keyboard link: the lighting gate and the lighting command.
class TLightLink {
public:
    virtual ~TLightLink() = default;
    virtual void ClearLightSyncEventWaiting() = 0;
    virtual void SetLight(int lightType, const TLIGHTMODE& LightMode) = 0;
};

// Writes through the keyboard link of the kit that `kit` gives at the moment of the write; nothing
// is written while there is no kit or the kit has no link.
class TKitLightLink : public TLightLink {
public:
    explicit TKitLightLink(TKitProvider kit) : FKit(std::move(kit)) {}
    void ClearLightSyncEventWaiting() override;
    void SetLight(int lightType, const TLIGHTMODE& LightMode) override;

private:
    TKyHID* Link() const;

    TKitProvider FKit;
};

// The colour dialog: the chosen colour on OK, nothing on Cancel.
using TColorDialog = std::function<std::optional<TColor>(TColor initial, QWidget* parent)>;

// The system colour dialog.
std::optional<TColor> SystemColorDialog(TColor initial, QWidget* parent);
