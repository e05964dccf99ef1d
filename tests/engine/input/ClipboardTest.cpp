/*
 * Checks that copied text is kept in the process without a window and is also passed to SDL once
 * video is up.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"

namespace {

TEST(Clipboard, KeepsTheTextWithoutAWindow) {
    engine::Clipboard::Reset();
    EXPECT_FALSE(engine::Clipboard::HasText());
    engine::Clipboard::SetText(R"({"unit1":{"cost":12.5}})");
    EXPECT_TRUE(engine::Clipboard::HasText());
    EXPECT_EQ(engine::Clipboard::Text(), R"({"unit1":{"cost":12.5}})");
    // Resetting input clears the clipboard as well.
    engine::Input::Reset();
    EXPECT_FALSE(engine::Clipboard::HasText()) << "a fresh run starts with nothing copied";
}

TEST(Clipboard, HandsTheTextToTheSystemThroughSdl) {
    // Machines without SDL video skip the test instead of failing it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    engine::Clipboard::SetText("copied by the unit editor");
    char* system = SDL_GetClipboardText();
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system, "copied by the unit editor");
    // SDL_GetClipboardText returns memory that the caller must release with SDL_free.
    SDL_free(system);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    engine::Clipboard::Reset();
}

} // namespace
