// The order of work in the title and end scenes and their pauses, the title
// fade-in's levels, and the interference's palette loads: each scene run on
// its own, every display access traced with its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "display_trace.h"
#include "rule_drawing.h"
#include "intro/data/end_picture.h"
#include "intro/data/interference_tables.h"
#include "intro/gfx/frame.h"
#include "intro/gfx/pacing.h"
#include "intro/scenes/scene_palette.h"
#include "intro/scenes/scenes.h"
#include "platform/bios_video.h"
#include "platform/dos_services.h"
#include "tests/support/pictures/stored_picture_decoder.h"

namespace {

using Kind = DisplayStep::Kind;
using Writes = std::multiset<std::pair<uint32_t, uint8_t>>;  // (offset, value)

DisplayTrace* tracing = nullptr;

// The trace of one program run, from its first step after the mark to its end.
std::vector<DisplayStep> traced_run(ProgramMain program, int* status) {
    VirtualPc pc;
    DisplayTrace trace(pc);
    tracing = &trace;
    *status = pc.dos.run(program, "PILMO.DAT");
    tracing = nullptr;
    auto first = std::find_if(trace.steps.begin(), trace.steps.end(),
                              [](const DisplayStep& s) { return s.kind == Kind::mark; });
    if (first == trace.steps.end()) return trace.steps;
    return {first + 1, trace.steps.end()};
}

Writes writes_of(const DisplayStep& s) {
    Writes w;
    for (size_t i = 0; i < s.offsets.size(); ++i) w.insert({s.offsets[i], s.bytes[i]});
    return w;
}

Writes column(int x, int first_row, int last_row, uint8_t value) {
    Writes w;
    for (int y = first_row; y <= last_row; ++y) w.insert({static_cast<uint32_t>(320 * y + x), value});
    return w;
}

Writes joined(std::initializer_list<Writes> parts) {
    Writes all;
    for (const Writes& p : parts) all.insert(p.begin(), p.end());
    return all;
}

// A wait that is one tick: it ends just after the next retrace began.
void expect_one_tick(const DisplayStep& wait, Nanoseconds from, const char* what, int n) {
    ASSERT_EQ(wait.kind, Kind::wait) << what << " " << n;
    EXPECT_TRUE(just_after_retrace(wait.end)) << what << " " << n;
    EXPECT_EQ(retraces_by(wait.end) - retraces_by(from), 1) << what << " " << n;
}

void title_program() {
    prepare_offscreen_frame();
    bios_set_video_mode(video_mode::graphics_320x200);
    write_black_palette();
    tracing->mark(1);
    title_scene();
    dos_terminate(0);
}

TEST(TitleSteps, FadeHoldWipeDarkenAndBoxIn343TicksAnd14Pauses) {
    int status = -1;
    const std::vector<DisplayStep> steps = traced_run(title_program, &status);
    EXPECT_EQ(status, 0);
    size_t i = 0;

    // The whole picture is drawn before the DAC, all black, is touched.
    ASSERT_EQ(steps.at(i).kind, Kind::video_memory);
    std::set<uint32_t> drawn(steps[i].offsets.begin(), steps[i].offsets.end());
    EXPECT_EQ(drawn.size(), 64000u);
    EXPECT_EQ(*drawn.rbegin(), 63999u);
    ++i;

    // The fade in: DAC writes and its pauses, up to the wipe. Step L sends
    // all 256 entries from entry 0, each component at its target or at L,
    // whichever is less, until the palette is whole.
    const std::array<uint8_t, 768> palette = title_dac();
    int level = 0;
    while (steps.at(i).kind != Kind::video_memory) {
        EXPECT_TRUE(steps[i].kind == Kind::dac_index || steps[i].kind == Kind::dac_data ||
                    steps[i].kind == Kind::wait)
            << "step " << i;
        if (steps[i].kind == Kind::dac_index) {
            ++level;
            EXPECT_EQ(steps[i].value, 0) << "fade step " << level;
            ASSERT_EQ(steps.at(i + 1).kind, Kind::dac_data) << "fade step " << level;
            std::vector<uint8_t> sent;
            for (uint8_t t : palette) sent.push_back(std::min<uint8_t>(t, static_cast<uint8_t>(level)));
            EXPECT_EQ(steps[i + 1].bytes, sent) << "fade step " << level;
        }
        ++i;
    }
    EXPECT_EQ(level, 63) << "fade steps";
    // The wait before the wipe: the fade's last pause, 10 delay_loops, and
    // the tick the wipe's first step waits for.
    const DisplayStep& hold = steps.at(i - 1);
    ASSERT_EQ(hold.kind, Kind::wait);
    int64_t after_pauses = blanking_starts_between(steps.at(i - 2).end, hold.end) - 5 * fade_step_blanking_starts -
                           10 * delay_loop_blanking_starts;
    EXPECT_GE(after_pauses, 1);
    EXPECT_LE(after_pauses, blanking_starts_per_frame);
    EXPECT_TRUE(just_after_retrace(hold.end));
    int ticks = 1;

    // The wipe: each step waits for its tick, then draws its two columns.
    for (int d = 0; d <= 318; d += 2) {
        if (d > 0) {
            expect_one_tick(steps.at(i), steps.at(i - 1).end, "wipe step", d / 2);
            ++i;
            ++ticks;
        }
        const DisplayStep& draw = steps.at(i);
        ASSERT_EQ(draw.kind, Kind::video_memory) << "wipe step " << d / 2;
        EXPECT_TRUE(just_after_retrace(draw.begin)) << "wipe step " << d / 2;
        EXPECT_EQ(writes_of(draw), joined({column(d, 0, 99, 15), column(d + 1, 0, 99, 15),
                                           column(318 - d, 100, 199, 15), column(319 - d, 100, 199, 15)}))
            << "wipe step " << d / 2;
        ++i;
    }

    // Four delay_loops, and no tick, before the colour 15 fade.
    ASSERT_EQ(steps.at(i).kind, Kind::wait);
    EXPECT_EQ(blanking_starts_between(steps.at(i - 1).end, steps[i].end), 4 * delay_loop_blanking_starts);
    ++i;

    // Colour 15 fades to the ground, one entry and one tick a step.
    uint8_t red = 63, green = 63, blue = 63;
    for (int s = 0; s < 63; ++s) {
        if (red > 20) --red;
        if (green > 20) --green;
        if (blue > 36) --blue;
        ASSERT_EQ(steps.at(i).kind, Kind::dac_index) << "darkening step " << s;
        EXPECT_EQ(steps[i].value, 15) << "darkening step " << s;
        ASSERT_EQ(steps.at(i + 1).kind, Kind::dac_data) << "darkening step " << s;
        EXPECT_EQ(steps[i + 1].bytes, (std::vector<uint8_t>{red, green, blue})) << "darkening step " << s;
        expect_one_tick(steps.at(i + 2), steps[i + 1].end, "darkening step", s);
        i += 3;
        ++ticks;
    }

    // The box: each step draws its two columns, then waits for its tick.
    for (int w = 0; w < 120; ++w) {
        const DisplayStep& draw = steps.at(i);
        ASSERT_EQ(draw.kind, Kind::video_memory) << "box step " << w;
        EXPECT_TRUE(just_after_retrace(draw.begin)) << "box step " << w;
        EXPECT_EQ(writes_of(draw), joined({column(318 - w, 84, 193, 1), column(319 - w, 84, 84, 1),
                                           column(319 - w, 193, 193, 1), column(319 - w, 85, 192, 0)}))
            << "box step " << w;
        expect_one_tick(steps.at(i + 1), draw.end, "box step", w);
        i += 2;
        ++ticks;
    }
    EXPECT_EQ(i, steps.size()) << "nothing after the last tick";
    EXPECT_EQ(ticks, 343);
}

void interference_program() {
    prepare_offscreen_frame();
    bios_set_video_mode(video_mode::graphics_320x200);
    tracing->mark(1);
    interference_scene();
    dos_terminate(0);
}

// The ramp as the program starts with it: the scene fades it in place.
const GreyRamp full_ramp = grey_ramp_palette;

void end_program() {
    tracing->mark(1);
    end_scene();
}

// The bytes sent to the DAC, not only the colours it keeps: black, the ramp,
// then from step 351 on a fade a step, 31 that take 8 from every byte above
// 8 and the last, which finds nothing left; each from entry 0.
TEST(InterferenceSteps, EachPaletteLoadSendsTheWholeRampShiftedFromEntryZero) {
    const GreyRamp earlier = grey_ramp_palette;  // another test's run may have faded it
    grey_ramp_palette = full_ramp;
    int status = -1;
    const std::vector<DisplayStep> steps = traced_run(interference_program, &status);
    grey_ramp_palette = earlier;
    EXPECT_EQ(status, 0);

    std::vector<std::vector<uint8_t>> loads;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i].kind == Kind::dac_index) {
            EXPECT_EQ(steps[i].value, 0) << "step " << i;
            ASSERT_EQ(steps[i + 1].kind, Kind::dac_data) << "step " << i;
            loads.push_back(steps[i + 1].bytes);
        }
    }
    ASSERT_EQ(loads.size(), 34u);
    EXPECT_EQ(loads[0], std::vector<uint8_t>(768, 0));
    std::vector<int> ramp(std::begin(full_ramp.bytes), std::end(full_ramp.bytes));
    for (size_t n = 1; n < loads.size(); ++n) {
        std::vector<uint8_t> sent;
        for (int& v : ramp) sent.push_back(static_cast<uint8_t>(v >> 2));
        ASSERT_EQ(loads[n], sent) << "load " << n;
        for (int& v : ramp)
            if (v > 8) v -= 8;
    }
}

