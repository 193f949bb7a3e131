/*
 * Runs the interface manager through real frames and checks the spinner, the popups, the timed
 * notices and the accessor. A shown popup sits in a slot whose Ref turns empty once the object is
 * destroyed, so tests keep their own Ref, call Step to let the destruction happen and then look at
 * both. The spinner also has a set of held keys that lives apart from its object: keys can be held
 * with no spinner up, and a spinner can be up with no key held. Notices close themselves, so their
 * tests count frames against the display time read from the popup.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Debug.h"

#include "engine/core/Ref.h"
#include "game/interface/InterfaceManager.h"
#include "game/interface/ModalessPopup.h"
#include "game/interface/SpinnerUI.h"
#include "tests/game/interface/InterfaceTestWorld.h"
#include "widgets/UILabel.h"

namespace Pawmark::Interface {
namespace {

using Engine::GameObject;
using Engine::Ref;

class InterfaceManagerTest : public Testing::InterfaceTestWorld {
protected:
    // A missing popup, child or label gives a marker text that no test expects, so the comparison
    // fails with a readable message instead of a null access.
    static std::string LabelText(GameObject* popup, std::string_view path) {
        GameObject* child = popup ? popup->FindChild(path) : nullptr;
        auto* label = child ? child->GetComponent<Widgets::UILabel>() : nullptr;
        return label ? label->text() : "<no label>";
    }
};

// ---- spinner -----------------------------------------------------------------------------------

TEST_F(InterfaceManagerTest, SpinnerStaysUntilTheLastHeldKeyIsReleased) {
    InterfaceManager* manager = InterfaceManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->ShowSpinner(3);
    manager->ShowSpinner(5);
    // Taken after the second show, because a show replaces the spinner object and an earlier Ref
    // would turn empty.
    Ref<GameObject> spinner = manager->Spinner();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->parent(), _uiRoot);

    manager->HideSpinner(Common::NetworkProtocolType::PETSHOP_ADD_AUCTION);  // protocol 3
    Step();
    EXPECT_TRUE(spinner);
    // Key 5 is still held, so releasing key 3 must leave the very same object up, not a new one.
    EXPECT_EQ(manager->Spinner(), spinner.Get());
    EXPECT_EQ(manager->SpinnerKeySet(), (std::set<int32_t>{5}));

    manager->HideSpinner(5);
    // The set is now empty, which takes the spinner down; the object itself is gone after the
    // frame.
    Step();
    EXPECT_FALSE(spinner);
    EXPECT_EQ(manager->Spinner(), nullptr);
    EXPECT_TRUE(manager->SpinnerKeySet().empty());
}

TEST_F(InterfaceManagerTest, SpinnerKeyIsHeldOnceAndEveryShowMakesAFreshSpinner) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowSpinner(3);
    Ref<GameObject> first = manager->Spinner();
    // The key is already held, so the set stays at one entry, but the spinner object is still
    // replaced.
    manager->ShowSpinner(3);
    Ref<GameObject> second = manager->Spinner();
    Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(manager->SpinnerKeySet().size(), 1u);

    // Shows are not counted per key: one release is enough after two shows with key 3.
    manager->HideSpinner(3);
    Step();
    EXPECT_FALSE(second);
}

TEST_F(InterfaceManagerTest, ReleasingAKeyThatIsNotHeldStillTakesDownAnUnheldSpinner) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowSpinner(3);
    // Leaves a spinner on screen with no key behind it, the state that the rest of the test needs.
    manager->ClearSpinnerKeySet();
    Ref<GameObject> spinner = manager->Spinner();
    Step();
    ASSERT_TRUE(spinner) << "clearing the keys leaves the spinner as it is";

    // What counts is whether the set is empty after the release, not whether key 7 was in it.
    manager->HideSpinner(7);
    Step();
    EXPECT_FALSE(spinner);
}

TEST_F(InterfaceManagerTest, HidingTheSpinnerDirectlyKeepsTheHeldKeys) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowSpinner(3);
    manager->ShowSpinner(5);
    // Without a key only the object is taken down. The keys 3 and 5 stay held and have to be
    // released separately.
    manager->HideSpinner();
    Step();
    EXPECT_EQ(manager->Spinner(), nullptr);
    EXPECT_EQ(manager->SpinnerKeySet(), (std::set<int32_t>{3, 5}));

    manager->HideSpinner(9);  // another key: nothing comes back up
    Step();
    EXPECT_EQ(manager->Spinner(), nullptr);
    EXPECT_EQ(manager->SpinnerKeySet(), (std::set<int32_t>{3, 5}));

    // A show brings up a new spinner and adds its key to those still held from before.
    manager->ShowSpinner(9);
    EXPECT_NE(manager->Spinner(), nullptr);
    EXPECT_EQ(manager->SpinnerKeySet(), (std::set<int32_t>{3, 5, 9}));
}

TEST_F(InterfaceManagerTest, SpinnerMarksAdvanceEveryThreeTenthsOfASecondAndWrapAround) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowSpinner(2);
    GameObject* spinner = manager->Spinner();
    ASSERT_NE(spinner, nullptr);
    auto* marks = spinner->GetComponent<SpinnerUI>();
    ASSERT_NE(marks, nullptr);
    // Joins the names of all enabled marks, so two marks shown together, or none, would also fail
    // the comparison with a single name.
    auto enabledMark = [&] {
        std::string shown;
        for (const char* name : {"Marks/Mark0", "Marks/Mark1", "Marks/Mark2"})
            if (spinner->FindChild(name)->GetComponent<Widgets::UILabel>()->enabled()) shown += name;
        return shown;
    };
    EXPECT_EQ(enabledMark(), "Marks/Mark0");

    // Frames of 0.1 s: the third frame reaches 0.3 s and shows the second mark.
    Engine::World::StepFrames(2, 0.1f);
    EXPECT_EQ(marks->CurrentIndex(), 0);
    Engine::World::StepFrames(1, 0.1f);
    EXPECT_EQ(marks->CurrentIndex(), 1);
    EXPECT_EQ(enabledMark(), "Marks/Mark1");
    // Six frames of 0.1 s are two more advances: from index 1 to 2, then back to 0.
    Engine::World::StepFrames(6, 0.1f);
    EXPECT_EQ(marks->CurrentIndex(), 0) << "after the last mark it starts again";
    EXPECT_EQ(enabledMark(), "Marks/Mark0");
}

// ---- showing and hiding popups -----------------------------------------------------------------

TEST_F(InterfaceManagerTest, WithoutAWidgetRootNothingIsShownButTheSpinnerKeyIsHeld) {
    GameObject::Destroy(_uiRoot);
    // The root has to be really gone before anything is shown, and destruction takes effect with
    // the frame.
    Step();
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowModalessPopup("hello");
    manager->ShowNetworkErrorPopup(3);
    manager->ShowSpinner(4);
    EXPECT_EQ(manager->ModalessPopupObject(), nullptr);
    EXPECT_EQ(manager->NetworkErrorPopupObject(), nullptr);
    EXPECT_EQ(manager->Spinner(), nullptr);
    // The key is recorded even though no spinner could be made, so it still has to be released
    // later.
    EXPECT_EQ(manager->SpinnerKeySet(), (std::set<int32_t>{4}));
}

TEST_F(InterfaceManagerTest, AMissingTemplateLeavesTheSlotEmpty) {
    InterfaceManager* manager = InterfaceManager::Instance();
    Ref<GameObject> slot;
    EXPECT_FALSE(manager->ShowUI(slot, "Prefabs/Interface/Popup/NoSuchPopup"));
    EXPECT_FALSE(slot);

    // An open popup in the slot is closed before the load is tried.
    ASSERT_TRUE(manager->ShowUI(slot, "Prefabs/Interface/Popup/BackgroundDimPopup"));
    // A second Ref is needed to follow the old popup, since the next call empties the slot.
    Ref<GameObject> open = slot;
    // A failed load does not bring the old popup back: the caller ends up with neither.
    EXPECT_FALSE(manager->ShowUI(slot, "Prefabs/Interface/Popup/NoSuchPopup"));
    Step();
    EXPECT_FALSE(open);
    EXPECT_FALSE(slot);
}

TEST_F(InterfaceManagerTest, PopupsArePlacedUnderTheWidgetRootAndHiddenByTheirPair) {
    // Both values differ from the defaults on purpose. The popup must take over layer 5 from the
    // root, and its local scale must be set to one; had it kept its world size under the half-size
    // root, the local scale would be 2.
    _uiRoot->SetLayer(5);
    _uiRoot->transform().SetLocalScale(Engine::Vector3(0.5f, 0.5f, 0.5f));
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowBackgroundDimPopup();
    Ref<GameObject> dim = manager->BackgroundDimPopupObject();
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->parent(), _uiRoot);
    EXPECT_EQ(dim->layer(), 5);
    EXPECT_EQ(dim->transform().localScale(), Engine::Vector3::one());
    EXPECT_EQ(dim->transform().localPosition(), Engine::Vector3::zero());

    manager->HideBackgroundDimPopup();
    // The slot is emptied at once, while the object lives until the frame has been stepped.
    EXPECT_EQ(manager->BackgroundDimPopupObject(), nullptr);
    Step();
    EXPECT_FALSE(dim);
    manager->HideBackgroundDimPopup();  // hiding what is not shown is harmless
}

TEST_F(InterfaceManagerTest, ShowingAnOpenKindReplacesItWithAFreshCopyOfTheTemplate) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowNetworkErrorPopup(12);
    Ref<GameObject> first = manager->NetworkErrorPopupObject();
    ASSERT_TRUE(first);
    EXPECT_EQ(LabelText(first.Get(), "Window/Message"), "You don't have enough gems.");

    manager->ShowNetworkErrorPopup(0);  // unknown code: the template's own texts
    // The expected texts below are the template's own, so the message set for code 12 must have
    // stayed in the first copy and not reached the template.
    Ref<GameObject> second = manager->NetworkErrorPopupObject();
    Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(LabelText(second.Get(), "Window/Title"), "Error");
    EXPECT_EQ(LabelText(second.Get(), "Window/Message"), "Something went wrong.");
    EXPECT_EQ(LabelText(second.Get(), "Window/SubMessage"), "Tap OK to return to the title screen.");
}

TEST_F(InterfaceManagerTest, APopupDestroyedWithItsSceneLeavesAnEmptySlotAndTheNewSceneRootIsUsed) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowSpinner(21);
    Ref<GameObject> oldSpinner = manager->Spinner();
    // A Ref rather than the plain pointer, so the test can tell whether the manager survived the
    // scene load.
    Ref<InterfaceManager> kept = manager;
    ASSERT_TRUE(Engine::SceneManager::LoadScene("TitleScene"));
    Step();
    EXPECT_FALSE(oldSpinner);
    EXPECT_EQ(manager->Spinner(), nullptr);
    ASSERT_TRUE(kept) << "the manager persists across scene loads";
    EXPECT_EQ(InterfaceManager::Instance(), kept.Get());
    EXPECT_EQ(manager->SpinnerKeySet(), (std::set<int32_t>{21})) << "the keys survive scene loads";

    manager->ShowSpinner(22);
    // The fixture's root belonged to the old scene, so the new one is looked up by name. The
    // manager must do likewise and not hold on to the old root.
    GameObject* newRoot = GameObject::Find("UI Root");
    ASSERT_NE(newRoot, nullptr);
    ASSERT_NE(manager->Spinner(), nullptr);
    EXPECT_EQ(manager->Spinner()->parent(), newRoot);
}

// ---- modeless notices --------------------------------------------------------------------------

TEST_F(InterfaceManagerTest, ModelessNoticeShowsItsTextAndClosesItselfAfterItsDisplayTime) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowModalessPopup("Copied!");
    Ref<GameObject> notice = manager->ModalessPopupObject();
    ASSERT_TRUE(notice);
    auto* popup = notice->GetComponent<ModalessPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Type(), Common::ModalessType::BASIC);
    EXPECT_EQ(LabelText(notice.Get(), "Text"), "Copied!");
    // Read from the popup, so the test follows whatever display time the template sets.
    const float dismiss = popup->DismissTime();
    ASSERT_GT(dismiss, 0.5f);

    // With n whole frames in the display time, this stops after n - 2, while the notice must still
    // show. The four frames that follow reach n + 2, which is past the end whatever the rounding.
    Engine::World::StepFrames(static_cast<int>(dismiss / kFrame) - 2, kFrame);
    EXPECT_TRUE(notice);
    Engine::World::StepFrames(4, kFrame);
    EXPECT_FALSE(notice);
    EXPECT_EQ(manager->ModalessPopupObject(), nullptr);
}

TEST_F(InterfaceManagerTest, ASecondLanguageNoticeReplacesTheFirstAndGetsTheFullDisplayTime) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowModalessLanguagePopup(5004);
    Ref<GameObject> first = manager->ModalessPopupObject();
    ASSERT_TRUE(first);
    const float dismiss = first->GetComponent<ModalessPopup>()->DismissTime();
    // Brings the first notice close to its end without letting it close, so that a timer carried
    // over to the second would show at once.
    Engine::World::StepFrames(static_cast<int>(dismiss / kFrame) - 3, kFrame);

    manager->ShowModalessLanguagePopup(5025);
    Ref<GameObject> second = manager->ModalessPopupObject();
    Step();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(LabelText(second.Get(), "Text"), "You don't have enough gems.");

    // The first notice's time is long over; the second still shows until its own time ends.
    Engine::World::StepFrames(static_cast<int>(dismiss / kFrame) - 3, kFrame);
    // The second notice has now lived n - 2 frames, counting the single Step after it was shown.
    // Four more take it to n + 2 and past its own time.
    EXPECT_TRUE(second);
    Engine::World::StepFrames(4, kFrame);
    EXPECT_FALSE(second);
}

TEST_F(InterfaceManagerTest, QuitNoticeKeepsItsTemplateTextAndClosesItself) {
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowQuitModalessPopup();
    Ref<GameObject> notice = manager->QuitModalessPopupObject();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->GetComponent<ModalessPopup>()->Type(), Common::ModalessType::QUIT);
    // The text is read after a frame has run, so the check also covers anything that the popup
    // does to its label during that frame.
    Step();
    EXPECT_EQ(LabelText(notice.Get(), "Text"), "Press back again to quit.");
    EXPECT_EQ(manager->ModalessPopupObject(), nullptr) << "the quit notice has its own slot";

    // Again n + 2 frames, enough to pass the display time on their own.
    Engine::World::StepFrames(
        static_cast<int>(notice->GetComponent<ModalessPopup>()->DismissTime() / kFrame) + 2, kFrame);
    EXPECT_FALSE(notice);
    EXPECT_EQ(manager->QuitModalessPopupObject(), nullptr);
}

// ---- templates ---------------------------------------------------------------------------------

TEST_F(InterfaceManagerTest, EveryInterfaceTemplateBuildsWithoutComplaint) {
    std::vector<std::string> errors;
    // Replaces the log sink with one that collects only error lines.
    auto previous = Engine::Debug::SetSink([&](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    });
    InterfaceManager* manager = InterfaceManager::Instance();
    manager->ShowModalessPopup("text");
    manager->ShowQuitModalessPopup();
    manager->ShowNetworkErrorPopup(-1);
    manager->ShowBackgroundDimPopup();
    manager->ShowSpinner(1);
    // A frame is run while the sink is still in place, so errors from the popups' first update are
    // collected as well.
    Step();
    // Must be restored before the test ends, because the lambda refers to the local errors vector.
    Engine::Debug::SetSink(previous);
    // All five are open together, which also shows that these kinds do not push each other out of
    // their slots.
    EXPECT_NE(manager->ModalessPopupObject(), nullptr);
    EXPECT_NE(manager->QuitModalessPopupObject(), nullptr);
    EXPECT_NE(manager->NetworkErrorPopupObject(), nullptr);
    EXPECT_NE(manager->BackgroundDimPopupObject(), nullptr);
    EXPECT_NE(manager->Spinner(), nullptr);
    // errors.front() is evaluated only when the expectation fails, and then the vector has an
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- the accessor ------------------------------------------------------------------------------

TEST_F(InterfaceManagerTest, AccessorMakesOneManagerFindsASceneOneAndYieldsNothingOnceDestroyed) {
    // A manager placed in the scene is found rather than a new one made.
    GameObject* placed = GameObject::Create("Managers");
    // Has to be in place before the first Instance() call, which would otherwise create a manager
    // of its own.
    auto* inScene = placed->AddComponent<InterfaceManager>();
    EXPECT_EQ(InterfaceManager::Instance(), inScene);
    // The accessor marks the object that it found as persistent; the test itself does not do so.
    EXPECT_TRUE(placed->isDontDestroyOnLoad());

    GameObject::Destroy(placed);
    Step();
    // Callers must be ready for null here: once the manager is destroyed, the accessor does not
    // make a replacement.
    EXPECT_EQ(InterfaceManager::Instance(), nullptr) << "no new manager after the manager was destroyed";
}

TEST_F(InterfaceManagerTest, AccessorFindsAnInactiveSceneManagerAndKeepsItAcrossScenes) {
    GameObject* placed = GameObject::Create("Managers");
    // Switched off before the component is added, so the manager has never been on an active
    // object when the accessor looks for it.
    placed->SetActive(false);
    auto* inScene = placed->AddComponent<InterfaceManager>();
    EXPECT_EQ(InterfaceManager::Instance(), inScene);
    EXPECT_TRUE(placed->isDontDestroyOnLoad());
    // The argument true includes inactive objects; without it the placed manager would not be
    // counted.
    EXPECT_EQ(Engine::SceneManager::FindObjectsOfType<InterfaceManager>(true).size(), 1u)
        << "no second manager";
}

TEST_F(InterfaceManagerTest, AccessorCreatesANamedManagerOnFirstUseAndNoneWhileTheGameIsNotRunning) {
    InterfaceManager* made = InterfaceManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "InterfaceManager");
    EXPECT_EQ(InterfaceManager::Instance(), made);
    // The second Instance() call above must have returned the existing manager, so exactly one is
    // found.
    EXPECT_EQ(Engine::SceneManager::FindObjectsOfType<InterfaceManager>().size(), 1u);

    Engine::Application::SetRunning(false);
    // The manager made above still exists, yet the accessor withholds it while the game is not
    // running.
    EXPECT_EQ(InterfaceManager::Instance(), nullptr);
}

}  // namespace
}  // namespace Pawmark::Interface
