// The lighting start page, and both lighting pages in the main window writing to a simulated keyboard.
#include "app/MainWindowFixture.h"
#include "SimulatedKeyboard.h"
#include "app/frmMain.h"
#include "controls/uiPanel.h"
#include "kyReport.h"
#include "pages/light/light.h"
#include "pages/light/lightSetting.h"
#include "pages/settings/setting.h"
#include "uGlobalKits.h"
#include "uProfile.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

// The start page is built alone with a kit getter, and its callback records the light index at
// each notification. Clicking uiPanel2 and then BSURFACE must therefore report 1 and then 0.
// Swapping the clicks would flip the expected vector.
TEST(LightStartPage, ChoosingAZoneSetsTheIndexAndTellsTheSettingsPage)
{
    testsupport::TempDataFolder data;
    TGlobalKits kit;
    TFrameLight page(nullptr, [&] { return &kit; });
    page.resize(1052, 677);
    page.show();
    std::vector<int> told;
    page.SetCallBackEvent([&](QObject* Sender) {
        EXPECT_EQ(Sender, &page);
        told.push_back(page.GetCurrentLightIndex());
    });
    // Before INIT or any click the index reads -1, so no zone is chosen until a panel is clicked.
    EXPECT_EQ(page.GetCurrentLightIndex(), -1);
    page.INIT(nullptr);
    // INIT must leave globalKit() returning the kit the constructor's getter hands out.
    EXPECT_EQ(page.globalKit(), &kit);

    QTest::mouseClick(page.uiPanel2, Qt::LeftButton);
    QTest::mouseClick(page.BSURFACE, Qt::LeftButton);
    EXPECT_EQ(told, (std::vector<int>{1, 0}));
    // Setting -1 must read back through GetLightIndex, so the choice can be cleared again after a
    // click.
    page.SetLightIndex(-1);
    EXPECT_EQ(page.GetLightIndex(), -1);
}

TEST(LightStartPage, CaptionsLightUpUnderThePointer)
{
    TFrameLight page(nullptr, [] { return nullptr; });
    for (TuiPanel* zone : {page.BSURFACE, page.uiPanel2}) {
        // Each zone panel gets an enter and then a leave event. The caption colour must change on
        // enter and return to the other colour on leave, for both panels alike.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(zone, &enter);
        EXPECT_EQ(zone->FontColor(), TColor(0x104DE3));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(zone, &leave);
        EXPECT_EQ(zone->FontColor(), TColor(0xAAAAAA));
    }
    // The Tags match the indices the first test saw reported: 0 for BSURFACE and 1 for uiPanel2.
    EXPECT_EQ(page.BSURFACE->Tag(), 0);
    EXPECT_EQ(page.uiPanel2->Tag(), 1);
}

class LightPagesTest : public MainWindowFixture {};

// The keyboard never acknowledges a lighting write, so only the editor's opening of the lighting
// gate before each write lets the next one through.
TEST_F(LightPagesTest, LightingIsSetFromTheWindow)
{
    using Keyboard = testsupport::SimulatedKeyboard;
    auto keyboard = std::make_shared<Keyboard>(Keyboard::Kind::Wired);
    Keyboard::Faults faults;
    // Both lighting config commands go unanswered, so any write after the first shows that the
    // gate described above was opened again.
    faults.silentCommands = {APP_RGB_MATRIX_CONFIG, APP_RGB_LIGHT_CONFIG};
    keyboard->setFaults(faults);
    bus.attach(Keyboard::wiredCollection(65), keyboard);
    TTavrondCFG window(simulatedBus(), fastTimings());
    window.show();
    // The window must list the keyboard, within 10 s, before the settings and lighting pages are
    // opened, since the writes below need a device.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.DeviceSet().empty(); }, 10000));

    window.ONGOSETTING();
    window.ONGOLIGHT();
    auto* start = qobject_cast<TFrameLight*>(window.FrameSETTING1->LightPage());
    auto* editor = qobject_cast<TFrameLightSetting*>(window.FrameSETTING1->LightSettingPage());
    ASSERT_TRUE(start && editor);
    QTest::mouseClick(start->BSURFACE, Qt::LeftButton);
    ASSERT_TRUE(editor->isVisible());

    // Two effects in turn, each awaited in the keyboard's surface state. The second can only
    // arrive if the editor reopened the gate after the first.
    for (int effect : {3, 7}) {
        editor->LIGHTMODEList->setCurrentIndex(effect);
        emit editor->LIGHTMODEList->activated(effect);
        ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->state().surface.effect == effect; }, 10000)) << effect;
    }
    // The speed and V that go out with the effect are checked too, and the profile must keep the
    // last surface effect, 7, as zone 0's mode.
    EXPECT_EQ(keyboard->state().surface.speed, 200);
    EXPECT_EQ(keyboard->state().surface.V, 255);
    EXPECT_EQ(window.GetGL()->ProfileClass()->GetCurrentLightMode(0).mode, 7);

    // The back face through the return button and the other zone.
    editor->ONGOLIGHTSELECT();
    EXPECT_TRUE(start->isVisible());
    // Clicking uiPanel2 opens the editor on zone 1, so this write must land in the keyboard's back
    // state and in the profile's mode for zone 1.
    QTest::mouseClick(start->uiPanel2, Qt::LeftButton);
    editor->LIGHTMODEList->setCurrentIndex(9);
    emit editor->LIGHTMODEList->activated(9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard->state().back.effect == 9; }, 10000));
    EXPECT_EQ(window.GetGL()->ProfileClass()->GetCurrentLightMode(1).mode, 9);
}
