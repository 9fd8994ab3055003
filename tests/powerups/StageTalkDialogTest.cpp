// The stage's message dialogs: the general's box with its close rules, the in-place swap of a task
// page and the end-of-message event; the help picture's closing order; the countdown.
#include "StageTalkFixture.h"

#include "engine/input/KeyCode.h"

using namespace talk_test;

namespace {

// Drives the stage's dialogs through the GUI root and the simulated clock, and checks what a
// player or script would notice. The fixture builds a fresh world for each of its tests; a test
// shows a page, steps enough frames for the fades, taps or presses back, then reads the dialog's
// state and the events raised. A box opens dialog first and text second, and closes in the reverse
// order, so the step lengths are multiples of kFade and decide which phase a tap meets. The text
// wrapping is checked alone, without a world.
TEST_F(StageTalkTest, EachKindOfPageClosesOnlyTheWayItShould) {
    enum class How { TapWhileScalingIn, TapWhenShown, BackWhenShown };
    struct Row {
        DialogGeneral::EMessageType kind;
        How how;
        // One flag sets three expectations: what the back handler returns, whether one end event
        // comes, and whether the box is gone afterwards.
        bool closes;
    };
    const Row rows[] = {
        {DialogGeneral::TASK_TO_DO, How::TapWhenShown, false},
        {DialogGeneral::TASK_TO_DO, How::BackWhenShown, false},
        {DialogGeneral::HURRY_UP, How::TapWhenShown, false},
        {DialogGeneral::TASK_FAILED, How::TapWhenShown, false},
        {DialogGeneral::MESSAGE, How::TapWhileScalingIn, false},
        {DialogGeneral::MESSAGE, How::TapWhenShown, true},
        {DialogGeneral::MESSAGE, How::BackWhenShown, true},
        {DialogGeneral::TASK_COMPLETED, How::TapWhileScalingIn, true},
        {DialogGeneral::TASK_COMPLETED, How::BackWhenShown, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + " " + std::to_string(static_cast<int>(r.how)));
        gui->ShowDialogGeneral(true, "TEST_PAGE_A", r.kind);
        // The dialog arrives, then its text starts to scale in.
        StepSeconds(kFade + 0.1f);
        ASSERT_TRUE(general->IsActive());
        // At 0.6 s the text is only 0.1 s into its 0.5 s scale-in; another kFade brings it to 1.1
        // s, fully shown.
        if (r.how != How::TapWhileScalingIn) StepSeconds(kFade);
        // The counter runs on across rows, and the script's close at the end of a row can raise an
        // end event too, so only the difference counts.
        const int before = ends.ends;
        if (r.how == How::BackWhenShown) EXPECT_EQ(general->EvBtnBackPressed(), r.closes);
        else TapBox();
        StepSeconds(2.0f * kFade);
        EXPECT_EQ(ends.ends - before, r.closes ? 1 : 0);
        EXPECT_EQ(general->Visible(), !r.closes);
        // Whatever stayed up is closed by the script before the next row.
        gui->HideDialogGeneral();
        StepSeconds(2.0f * kFade + 0.1f);
        ASSERT_FALSE(general->Visible());
    }
}

TEST_F(StageTalkTest, ATapBesideTheBoxIsIgnoredAndTheTextIsLocalized) {
    ShowPage("TEST_PAGE_A", DialogGeneral::MESSAGE);
    EXPECT_EQ(general->GetText(), "Page A");
    // The box covers x 440 to 840 and y 100 to 220 on the screen, so this point misses it on both
    // axes.
    Tap(100.0f, 650.0f);
    StepSeconds(1.0f);
    EXPECT_EQ(ends.ends, 0);
    EXPECT_EQ(general->CurrentMessage(), DialogGeneral::MESSAGE);
    // Localized first, then filled.
    gui->ShowDialogGeneral(false, "TEST_COUNT", DialogGeneral::MESSAGE, 7);
    // No frame is stepped after the call, so the new text must be in place as soon as
    // ShowDialogGeneral returns.
    EXPECT_EQ(general->GetText(), "You got 7 coins");
}

TEST_F(StageTalkTest, ATaskPageIsSwappedInPlaceForItsClosableCompletedPage) {
    ShowPage("TEST_PAGE_A", DialogGeneral::TASK_TO_DO);
    EXPECT_FALSE(general->_ButtonOk->enabled()) << "no OK sign on a task";
    // The task is done: the script swaps the page; the box stays up and nothing ends.
    gui->ShowDialogGeneral(false, "TEST_DONE", DialogGeneral::TASK_COMPLETED);
    StepSeconds(1.5f);
    EXPECT_TRUE(general->IsActive());
    EXPECT_TRUE(general->TextShown());
    EXPECT_EQ(general->GetText(), "Well done!");
    EXPECT_TRUE(general->_ButtonOk->enabled());
    // The swap must not count as an end, or a script waiting for the event would move on before
    // the player has read the completed page.
    EXPECT_EQ(ends.ends, 0);
    TapBox();
    StepSeconds(2.0f * kFade);
    EXPECT_EQ(ends.ends, 1);
}

TEST_F(StageTalkTest, TheEndOfAMessageComesAfterTheTextHasGoneAndTheNextPageScalesInAfresh) {
    // A script that shows its next page from the end event, as every script does.
    struct Script {
        GUICamera* gui;
        std::vector<std::string> seen;
        DialogGeneral* general;
        void OnEnd() {
            seen.push_back(general->TextShown() ? "text still shown" : "text gone");
            // The entry is pushed first, so the size is 1 only at the first end. Without this
            // check each later close would open page B again.
            if (seen.size() == 1) gui->ShowDialogGeneral(true, "TEST_PAGE_B", DialogGeneral::MESSAGE);
        }
    } script{gui, {}, general};
    DialogGeneral::EventMessageEndShow += engine::Callback<>(&script, &Script::OnEnd);
    ShowPage("TEST_PAGE_A", DialogGeneral::MESSAGE);
    TapBox();
    // 36 frames: past the 0.5 s text fade that raises the event, but too early for page B's text
    // to appear.
    StepSeconds(kFade + 0.1f);
    ASSERT_EQ(script.seen, std::vector<std::string>{"text gone"});
    // The next page: the text box waits hidden while the dialog turns round and comes back.
    EXPECT_EQ(general->GetText(), "Page B");
    EXPECT_FALSE(general->TextShown());
    StepSeconds(3.0f * kFade);
    EXPECT_TRUE(general->TextShown());

    // Closing by the script: an event when the text had to go, none when it was already gone.
    gui->HideDialogGeneral();
    StepSeconds(2.0f * kFade);
    // The second entry comes from this close; OnEnd opens nothing now, so the box stays closed for
    // the repeated hide below.
    EXPECT_EQ(script.seen.size(), 2u);
    gui->HideDialogGeneral();
    StepSeconds(2.0f * kFade);
    EXPECT_EQ(script.seen.size(), 2u);
}

TEST_F(StageTalkTest, ClosingTheHelpPictureRaisesItsEventsInOrder) {
    struct Order {
        std::vector<std::string> lines;
        void Ok() { lines.push_back("ok"); }
        void Hidden() { lines.push_back("hidden"); }
        void Showed(bool b) { lines.push_back(b ? "showed" : "unshowed"); }
    } order;
    DialogTutorial::EventBtnOkPressed += engine::Callback<>(&order, &Order::Ok);
    DialogTutorial::EventDialogEndHidng += engine::Callback<>(&order, &Order::Hidden);
    DialogTutorial::EventTutorialShowed += engine::Callback<bool>(&order, &Order::Showed);
    gui->ShowDialogTutorial(true, MenuHelp::MONSTER_RED_NORMAL);
    StepSeconds(kFade + 0.1f);
    // An assert, because the next checks index both pictures.
    ASSERT_EQ(tutorial->_Tutorial.size(), 2u);
    EXPECT_FALSE(tutorial->_Tutorial[0]._TutorialObject->activeSelf());
    EXPECT_TRUE(tutorial->_Tutorial[1]._TutorialObject->activeSelf()) << "page 1 is the red normal monster";
    // A press reported under another name must neither close the picture nor raise an event.
    tutorial->ButtonPressed("Somewhere");
    EXPECT_EQ(order.lines, std::vector<std::string>{"showed"});
    tutorial->ButtonPressed("Ekran");
    // The extra parentheses keep the commas in the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(order.lines, (std::vector<std::string>{"showed", "ok"})) << "the OK event comes at once";
    StepSeconds(kFade + 0.1f);
    EXPECT_EQ(order.lines, (std::vector<std::string>{"showed", "ok", "hidden", "unshowed"}));
}

TEST_F(StageTalkTest, TheCountdownShowsMinutesAndSecondsRoundedUpAndEndsAtZero) {
    struct Row {
        int seconds;
        const char* text;
    };
    for (const Row& r :
         {Row{30, "00:30"}, Row{0, "00:00"}, Row{59, "00:59"}, Row{60, "01:00"}, Row{120, "02:00"}, Row{-3, "00:00"}})
        EXPECT_EQ(DialogTimer::Format(r.seconds), r.text) << r.seconds;

    timer->SetTimer(2.0f);
    EXPECT_EQ(timer->Text(), "00:02");
    EXPECT_FALSE(timer->Enable()) << "setting does not start it";
    // Half a second passes with the timer off, and no time may be lost.
    Step(30);
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 2.0f);
    timer->Enable(true);
    Step(20);
    EXPECT_EQ(timer->Text(), "00:02") << "1.67 s left reads as 2";
    // 70 frames have run in all, so about 0.83 s is left, which rounds up to 1.
    Step(50);
    EXPECT_EQ(timer->Text(), "00:01");
    // 130 frames make about 2.17 s, a little beyond the 2 s set, so float rounding cannot leave a
    // remainder.
    Step(60);
    EXPECT_EQ(timer->Text(), "00:00");
    EXPECT_FALSE(timer->Enable()) << "it stops itself";
}

TEST(DialogGeneralText, LongLinesBreakAtSpacesAndKeepTheirOwnBreaks) {
    struct Row {
        const char* in;
        int width;
        const char* out;
    };
    // "one two" is exactly 7 long and fits, and the space at the break becomes the newline. Width
    // 0 turns wrapping off, and a word longer than the width stays whole.
    for (const Row& r : {Row{"one two three", 7, "one two\nthree"}, Row{"one two three", 0, "one two three"},
                         Row{"unbreakable word", 4, "unbreakable\nword"}, Row{"ab\ncd ef", 4, "ab\ncd\nef"},
                         Row{"", 5, ""}, Row{"zażółć gęś", 6, "zażółć\ngęś"}})
        EXPECT_EQ(DialogGeneral::WrapLines(r.in, r.width), r.out) << r.in << " / " << r.width;
}

} // namespace
