// SDL events into a frame's input: one pointer from mouse or finger, keys, focus, size, quit, typing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/SdlInputSource.h"

using namespace tvm;

namespace {

// Each test queues SDL events with the static helpers, then calls frame(), and the engine reads
// the queue through the source it was given. Events queued before one frame() call are all waiting
// for that frame, so the grouping of the calls is part of each test.
class SdlInputSourceTest : public ::testing::Test {
protected:
    SdlInputSourceTest() : source(engine) {
        // The expected positions follow from this size: mouse y is turned over as 599 - y, and
        // finger fractions are multiplied by 1067 and 600.
        engine.setScreenSize(1067, 600);
        engine.setInputSource(&source);
        // SDL's queue belongs to the whole process, so events left by an earlier test would
        // otherwise show up in this test's first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
    // negative value is an error.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data sit in different members of the SDL_Event union. Every other type
        // passed here is filled in as a left button event.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // x and y are fractions of the window, from 0 to 1 with y down, as SDL reports touches.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    static void key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    static void window(Uint8 event, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        push(e);
    }
    void frame() { engine.runFrame(1.0 / 60); }
    Input& input() { return engine.input(); }

    // Must stay declared before source, whose constructor takes it: members are built in
    // declaration order.
    Engine engine;
    SdlInputSource source;
};

TEST_F(SdlInputSourceTest, MouseIsThePointerWithTheOriginAtTheBottomLeft) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    frame();
    EXPECT_TRUE(input().pointerPressed());
    EXPECT_TRUE(input().pointerHeld());
    // SDL counts y down from the top, so row 50 of 600 becomes 600 - 1 - 50 = 549.
    EXPECT_EQ(input().position(), (Vec2{100, 549}));

    mouse(SDL_MOUSEMOTION, 300, 0);
    frame();
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_FALSE(input().pointerPressed());
    EXPECT_EQ(input().position(), (Vec2{300, 599}));

    mouse(SDL_MOUSEBUTTONUP, 310, 599);
    frame();
    EXPECT_TRUE(input().pointerReleased());
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_EQ(input().position(), (Vec2{310, 0}));
}

TEST_F(SdlInputSourceTest, ATouchCountsOnceAndOnlyTheFirstFingerIsThePointer) {
    // 0.25 x 1067 = 266.75 across and (1 - 0.75) x 600 = 150 up. Unlike a mouse pixel, a fraction
    // loses no 1 when turned over.
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f);
    mouse(SDL_MOUSEBUTTONDOWN, 999, 999, SDL_TOUCH_MOUSEID);  // the same touch, as SDL also reports it
    frame();
    EXPECT_TRUE(input().pointerPressed());
    EXPECT_NEAR(input().position().x, 266.75f, 1e-3);
    EXPECT_NEAR(input().position().y, 150, 1e-3);

    finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f);  // a second finger
    mouse(SDL_MOUSEMOTION, 5, 5, SDL_TOUCH_MOUSEID);
    // Finger 8 lifting must not release the pointer, which still belongs to finger 7.
    finger(SDL_FINGERUP, 8, 0.9f, 0.1f);
    frame();
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_FALSE(input().pointerReleased());
    EXPECT_NEAR(input().position().x, 266.75f, 1e-3);

    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 999, 999, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(input().pointerReleased());
    EXPECT_NEAR(input().position().x, 533.5f, 1e-3);
    EXPECT_NEAR(input().position().y, 300, 1e-3);
}

TEST_F(SdlInputSourceTest, AQuickTapIsHeldInItsFirstFrameAndReleasedInTheNext) {
    // Both taps are queued before the first frame. Taking all four events at once would lose the
    // presses, so a release has to wait for the frame after its press, and the second tap waits
    // behind the first.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    mouse(SDL_MOUSEBUTTONUP, 12, 10);
    mouse(SDL_MOUSEBUTTONDOWN, 40, 10);
    mouse(SDL_MOUSEBUTTONUP, 41, 10);
    struct Expected {
        bool pressed, held, released;
        float x;
    };
    // One row a frame, each with the x of the event that frame used. The fifth finds nothing left,
    // so the pointer rests at 41.
    const Expected frames[] = {{true, true, false, 10}, {false, false, true, 12}, {true, true, false, 40},
                               {false, false, true, 41}, {false, false, false, 41}};
    for (const Expected& f : frames) {
        frame();
        SCOPED_TRACE("frame " + std::to_string(engine.frameCount()));
        EXPECT_EQ(input().pointerPressed(), f.pressed);
        EXPECT_EQ(input().pointerHeld(), f.held);
        EXPECT_EQ(input().pointerReleased(), f.released);
        EXPECT_EQ(input().position().x, f.x);
    }
}

TEST_F(SdlInputSourceTest, EscapeAndTheAndroidBackKeyAreBack) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        key(k);
        frame();
        EXPECT_TRUE(input().backPressed());
        key(k, true);  // held down: not another press
        frame();
        EXPECT_FALSE(input().backPressed());
    }
}

TEST_F(SdlInputSourceTest, TypingGoesToTheTextHandler) {
    std::vector<std::string> got;
    source.setTextHandler([&](const TextEvent& e) {
        switch (e.kind) {
            case TextEvent::Kind::Text: got.push_back("text " + e.text); break;
            case TextEvent::Kind::Backspace: got.push_back("backspace"); break;
            case TextEvent::Kind::Enter: got.push_back("enter"); break;
        }
    });
    source.setTextInput(true);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL carries typed text as UTF-8 in a fixed array; SDL_strlcpy cuts to fit and always
    // terminates it.
    SDL_strlcpy(e.text.text, "é", sizeof e.text.text);
    push(e);
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE, true);  // held backspace keeps deleting
    key(SDLK_RETURN);
    frame();
    EXPECT_EQ(got, (std::vector<std::string>{"text é", "backspace", "backspace", "enter"}));
    EXPECT_FALSE(input().backPressed());

    // Also drops the lambda, which refers to the local got, before got goes out of scope.
    source.setTextHandler(nullptr);
    key(SDLK_BACKSPACE);
    frame();  // no handler: ignored
}

TEST_F(SdlInputSourceTest, FocusSizeAndQuitReachTheEngine) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    frame();
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    // An empty optional is not equal to false, so this checks both that a change was reported and
    // that it was a loss.
    EXPECT_EQ(input().focusChange(), false);
    EXPECT_TRUE(input().pointerReleased()) << "a release we will never hear of must not leave the pointer held";

    window(SDL_WINDOWEVENT_FOCUS_LOST);  // reported twice, seen once
    frame();
    EXPECT_FALSE(input().focusChange().has_value());
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    EXPECT_EQ(input().focusChange(), true);

    window(SDL_WINDOWEVENT_SIZE_CHANGED, 2400, 1080);
    frame();
    EXPECT_EQ(engine.screenWidth(), 2400);
    EXPECT_EQ(engine.screenHeight(), 1080);
    mouse(SDL_MOUSEBUTTONDOWN, 0, 0);
    frame();
    // 1080 - 1 - 0 = 1079: the flip uses the new height, not the 600 set at the start.
    EXPECT_EQ(input().position(), (Vec2{0, 1079}));

    EXPECT_FALSE(engine.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    frame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