TEST(EndSteps, TextModeTwoPausesThePictureItsPaletteTenPausesTextMode) {
    int status = -1;
    const std::vector<DisplayStep> steps = traced_run(end_program, &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(steps.size(), 8u);

    EXPECT_EQ(steps[0].kind, Kind::mode_set);
    EXPECT_EQ(steps[0].value, 0x03);
    ASSERT_EQ(steps[1].kind, Kind::wait);
    EXPECT_EQ(blanking_starts_between(steps[0].end, steps[1].end), 2 * delay_loop_blanking_starts);
    EXPECT_EQ(steps[2].kind, Kind::mode_set);
    EXPECT_EQ(steps[2].value, 0x13);

    // The picture, decoded onto the screen, before its palette.
    DecodedPicture picture = decode_stored_picture(end_picture, end_picture_size);
    ASSERT_EQ(picture.error, "");
    ASSERT_EQ(steps[3].kind, Kind::video_memory);
    std::vector<uint8_t> screen(64000, 0);
    for (size_t k = 0; k < steps[3].offsets.size(); ++k) {
        ASSERT_LT(steps[3].offsets[k], 64000u);
        screen[steps[3].offsets[k]] = steps[3].bytes[k];
    }
    EXPECT_EQ(screen, picture.pixels);

    // One run of all 256 entries from entry 0, at once: no fade.
    EXPECT_EQ(steps[4].kind, Kind::dac_index);
    EXPECT_EQ(steps[4].value, 0);
    ASSERT_EQ(steps[5].kind, Kind::dac_data);
    std::vector<uint8_t> dac;
    for (uint8_t component : picture.palette) dac.push_back(static_cast<uint8_t>(component >> 2));
    EXPECT_EQ(steps[5].bytes, dac);

    ASSERT_EQ(steps[6].kind, Kind::wait);
    EXPECT_EQ(blanking_starts_between(steps[5].end, steps[6].end), 10 * delay_loop_blanking_starts);
    EXPECT_EQ(steps[7].kind, Kind::mode_set);
    EXPECT_EQ(steps[7].value, 0x03);
}

}  // namespace
