// The dialog manager: registration, showing and focus order, modal capture, button commands by
// object name, the depth layout, the confirm dialog and destroyed dialogs.
#include "GuiFixture.h"

#include "gui/DialogConfirmExitGame.h"
#include "gui/DialogScaleInOut.h"

using namespace gui_test;
using engine::Vector2;

namespace {

class DialogManagerTest : public GuiTest {
protected:
    // The names in the manager's own order, in which the focused dialog stands last.
    std::vector<std::string> Opened(const DialogManager& dm) const {
        std::vector<std::string> out;
        for (TDialog* d : dm.OpenedDialogs()) out.push_back(d->name());
        return out;
    }
    static std::string Focus(const DialogManager& dm) {
        return dm.FocusedDialog() ? dm.FocusedDialog()->name() : "none";
    }
};

TEST_F(DialogManagerTest, ShowingTakesTheFocusAndKeepsTheFocusedDialogLast) {
    RecDialog* a = MakeDialog("A", {-200, 0}, {300, 200});
    RecDialog* b = MakeDialog("B", {200, 0}, {300, 200});
    DialogManager* dm = MakeManager({a, b});
    dm->ShowDialog("A");
    dm->ShowDialog("B");
    EXPECT_EQ(Opened(*dm), (std::vector<std::string>{"A", "B"}));
    // Showing an open dialog again adds no second entry; it moves the dialog to the end and gives
    // it the focus.
    dm->ShowDialog("A");
    EXPECT_EQ(Opened(*dm), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Focus(*dm), "A");

    // A dialog without a transition ends its hiding at once; the focus goes to the last open one,
    // and the hidden dialog hears no "lost focus".
    log.clear();
    dm->HideDialog("A");
    EXPECT_EQ(Opened(*dm), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Focus(*dm), "B");
    EXPECT_EQ(log, (std::vector<std::string>{"B:got focus"}));
    EXPECT_FALSE(dm->IsDialogVisible("A"));
}

TEST_F(DialogManagerTest, UnknownNamesAndDuplicatesAreReported) {
    RecDialog* a = MakeDialog("A", {0, 0}, {100, 100});
    RecDialog* twin = MakeDialog("A", {0, 0}, {100, 100});
    engine::LogCapture capture;
    // The capture above has to exist already, because the duplicate name is reported while the
    // dialogs are registered. The first dialog keeps the name and the twin is left out of the
    // count.
    DialogManager* dm = MakeManager({a, twin});
    EXPECT_EQ(dm->NumDialogs(), 1);
    dm->ShowDialog("Nope");
    EXPECT_FALSE(dm->IsDialogVisible("Nope"));
    EXPECT_TRUE(capture.Contains("Istnieje juz dialog o nazwie = A"));
    EXPECT_TRUE(capture.Contains("Error - Nie ma dialogu o nazwie = Nope"));
}

TEST_F(DialogManagerTest, ADownOnAShownDialogPressesTheFirstButtonItCrosses) {
    // Two overlapping buttons: the one earlier in the list wins; an inactive one is never hit.
    RecDialog* a =
        MakeDialog("A", {0, 0}, {400, 300},
                   {{"Hidden", {0, 0}, {100, 100}}, {"Second", {0, 0}, {100, 100}}, {"First", {10, 0}, {100, 100}}});
    a->GetButton("Hidden")->SetActive(false);
    std::swap(a->_Buttons[1], a->_Buttons[2]); // list order: Hidden, First, Second
    DialogManager* dm = MakeManager({a});
    ListenToTouches();
    dm->ShowDialog("A");
    log.clear();
    Tap(0, 0);
    // The point lies on both active buttons, since First spans -40 to 60, but one press is logged.
    // There is no "down 100" because the dialog took the down; the click and the up still reach
    // the stage listener.
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:press First", "A:click", "A:up", "click 100", "up 100"}));

    // A down beside every dialog reaches the stage; the up still goes to the focused dialog.
    log.clear();
    // The dialog spans 200 to each side and 150 up and down, so this point misses it.
    Tap(500, 300);
    EXPECT_EQ(log, (std::vector<std::string>{"down 100", "A:click", "A:up", "click 100", "up 100"}));
}

TEST_F(DialogManagerTest, AModalDialogTakesEveryDownEvenWhileItHides) {
    RecDialog* a = MakeDialog("A", {0, 0}, {300, 200}, {{"OK", {0, 0}, {100, 50}}}, /*modal=*/true);
    // With this component, showing and hiding take several frames, which gives the test a time in
    // between to tap.
    auto* io = a->gameObject()->AddComponent<DialogScaleInOut>();
    a->_DialogInOut = io;
    DialogManager* dm = MakeManager({a});
    ListenToTouches();
    a->gameObject()->SetActive(true);
    dm->ShowDialog("A");
    // Still growing: its buttons do not work yet, but the down is taken.
    log.clear();
    Tap(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:click", "A:up", "click 100", "up 100"}));
    // Enough frames for the growing to end; from here on the buttons answer.
    Step(40);
    log.clear();
    Tap(600, 300); // far outside the dialog
    EXPECT_EQ(log, (std::vector<std::string>{"A:down", "A:click", "A:up", "click 100", "up 100"}));
    Tap(0, 0);
    // Searched for rather than compared as a whole, because the log still holds the tap outside
    // the dialog.
    EXPECT_NE(std::find(log.begin(), log.end(), "A:press OK"), log.end());

    // The hiding has just begun, so the next tap falls into the transition.
    dm->HideDialog("A");
    log.clear();
    Tap(0, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "down 100"), 0) << "hiding, it still takes the down";
    EXPECT_EQ(std::count(log.begin(), log.end(), "A:press OK"), 0) << "but presses no button";
}

// The counterpart of the modal case: while it grows, a dialog that is not modal lets the down
// through to the stage, even at a point inside it.
TEST_F(DialogManagerTest, ADialogThatIsStillShowingDoesNotTakeADown) {
    RecDialog* a = MakeDialog("A", {0, 0}, {300, 200});
    auto* io = a->gameObject()->AddComponent<DialogScaleInOut>();
    a->_DialogInOut = io;
    a->gameObject()->SetActive(true);
    DialogManager* dm = MakeManager({a});
    ListenToTouches();
    dm->ShowDialog("A");
    // One frame starts the transition but does not finish it.
    Step();
    log.clear();
    input.events().MouseDown(Pixel(0, 0));
    Step();
    EXPECT_EQ(log.front(), "down 100");
}

TEST_F(DialogManagerTest, TheBackKeyGoesToTheFocusedShownDialogFirst) {
    RecDialog* a = MakeDialog("A", {0, 0}, {300, 200});
    DialogManager* dm = MakeManager({a});
    ListenToTouches();
    dm->ShowDialog("A");
    log.clear();
    input.events().KeyDown(engine::KeyCode::Escape);
    Step();
    // Having a focused dialog does not swallow the key: the dialog hears it first, then the stage
    // listener.
    EXPECT_EQ(log, (std::vector<std::string>{"A:back", "back"}));
}

TEST_F(DialogManagerTest, TheDepthLayoutPutsTheFocusedDialogNearest) {
    RecDialog* a = MakeDialog("A", {-300, 0}, {200, 200});
    RecDialog* b = MakeDialog("B", {0, 0}, {200, 200});
    RecDialog* c = MakeDialog("C", {300, 0}, {200, 200});
    DialogManager* dm = MakeManager({a, b, c}, /*sort=*/true);
    dm->ShowDialog("A");
    dm->ShowDialog("B");
    dm->ShowDialog("C");
    // Moves A to the end of the open list, and the depths follow that order.
    dm->SetFocusOn(a);
    // Camera at z -100, near 1, far 601: step = 600 / 5 = 120; distances 361, 241, 121.
    EXPECT_EQ(Opened(*dm), (std::vector<std::string>{"B", "C", "A"}));
    // Each distance is the near plane plus whole steps, the earliest in the list being farthest: 1
    // + 3 * 120 = 361 for B, 241 for C and 121 for A.
    EXPECT_FLOAT_EQ(b->transform()->position().z, -100.0f + 361.0f);
    EXPECT_FLOAT_EQ(c->transform()->position().z, -100.0f + 241.0f);
    EXPECT_FLOAT_EQ(a->transform()->position().z, -100.0f + 121.0f);
    // The layout changes the depth alone; the dialog keeps its place across the screen.
    EXPECT_FLOAT_EQ(a->transform()->position().x, -300.0f);
}

TEST_F(DialogManagerTest, ADestroyedDialogLeavesNoFocusBehind) {
    RecDialog* a = MakeDialog("A", {0, 0}, {300, 200}, {}, /*modal=*/true);
    RecDialog* b = MakeDialog("B", {0, 0}, {300, 200});
    DialogManager* dm = MakeManager({a, b});
    ListenToTouches();
    dm->ShowDialog("B");
    dm->ShowDialog("A");
    world.Destroy(a->gameObject());
    // The destruction takes effect during this step, and the manager drops the dialog from both
    // its open and its registered ones.
    Step();
    // Unlike hiding, destroying does not pass the focus on: B stays open but gets the focus only
    // when it is touched.
    EXPECT_EQ(Focus(*dm), "none");
    EXPECT_EQ(Opened(*dm), (std::vector<std::string>{"B"}));
    EXPECT_EQ(dm->NumDialogs(), 1);
    log.clear();
    Tap(0, 0); // the modal dialog is gone: B takes the touch
    EXPECT_EQ(log.front(), "B:got focus");
    EXPECT_EQ(Focus(*dm), "B");
}

TEST_F(DialogManagerTest, AMissingCameraIsReportedNotUsed) {
    RecDialog* a = MakeDialog("A", {0, 0}, {300, 200});
    DialogManager* dm = MakeManager({a});
    // Cleared after the manager is set up, so the missing camera is first met when a touch
    // arrives.
    dm->_Camera.Reset();
    ListenToTouches();
    dm->ShowDialog("A");
    log.clear();
    engine::LogCapture capture;
    Tap(0, 0);
    EXPECT_TRUE(capture.Contains("no _Camera"));
    // Without a camera the manager cannot tell what was hit, so the down goes on to the stage
    // although the point lies on the dialog.
    EXPECT_EQ(log.front(), "down 100");
}

// Adds a confirm dialog with its two buttons and three question texts, and records each answer it
// raises.
class ConfirmTest : public DialogManagerTest {
protected:
    // The type can be replaced by a derived dialog, which then gets the same buttons, texts and
    // listener.
    template <class T = DialogConfirm>
    T* MakeConfirm() {
        T* d = MakeDialog<T>("DialogConfirm", {0, 0}, {500, 300},
                             {{"YES", {-100, -80}, {150, 60}}, {"NO", {100, -80}, {150, 60}}});
        for (const char* text : {"Restart", "Quit", "Help"}) world.CreateGameObject(text, d->transform());
        d->_TextRestart = d->transform()->Find("Restart")->gameObject();
        d->_TextQuit = d->transform()->Find("Quit")->gameObject();
        d->_TextNeedHelp = d->transform()->Find("Help")->gameObject();
        // The event belongs to the class, not to one dialog, so the listener hears an answer from
        // whichever confirm dialog raises it.
        DialogConfirm::EventButtonPressed += engine::Callback<TDialog::EButtonType, DialogConfirm::EType>::Bind(
            &answers, [this](TDialog::EButtonType b, DialogConfirm::EType t) {
                answers.push_back((b == TDialog::EButtonType::YES ? "YES " : "NO ") +
                                  std::to_string(static_cast<int>(t)));
            });
        return d;
    }
    // One entry for each answer: the button, then the number of the question, as in "YES 1" for
    // QUIT or "NO 0" for RESTART.
    std::vector<std::string> answers;
};

TEST_F(ConfirmTest, AnAnswerIsRaisedWithTheQuestionAndTheDialogHides) {
    DialogConfirm* d = MakeConfirm();
    DialogManager* dm = MakeManager({d});
    dm->ShowDialog("DialogConfirm");
    // Chooses the question: it shows the matching text object, hides the others, and sets the type
    // that goes out with the answer.
    d->InitText(DialogConfirm::EType::QUIT);
    EXPECT_FALSE(d->transform()->Find("Restart")->gameObject()->activeSelf());
    EXPECT_TRUE(d->transform()->Find("Quit")->gameObject()->activeSelf());
    // A name that is neither YES nor NO raises nothing.
    d->ButtonPressed("MAYBE");
    EXPECT_TRUE(answers.empty());
    // The middle of the YES button, so the answer takes the whole way from the touch through the
    // manager to the event.
    Tap(-100, -80);
    EXPECT_EQ(answers, (std::vector<std::string>{"YES 1"}));
    EXPECT_FALSE(dm->IsDialogVisible("DialogConfirm"));
    EXPECT_EQ(dm->NumOpenedDialogs(), 0);
}

TEST_F(ConfirmTest, TheBackKeyReleasedAnswersNoEvenWhileTheTouchHubIsOff) {
    DialogConfirm* d = MakeConfirm();
    DialogManager* dm = MakeManager({d});
    dm->ShowDialog("DialogConfirm");
    d->InitText(DialogConfirm::EType::RESTART);
    // Switches off the touch input; the dialog must still hear the back key, otherwise it could
    // not be dismissed that way.
    GameInput::SetIsActive(false);
    input.events().KeyDown(engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(answers.empty()) << "the answer comes on the release";
    input.events().KeyUp(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(answers, (std::vector<std::string>{"NO 0"}));
    EXPECT_FALSE(dm->IsDialogVisible("DialogConfirm"));
}

TEST_F(ConfirmTest, TheExitDialogStaysAfterYes) {
    auto* d = MakeConfirm<DialogConfirmExitGame>();
    DialogManager* dm = MakeManager({d});
    dm->ShowDialog("DialogConfirm");
    // YES raises the answer but leaves this dialog open, while NO closes it. InitText was not
    // called, so both answers carry the number 0.
    d->ButtonPressed("YES");
    EXPECT_TRUE(d->Visible());
    d->ButtonPressed("NO");
    EXPECT_FALSE(d->Visible());
    EXPECT_EQ(answers, (std::vector<std::string>{"YES 0", "NO 0"}));
}

} // namespace
