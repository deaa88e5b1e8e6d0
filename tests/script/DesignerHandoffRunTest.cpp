// The designer's test run: a compile error of a project started with "/debug" while the
// designer's window is open reaches that window; without the window nothing is made.
#include "FakeDesigner.h"
#include "ScriptProject.h"

using namespace quorix;
using namespace quorix::test;

namespace {

TEST(DesignerHandoffRun, CompileErrorOfADebugRunReachesTheDesignersWindow)
{
    FakeDesigner designer;
    ASSERT_TRUE(designer.ok()) << "Xvfb did not start";
    const uint32_t window = designer.createWindow();

    ScriptProject p;
    p.writeForms();
    p.writeScript("begin\n  x := ;\nend.\n");
    p.t.engine().DebugMode = true;
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    const auto message = designer.waitForMessage(5000);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->window, window);
    EXPECT_EQ(message->data.data32[0], 0x0401u);
    const auto block = FakeDesigner::block();
    ASSERT_TRUE(block);
    EXPECT_EQ(FakeDesigner::le32(*block, 0), uint32_t(p.main()->winId()));
    EXPECT_EQ(FakeDesigner::le32(*block, 4), window);
    EXPECT_EQ(FakeDesigner::le32(*block, 8), 2u);
    EXPECT_EQ(FakeDesigner::le32(*block, 12), 8u);
    const QByteArray text = "Expression expected but ';' found";
    EXPECT_EQ(uint8_t((*block)[16]), text.size());
    EXPECT_EQ(block->mid(17, text.size()), text);
    // The engine's own box shows the error as well.
    ASSERT_EQ(p.boxes("Script error").size(), 1u);
    EXPECT_EQ(p.boxes("Script error")[0].text, text + " at 2:8");
    // The block goes with the main window.
    p.stop();
    EXPECT_FALSE(FakeDesigner::block());
}

TEST(DesignerHandoffRun, NoDesignerWindowOrNoDebugSwitchMeansNoBlockAndNoMessage)
{
    FakeDesigner designer;
    ASSERT_TRUE(designer.ok()) << "Xvfb did not start";
    {
        ScriptProject p;
        p.writeForms();
        p.writeScript("begin\n  x := ;\nend.\n");
        p.t.engine().DebugMode = true;
        ASSERT_EQ(p.start(), InitOutcome::Ready);
        EXPECT_FALSE(FakeDesigner::block());
        EXPECT_EQ(p.boxes("Script error").size(), 1u);
    }
    // The designer is open, but the run is no debug run.
    designer.createWindow();
    ScriptProject p;
    p.writeForms();
    p.writeScript("begin\n  x := ;\nend.\n");
    ASSERT_EQ(p.start(), InitOutcome::Ready);
    EXPECT_FALSE(FakeDesigner::block());
    EXPECT_FALSE(designer.waitForMessage(300));
    EXPECT_EQ(p.boxes("Script error").size(), 1u);
}

} // namespace
