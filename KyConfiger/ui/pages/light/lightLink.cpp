/*
 * Passes lighting writes to the keyboard link of whatever kit the provider returns at the moment
 * of each call, and wraps the system colour dialog.
 */
#include "pages/light/lightLink.h"

#include "kyHid.h"
#include "uGlobalKits.h"

#include <QColorDialog>

TKyHID* TKitLightLink::Link() const
{
    TGlobalKits* kit = FKit ? FKit() : nullptr;
    return kit ? kit->KyHid() : nullptr;
}

void TKitLightLink::ClearLightSyncEventWaiting()
{
    if (TKyHID* link = Link())
        link->ClearLightSyncEventWaiting();
}

void TKitLightLink::SetLight(int lightType, const TLIGHTMODE& LightMode)
{
    if (TKyHID* link = Link())
        link->SetLight(lightType, LightMode);
}

std::optional<TColor> SystemColorDialog(TColor initial, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(colorFromTColor(initial), parent);
    // Cancel yields an invalid QColor, reported as no colour.
    if (!chosen.isValid())
        return std::nullopt;
    return tcolorFromColor(chosen);
}
