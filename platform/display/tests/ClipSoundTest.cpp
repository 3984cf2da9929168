#include <cstdlib>
#include <cstring>
#include <string>

#include "DisplayFixture.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Sound.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"

using Clipboard = DisplayTest;

TEST_F(Clipboard, TextInAndOutWithItsOwner) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10, RGB(0, 0, 0));
    const char* text = "NIFTY\t12,345.50\r\n\x80 100";
    ASSERT_TRUE(OpenClipboard(w));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(mem), text, std::strlen(text) + 1);
    GlobalUnlock(mem);
    EXPECT_NE(SetClipboardData(CF_TEXT, mem), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), w);
    EXPECT_TRUE(platform::display::OwnsClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // only while open
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE got = GetClipboardData(CF_TEXT);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), text);
    CloseClipboard();
    std::string direct;
    ASSERT_TRUE(platform::display::GetClipboardText(direct));
    EXPECT_EQ(direct, text);
}

using Sounds = DisplayTest;

TEST_F(Sounds, PlayedAndBeepsAreLoggedAndEscapesRefused) {
    const testsupport::TempFolder folder("vran_snd");
    ASSERT_FALSE(folder.path.empty());
    const std::string tmpl = folder.path;
    platform::SetDriveMap({{'C', tmpl}});
    platform::display::ClearSoundLog();
    EXPECT_TRUE(PlaySound("C:\\sounds\\alert.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(MessageBeep(static_cast<UINT>(-1)));
    EXPECT_FALSE(PlaySound("C:\\..\\..\\etc\\passwd", nullptr, SND_FILENAME | SND_ASYNC));
    auto log = platform::display::SoundLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, platform::display::SoundEvent::kFile);
    EXPECT_EQ(log[0].file, tmpl + "/sounds/alert.wav");
    EXPECT_EQ(log[1].kind, platform::display::SoundEvent::kBeep);
    platform::ResetDriveMap();
}
