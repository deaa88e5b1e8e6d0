/*
 * Tests DesignerHandoff against FakeDesigner, which provides a private X display, windows with a
 * chosen WM_CLASS, and a reader for the shared block. The first test opens a hand-off and checks
 * that it picks the window with the default class even when another window exists. It then checks
 * the block contents: the callback's value at offset 0, the window id at 4, two numbers at 8 and
 * 12, a length byte at 16, and the text from 17. Each report must send one client message to that
 * window, and resetting the hand-off must remove the block. The second test checks that open fails
 * without a matching window, without DISPLAY, or with an unreachable display.
 */
#include "FakeDesigner.h"

#include "services/DesignerHandoff.h"

#include <gtest/gtest.h>

using quorix::services::DesignerHandoff;
using quorix::test::FakeDesigner;

namespace {

TEST(DesignerHandoff, BlockAndMessageReachTheDesignersWindow)
{
    FakeDesigner designer;
    ASSERT_TRUE(designer.ok()) << "Xvfb did not start";
    designer.createWindow("SomethingElse");
    const uint32_t window = designer.createWindow();
    // No block exists yet, so anything read later was created by this hand-off.
    ASSERT_FALSE(FakeDesigner::block());

    auto handoff = DesignerHandoff::open([] { return 0x1234567u; });
    ASSERT_TRUE(handoff);
    EXPECT_EQ(handoff->designerWindow(), window);
    auto opened = FakeDesigner::block();
    ASSERT_TRUE(opened);
    EXPECT_EQ(FakeDesigner::le32(*opened, 0), 0x1234567u);
    EXPECT_EQ(FakeDesigner::le32(*opened, 4), window);
    // Nothing is sent before an error.
    EXPECT_FALSE(designer.waitForMessage(100));

    // A 300-character text arrives as its first 255 characters.
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += char('a' + i % 26);
    // The -1 is stored as its 32-bit two's complement, 0xFFFFFFFF at offset 12.
    handoff->reportScriptError(text, 12, -1);
    const auto message = designer.waitForMessage(5000);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->window, window);
    EXPECT_EQ(message->format, 32);
    EXPECT_EQ(designer.atomName(message->type), "TessaroErrors");
    EXPECT_EQ(message->data.data32[0], 0x0401u);
    EXPECT_EQ(message->data.data32[1], 0u);
    EXPECT_EQ(message->data.data32[2], 0u);
    const QByteArray block = *FakeDesigner::block();
    EXPECT_EQ(FakeDesigner::le32(block, 8), 12u);
    EXPECT_EQ(FakeDesigner::le32(block, 12), 0xFFFFFFFFu);
    // The length byte is capped at 255, and only that many characters are copied from offset 17.
    EXPECT_EQ(uint8_t(block[16]), 255);
    EXPECT_EQ(block.mid(17, 255), text.left(255));

    // A shorter text later: its own length, the rest of the block as it was.
    handoff->reportScriptError("short", 1, 2);
    ASSERT_TRUE(designer.waitForMessage(5000));
    const QByteArray again = *FakeDesigner::block();
    EXPECT_EQ(uint8_t(again[16]), 5);
    EXPECT_EQ(again.mid(17, 5), "short");
    EXPECT_EQ(FakeDesigner::le32(again, 8), 1u);
    EXPECT_EQ(FakeDesigner::le32(again, 12), 2u);

    // The block this engine made goes with the hand-off.
    handoff.reset();
    EXPECT_FALSE(FakeDesigner::block());
}

TEST(DesignerHandoff, NothingWithoutTheDesignersWindowOrWithoutADisplay)
{
    {
        FakeDesigner designer;
        ASSERT_TRUE(designer.ok()) << "Xvfb did not start";
        // Classes that only extend or shorten the default "TfrmMainTSR" must not match, so the
        // class is compared in full.
        designer.createWindow("TfrmMainTSRX");
        designer.createWindow("TfrmMain");
        bool asked = false;
        EXPECT_FALSE(DesignerHandoff::open([&] {
            asked = true;
            return 1u;
        }));
        // Without a window, open returns before calling the callback and before creating a block.
        EXPECT_FALSE(asked);
        EXPECT_FALSE(FakeDesigner::block());
    }
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    EXPECT_FALSE(DesignerHandoff::open([] { return 1u; }));
    EXPECT_FALSE(FakeDesigner::block());
    // A display number with no server behind it must fail in the same way as having no DISPLAY at
    // all.
    qputenv("DISPLAY", ":9999");
    EXPECT_FALSE(DesignerHandoff::open([] { return 1u; }));
    // Restores DISPLAY as it was, unsetting it if it had been empty.
    if (display.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);
}

} // namespace
