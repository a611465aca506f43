// frames.raw's records of what changed, written by the recorder's writer
// and read back whole by its reader: made-up frames, damaged records, and
// every frame of the intro against the picture the VGA showed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/recorder/final_key.h"
#include "app/recorder/frame_log.h"
#include "app/recorder/frame_records.h"
#include "app/session/built_in_intro.h"
#include "app/session/launcher_session.h"
#include "recorded_files.h"
#include "tests/support/temp_folder/temp_folder.h"
#include "tools/support/xorshift.h"

namespace {
namespace fs = std::filesystem;

// A picture of the given size, its pixels and DAC from the generator.
VideoFrame random_frame(Xorshift32& random, uint16_t width = 320, uint16_t height = 200) {
    VideoFrame frame;
    frame.kind = VideoFrame::Kind::chained;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(size_t{width} * height);
    for (uint8_t& p : frame.pixels) p = static_cast<uint8_t>(random.next() >> 24);
    for (uint8_t& c : frame.dac) c = static_cast<uint8_t>(random.next() >> 26);
    return frame;
}

uint8_t& pixel(VideoFrame& frame, int x, int y) { return frame.pixels[size_t(y) * frame.width + x]; }

// A picture whose every row differs from every other one in every pixel,
// and from itself moved by a row.
VideoFrame pattern_frame() {
    Xorshift32 random(2024);
    VideoFrame frame = random_frame(random);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) pixel(frame, x, y) = static_cast<uint8_t>(7 * x + 13 * y);
    return frame;
}

// What the writer makes of `frames`, numbered from 0 and 14 ms apart: the
// file's bytes, and each record's size.
struct Written {
    std::string bytes;
    std::vector<size_t> record_sizes;
};

Written write_records(std::vector<VideoFrame> frames) {
    Written out;
    FrameRecords::write_file_header([&](const uint8_t* data, size_t size) {
        out.bytes.append(reinterpret_cast<const char*>(data), size);
    });
    FrameRecords records;
    uint64_t number = 0;
    for (VideoFrame& frame : frames) {
        frame.number = number;
        records.write(frame, static_cast<Nanoseconds>(number++ * 14'000'000),
                      [&](const uint8_t* data, size_t size) {
                          out.bytes.append(reinterpret_cast<const char*>(data), size);
                          out.record_sizes.push_back(size);
                      });
    }
    return out;
}

class FrameRecordsTest : public ::testing::Test {
protected:
    fs::path file(const std::string& bytes) {
        fs::path path = folder.path() / "frames.raw";
        recorder_test::write_file(path, bytes);
        return path;
    }
    // Reads back what the writer made of `frames` and expects each frame
    // whole, as given, and nothing after them.
    void expect_read_back(const std::vector<VideoFrame>& frames, const Written& written) {
        FrameFile reader(file(written.bytes));
        ASSERT_EQ(reader.error(), "");
        RecordedFrame read;
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(reader.next(read)) << "frame " << i << ": " << reader.error();
            const VideoFrame& f = frames[i];
            EXPECT_EQ(read.number, i);
            EXPECT_EQ(read.time_ns, i * 14'000'000);
            EXPECT_EQ(read.kind, static_cast<uint8_t>(f.kind)) << i;
            EXPECT_EQ(read.display_start, f.display_start) << i;
            EXPECT_EQ(read.width, f.width) << i;
            EXPECT_EQ(read.height, f.height) << i;
            EXPECT_TRUE(read.dac == f.dac) << "frame " << i << "'s DAC";
            EXPECT_TRUE(read.pixels == f.pixels) << "frame " << i << "'s pixels";
        }
        EXPECT_FALSE(reader.next(read));
        EXPECT_EQ(reader.error(), "");
    }
    TempFolder folder{"frame-records"};
};

constexpr size_t header = FrameRecords::record_header_bytes;
constexpr size_t changes = header + FrameRecords::counts_bytes;  // a record of changes holding none
constexpr size_t entry = FrameRecords::dac_entry_bytes;
constexpr size_t row = FrameRecords::row_header_bytes;

