#pragma once
// The lighting editor on a global kit of its own (a private data folder with the default profile),
// with a recording stand-in for the keyboard link and a colour dialog that gives queued answers.

#include "TempDataFolder.h"
#include "TempRuntimeFolder.h"
#include "controls/uiButton.h"
#include "controls/uiSwitchButton.h"
#include "pages/light/lightColorWheel.h"
#include "pages/light/lightSetting.h"
#include "pages/light/lightSlider.h"
#include "pages/light/lightSwatch.h"
#include "uGlobalKits.h"
#include "uProfile.h"

#include <QComboBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

// One call of the editor on the keyboard link, with the block the profile store held at that moment.
struct TLightLinkCall {
    std::string name;
    int lightType = -1;
    TLIGHTMODE block;
    TLIGHTMODE stored;
};

class TRecordingLightLink : public TLightLink {
public:
    TRecordingLightLink(std::vector<TLightLinkCall>& calls, TGlobalKits& kit) : FCalls(calls), FKit(kit) {}
    void ClearLightSyncEventWaiting() override { FCalls.push_back({"ClearLightSyncEventWaiting", -1, {}, {}}); }
    void SetLight(int lightType, const TLIGHTMODE& LightMode) override
    {
        FCalls.push_back({"SetLight", lightType, LightMode, FKit.ProfileClass()->GetCurrentLightMode(lightType)});
    }

private:
    std::vector<TLightLinkCall>& FCalls;
    TGlobalKits& FKit;
};

class LightEditorFixture : public ::testing::Test {
protected:
    LightEditorFixture()
    {
        kit.Init();
        editor = std::make_unique<TFrameLightSetting>(
            nullptr, [this] { return &kit; }, std::make_unique<TRecordingLightLink>(calls, kit),
            [this](TColor initial, QWidget*) {
                dialogInitials.push_back(initial);
                std::optional<TColor> answer = dialogAnswers.empty() ? std::nullopt : dialogAnswers.front();
                if (!dialogAnswers.empty())
                    dialogAnswers.pop_front();
                return answer;
            });
        editor->resize(1052, 600);
        editor->show();
    }

    static TLIGHTMODE block(int mode, int lightUp, int speed, int R, int G, int B, int brightness)
    {
        TLIGHTMODE light;
        light.mode = mode;
        light.LightUp = lightUp;
        light.speed = speed;
        light.R = R;
        light.G = G;
        light.B = B;
        light.brightness = brightness;
        light.V = light.L = brightness;
        return light;
    }

    void store(int zone, const TLIGHTMODE& light) { ASSERT_TRUE(kit.ProfileClass()->SetCurrentLightMode(zone, light)); }

    // Opens the editor for a zone as the settings page does when the user chooses it.
    void open(int zone)
    {
        editor->INIT(zone);
        editor->SetLightIndex(zone);
    }

    // The blocks sent with SetLight, in order.
    std::vector<TLIGHTMODE> sent() const
    {
        std::vector<TLIGHTMODE> blocks;
        for (const TLightLinkCall& call : calls)
            if (call.name == "SetLight")
                blocks.push_back(call.block);
        return blocks;
    }

    TLIGHTMODE lastSent() const
    {
        const std::vector<TLIGHTMODE> blocks = sent();
        return blocks.empty() ? TLIGHTMODE{} : blocks.back();
    }

    // The user moves a bar: the bar takes the value, then raises its change as a drag does.
    static void moveBar(TLightSlider* bar, int value)
    {
        bar->setPosition(value);
        emit bar->Changed(bar);
    }

    // The user picks an effect from the list.
    void chooseEffect(int index)
    {
        editor->LIGHTMODEList->setCurrentIndex(index);
        emit editor->LIGHTMODEList->activated(index);
    }

    // A quiet time ends: its timer runs out now instead of after its interval.
    static void expire(QTimer* timer)
    {
        ASSERT_TRUE(timer->isActive());
        ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    }

    testsupport::TempDataFolder data;
    testsupport::TempRuntimeFolder runtime;
    TGlobalKits kit;
    std::vector<TLightLinkCall> calls;
    std::deque<std::optional<TColor>> dialogAnswers;
    std::vector<TColor> dialogInitials;
    std::unique_ptr<TFrameLightSetting> editor;
};
