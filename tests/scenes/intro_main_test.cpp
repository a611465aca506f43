// intro_main itself, as the program runs it: the real intro module shows
// frame for frame what the scenes show when run one after another in their
// order (the shared run the other scene tests read). The module is loaded
// as native code, a fresh copy beside the scenes this test links.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "intro_run.h"
#include "platform/host/virtual_pc.h"
#include "platform/host/native/native_program.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {

uint16_t exec_result = 0xFFFF;
void start_the_intro() {
    VirtualPc& pc = VirtualPc::current();
    pc.dos.resize(pc.dos.current_psp(), 0x1000);  // room for the intro, as the launcher makes it
    exec_result = pc.dos.exec("pilmo.dat", 0);
    pc.dos.terminate(0);
}

TEST(IntroMain, RunsTheScenesInTheirOrderFrameForFrame) {
    const IntroRun& scenes = intro_run();
    TempFolder folder;
    std::string error;
    std::unique_ptr<NativeProgram> intro = NativeProgram::load(NATIVE_INTRO, error);
    ASSERT_TRUE(intro) << error;
    size_t frames = 0, first_different = 0;
    bool different = false;
    {
        VirtualPc pc(folder.path());
        pc.dos.add_builtin_program("pilmo.dat", intro->main(), intro->paragraphs());
        pc.machine.vga.set_frame_listener([&](const VideoFrame& f) {
            if (!different && (frames >= scenes.frames.size() || f.kind != scenes.frames[frames].kind ||
                               f.display_start != scenes.frames[frames].display_start ||
                               f.dac != scenes.frames[frames].dac || f.pixels != scenes.frames[frames].pixels)) {
                different = true;
                first_different = frames;
            }
            ++frames;
        });
        EXPECT_EQ(pc.dos.run(start_the_intro, "PARENT.COM"), 0);
    }
    EXPECT_EQ(exec_result, 0);
    EXPECT_FALSE(different) << "first different frame " << first_different;
    EXPECT_EQ(frames, scenes.frames.size());
}

}  // namespace