// One change to the frame before, and the size of the record that the
// change alone needs (by the layout in the recorder's README).
struct ChangeCase {
    const char* name;
    void (*change)(VideoFrame& frame);
    size_t record_bytes;
    bool repeat;
};

const ChangeCase change_cases[] = {
    {"Nothing", [](VideoFrame&) {}, header, true},
    {"FirstPixel", [](VideoFrame& f) { ++pixel(f, 0, 0); }, changes + row + 1, false},
    {"LastPixel", [](VideoFrame& f) { ++pixel(f, 319, 199); }, changes + row + 1, false},
    {"BothEndsOfARow",
     [](VideoFrame& f) {
         ++pixel(f, 0, 50);
         ++pixel(f, 319, 50);
     },
     changes + row + 320, false},
    {"TwoPixelsOnEitherSideOfAWord",
     [](VideoFrame& f) {
         ++pixel(f, 7, 3);
         ++pixel(f, 16, 3);
     },
     changes + row + 10, false},
    {"APixelInEachOfTwoRows",
     [](VideoFrame& f) {
         ++pixel(f, 100, 10);
         ++pixel(f, 101, 11);
     },
     changes + 2 * (row + 1), false},
    {"ARowAsTheRowAbove", [](VideoFrame& f) { std::memcpy(&pixel(f, 0, 8), &pixel(f, 0, 7), 320); }, changes + row,
     false},
    {"EveryRowAsTheFirst",
     [](VideoFrame& f) {
         for (int y = 1; y < 200; ++y) std::memcpy(&pixel(f, 0, y), &pixel(f, 0, 0), 320);
     },
     changes + 199 * row, false},
    {"AWholeRow",
     [](VideoFrame& f) {
         for (int x = 0; x < 320; ++x) ++pixel(f, x, 0);
     },
     changes + row + 320, false},
    {"OneDacEntry", [](VideoFrame& f) { f.dac[255 * 3 + 2] ^= 1; }, changes + entry, false},
    {"TwoDacEntries",
     [](VideoFrame& f) {
         f.dac[0] ^= 1;
         f.dac[3 * 77 + 1] ^= 1;
     },
     changes + 2 * entry, false},
    {"TheRowsMoveDownOne",  // the second row is the first again; below it each is the row above before
     [](VideoFrame& f) { std::memmove(&pixel(f, 0, 1), &pixel(f, 0, 0), 320 * 199); },
     changes + row + 198 * (row + 320), false},
    {"TheDisplayStart", [](VideoFrame& f) { f.display_start = 80; }, changes, false},
    {"TheKind", [](VideoFrame& f) { f.kind = VideoFrame::Kind::unchained; }, changes, false},
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class FrameRecordsChange : public FrameRecordsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameRecordsChange, RecordsOnlyWhatChangedAndReadsBackTheWholePicture) {
    VideoFrame before = pattern_frame();
    VideoFrame after = before;
    GetParam().change(after);
    VideoFrame again = after;  // the same picture once more
    const std::vector<VideoFrame> frames = {before, after, again};
    Written written = write_records(frames);
    ASSERT_EQ(written.record_sizes.size(), 3u);
    EXPECT_EQ(written.record_sizes[1], GetParam().record_bytes);
    EXPECT_EQ(written.record_sizes[2], header) << "the same picture again is a repeat";
    expect_read_back(frames, written);
    FrameFile reader(file(written.bytes));
    RecordedFrame read;
    ASSERT_TRUE(reader.next(read) && reader.next(read));
    EXPECT_EQ(read.repeat, GetParam().repeat);
    ASSERT_TRUE(reader.next(read));
    EXPECT_TRUE(read.repeat);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameRecordsChange, ::testing::ValuesIn(change_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every place in a row where one pixel or a span can begin and end, past
// the eight-byte steps the writer compares in, in rows of five such steps
// and of two and a half.
TEST_F(FrameRecordsTest, ASpanCoversExactlyThePixelsThatChanged) {
    for (uint16_t width : {40, 20}) {
        Xorshift32 random(7);
        const VideoFrame base = random_frame(random, width, 25);
        std::vector<VideoFrame> frames = {base};
        std::vector<size_t> expected;
        for (int first = 0; first < width; ++first) {
            for (int last = first; last < width; ++last) {
                VideoFrame changed = base;
                ++pixel(changed, first, 3);
                ++pixel(changed, last, 3);
                if (first == last) ++pixel(changed, first, 3);  // not back to where it was
                frames.push_back(changed);
                frames.push_back(base);
                expected.push_back(changes + row + size_t(last - first + 1));
                expected.push_back(changes + row + size_t(last - first + 1));
            }
        }
        Written written = write_records(frames);
        ASSERT_EQ(written.record_sizes.size(), frames.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(written.record_sizes[i + 1], expected[i]) << width << " wide, " << i;
        expect_read_back(frames, written);
    }
}

// A new size starts from a picture of index 0: a frame of the new size
// with nothing but index 0 needs no rows, and the DAC goes on.
TEST_F(FrameRecordsTest, ANewSizeStartsFromIndexZeroAndKeepsTheDac) {
    Xorshift32 random(99);
    VideoFrame small = random_frame(random);
    for (size_t i = 0; i < small.pixels.size(); ++i) small.pixels[i] = static_cast<uint8_t>(1 + i % 255);
    VideoFrame tall = small;
    tall.kind = VideoFrame::Kind::unchained;
    tall.height = 400;
    tall.pixels.assign(320u * 400, 0);
    VideoFrame tall_dot = tall;
    ++pixel(tall_dot, 5, 399);
    VideoFrame text = tall;
    text.kind = VideoFrame::Kind::text;
    text.width = 640;
    text.pixels.assign(640u * 400, 0);
    const std::vector<VideoFrame> frames = {small, tall, tall_dot, small, text};
    Written written = write_records(frames);
    EXPECT_EQ(written.record_sizes[1], changes);
    EXPECT_EQ(written.record_sizes[2], changes + row + 1);
    EXPECT_EQ(written.record_sizes[3], changes + 200 * (row + 320)) << "back to 320x200: from index 0 again";
    EXPECT_EQ(written.record_sizes[4], changes);
    expect_read_back(frames, written);
}

// Pictures that change in every way the machine's do, at random: rows,
// spans, rows repeated from above, DAC entries, sizes, kinds, starts.
TEST_F(FrameRecordsTest, RandomChangesReadBackFrameForFrame) {
    Xorshift32 random(31337);
    std::vector<VideoFrame> frames = {random_frame(random)};
    for (int i = 0; i < 400; ++i) {
        VideoFrame f = frames.back();
        switch (random.next() % 8) {
        case 0:  // a new size
            f = random_frame(random, random.next() % 2 ? 320 : 640, random.next() % 2 ? 200 : 400);
            break;
        case 1:  // rows as the row above
            for (int n = random.between(1, 30); n > 0; --n) {
                int y = random.between(1, f.height - 1);
                std::memcpy(&pixel(f, 0, y), &pixel(f, 0, y - 1), f.width);
            }
            break;
        case 2: f.dac[random.between(0, 767)] = static_cast<uint8_t>(random.next() >> 26); break;
        case 3:
            f.display_start = static_cast<uint16_t>(random.next());
            f.kind = static_cast<VideoFrame::Kind>(random.between(0, 2));
            break;
        case 4:  // nothing
            break;
        default:  // spans
            for (int n = random.between(1, 50); n > 0; --n) {
                int y = random.between(0, f.height - 1), x = random.between(0, f.width - 1);
                for (int k = random.between(1, f.width - x); k > 0; --k) pixel(f, x++, y) = uint8_t(random.next());
            }
        }
        frames.push_back(f);
    }
    expect_read_back(frames, write_records(frames));
}

// A record whose changes lie outside its picture or out of order is
// refused with a line that names the frame. Each case damages the second
// record of a good file, a frame and then the same with DAC entries 4 and 9
// and a pixel in each of rows 2 and 3 changed, at offsets the layout gives.
struct DamageCase {
    const char* name;
    size_t at;  // from the start of the second record
    std::vector<uint8_t> bytes;
    const char* says;
};

constexpr size_t second_entries = changes;
constexpr size_t second_rows = changes + 2 * entry;
constexpr size_t second_row_3 = second_rows + row + 1;
const DamageCase damage_cases[] = {
    {"TooManyDacEntries", header, {0x01, 0x01}, "counts more changes"},
    {"TooManyRows", header + 2, {0x01, 0x02}, "counts more changes"},
    {"DacEntriesOutOfOrder", second_entries + entry, {4}, "changes a DAC entry out of order"},
    {"RowsOutOfOrder", second_row_3, {2, 0}, "out of order or outside"},
    {"ARowBelowThePicture", second_rows, {200, 0}, "out of order or outside"},
    {"ASpanPastTheRow", second_rows + 2, {0x40, 0x01}, "outside its row"},
    {"TheTopRowAsTheRowAbove", second_rows, {0, 0, 0, 0, 0, 0}, "above its top row"},
    {"ARowAsTheRowAboveFromAPixelOn", second_rows + 2, {5, 0, 0, 0}, "other than the first"},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class FrameRecordsDamage : public FrameRecordsTest, public ::testing::WithParamInterface<DamageCase> {};

// The two frames of the damage cases, written.
Written two_frames() {
    Xorshift32 random(5);
    VideoFrame first = random_frame(random);
    VideoFrame second = first;
    second.dac[3 * 4] ^= 1;
    second.dac[3 * 9 + 2] ^= 1;
    ++pixel(second, 10, 2);
    ++pixel(second, 11, 3);
    return write_records({first, second});
}

TEST_P(FrameRecordsDamage, IsRefusedNamingTheFrame) {
    Written written = two_frames();
    ASSERT_EQ(written.record_sizes[1], second_row_3 + row + 1);
    std::string bytes = written.bytes;
    const size_t second_at = bytes.size() - written.record_sizes[1];
    for (size_t i = 0; i < GetParam().bytes.size(); ++i)
        bytes[second_at + GetParam().at + i] = static_cast<char>(GetParam().bytes[i]);
    FrameFile reader(file(bytes));
    RecordedFrame read;
    ASSERT_TRUE(reader.next(read));
    EXPECT_FALSE(reader.next(read));
    EXPECT_NE(reader.error().find("frame 1 "), std::string::npos) << reader.error();
    EXPECT_NE(reader.error().find(GetParam().says), std::string::npos) << reader.error();
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameRecordsDamage, ::testing::ValuesIn(damage_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameRecordsTest, ARecordCutShortAnywhereIsDamage) {
    Written written = two_frames();
    for (size_t cut = 1; cut < written.record_sizes[1]; ++cut) {
        FrameFile reader(file(written.bytes.substr(0, written.bytes.size() - cut)));
        RecordedFrame read;
        ASSERT_TRUE(reader.next(read));
        EXPECT_FALSE(reader.next(read)) << cut;
        EXPECT_NE(reader.error(), "") << cut;
    }
}

// The frames the intro showed, as the log's first layout held them: each
// record's 24-byte header (the same as now) followed, unless it repeats
// the picture before, by the DAC and the pixels, whole.
class WholeFrames {
public:
    WholeFrames() {
        const uint8_t file_header[16] = {'V', 'G', 'A', 'F', 'R', 'A', 'M', 'E', 1};
        hash_.add(file_header, sizeof file_header);
    }
    void add(const RecordedFrame& f) {
        uint8_t head[24] = {};
        for (int i = 0; i < 8; ++i) {
            head[i] = static_cast<uint8_t>(f.number >> (8 * i));
            head[8 + i] = static_cast<uint8_t>(f.time_ns >> (8 * i));
        }
        head[16] = f.kind;
        head[17] = f.repeat;
        const uint16_t fields[3] = {f.display_start, f.width, f.height};
        for (int i = 0; i < 3; ++i) {
            head[18 + 2 * i] = static_cast<uint8_t>(fields[i]);
            head[19 + 2 * i] = static_cast<uint8_t>(fields[i] >> 8);
        }
        hash_.add(head, sizeof head);
        if (f.repeat) return;
        hash_.add(f.dac.data(), f.dac.size());
        hash_.add(f.pixels.data(), f.pixels.size());
    }
    std::string hex() { return Sha256::hex(hash_.finish()); }

private:
    Sha256 hash_;
};

// The digest of one frame as the VGA showed it.
Sha256::Digest picture_digest(const std::array<uint8_t, 768>& dac, const std::vector<uint8_t>& pixels, int kind,
                              uint16_t display_start, uint16_t width, uint16_t height) {
    Sha256 hash;
    const uint16_t fields[4] = {static_cast<uint16_t>(kind), display_start, width, height};
    hash.add(reinterpret_cast<const uint8_t*>(fields), sizeof fields);
    hash.add(dac.data(), dac.size());
    hash.add(pixels.data(), pixels.size());
    return hash.finish();
}

// Logs every frame through the recorder's frame log and keeps a digest of
// each picture as the VGA showed it; presses the closing message's key as
// the recorder does.
struct LoggingFace : Face {
    explicit LoggingFace(const fs::path& path) : log(path) {}
    void on_frame(VirtualPc& pc) override {
        const VideoFrame& f = pc.machine.vga.frame();
        log.add(f, pc.machine.now());
        shown.push_back(picture_digest(f.dac, f.pixels, static_cast<int>(f.kind), f.display_start, f.width,
                                       f.height));
        times.push_back(pc.machine.now());
    }
    void on_key_wait(VirtualPc& pc) override { key.on_key_wait(pc); }
    FrameLog log;
    FinalKey key{FinalKey::default_after_frames};
    std::vector<Sha256::Digest> shown;
    std::vector<Nanoseconds> times;
};

// The whole intro as the recorder runs it by default: every frame read back
// from the log is the picture the VGA showed, at its time; the log's digest
// is that of the file's bytes; and the frames, whole, are those the log
// held when it kept every picture whole (its SHA-256 then, the summary's
// frames_sha256, was 196cf2e6...ca5a).
TEST_F(FrameRecordsTest, EveryFrameOfTheIntroReadsBackAsTheVgaShowedIt) {
    const fs::path out_folder = fs::path(RECORDER_PATH).parent_path();
    for (const char* name : {"pilmo.dat", "NOT_A_.MOD"}) fs::copy_file(out_folder / name, folder.path() / name);
    const fs::path path = folder.path() / "frames.raw";
    LauncherSetup setup;
    setup.folder = folder.path();
    setup.intro = built_in_intro();
    LauncherSession session(setup);
    LoggingFace face(path);
    ASSERT_EQ(session.run({&face}).status, 0);
    ASSERT_TRUE(face.log.close()) << face.log.error();
    EXPECT_EQ(Sha256::hex(face.log.sha256()), recorder_test::sha256_hex(recorder_test::read_file(path)));
    ASSERT_GT(face.shown.size(), 3000u);

    FrameFile reader(path);
    ASSERT_EQ(reader.error(), "");
    RecordedFrame frame;
    WholeFrames whole;
    size_t count = 0;
    for (; reader.next(frame); ++count) {
        ASSERT_LT(count, face.shown.size());
        ASSERT_EQ(frame.number, count);
        ASSERT_EQ(frame.time_ns, static_cast<uint64_t>(face.times[count])) << count;
        ASSERT_TRUE(picture_digest(frame.dac, frame.pixels, frame.kind, frame.display_start, frame.width,
                                   frame.height) == face.shown[count])
            << "frame " << count << " reads back otherwise than the VGA showed it";
        whole.add(frame);
    }
    EXPECT_EQ(reader.error(), "");
    EXPECT_EQ(count, face.shown.size());
    EXPECT_EQ(whole.hex(), "196cf2e6336f81557a0dbd213748ae878c45f42248df1cddebeadf442d6dca5a")
        << "the intro's frames are no longer those it showed when the log held them whole";
}
}  // namespace
