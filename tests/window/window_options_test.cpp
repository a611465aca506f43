// The window's command line: what it takes, its mistakes, and the viewer's
// keys in --help as in the README.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/viewer/viewer_key_table.h"
#include "app/window/window_options.h"
#include "tests/support/temp_folder/temp_folder.h"

namespace {

// Runs the window's option parser on made-up command lines, and the folder search on small folder
// trees. parse puts a program name in front, builds a char* array over the strings and returns the
// outcome, whose run, status and text the tests read, while the values land in the caller's
// WindowOptions. The folder tests create files in a current and a program folder, then ask
// launcher_folder which folder wins and missing_files_line what is absent.
OptionsOutcome parse(std::vector<std::string> args, WindowOptions& o) {
    args.insert(args.begin(), "launcher");
    std::vector<char*> argv;
    // The pointers lead into args itself, so the name has to be inserted first: a later insert
    // could move the strings and leave the pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    return parse_window_options(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(WindowOptions, TakesEveryOption) {
    WindowOptions o;
    OptionsOutcome r = parse({"--folder", "/", "--card-port", "260", "--volume", "35", "--mute", "--fullscreen",
                              "--size", "640x480"},
                             o);
    EXPECT_TRUE(r.run);
    EXPECT_EQ(o.folder, "/");
    EXPECT_EQ(o.card_base_port, 0x260);
    EXPECT_EQ(o.volume_percent, 35);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 480);
    WindowOptions with_module;
    EXPECT_TRUE(parse({"--module", README_PATH}, with_module).run);  // any file that can be read
    EXPECT_EQ(with_module.module, README_PATH);
    WindowOptions none;
    EXPECT_TRUE(parse({"--card-port", "none"}, none).run);
    EXPECT_EQ(none.card_base_port, 0);
}

TEST(WindowOptions, HelpAndVersionGoToStandardOutputWithStatusZero) {
    for (const char* arg : {"--help", "--version"}) {
        WindowOptions o;
        OptionsOutcome r = parse({arg}, o);
        EXPECT_FALSE(r.run) << arg;
        EXPECT_EQ(r.status, 0) << arg;
        EXPECT_EQ(r.text.rfind("launcher", 0) == 0 || r.text.rfind("usage: launcher", 0) == 0, true) << r.text;
    }
    WindowOptions o;
    EXPECT_NE(parse({"--help"}, o).text.find("Ctrl+F5"), std::string::npos);  // the keys with the options
}

// Installed under another name, it says its lines under that name.
TEST(WindowOptions, SpeaksUnderTheNameItWasStartedBy) {
    const struct {
        std::string arg, said;
    } cases[] = {
        {"--version", "pilmo-drask " PROJECT_VERSION "\n"},
        {"--volume", "pilmo-drask: --volume needs a value: a whole number in 0..100\n"},
    };
    for (const auto& c : cases) {
        std::string name = "/usr/bin/pilmo-drask", arg = c.arg;
        char* argv[] = {name.data(), arg.data()};
        WindowOptions o;
        EXPECT_EQ(parse_window_options(2, argv, o).text, c.said) << c.arg;
    }
    WindowOptions o;
    EXPECT_EQ(parse({"--help"}, o).text.rfind("usage: launcher [options]\n", 0), 0u);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The one table of the viewer's keys is what --help lists, row by row in
// its order, with what the closing message does with keys; and the README's
// table of keys has its rows, each row's words up to a colon the table's.
TEST(ViewerKeys, HelpAndTheReadmeListTheOneTablesRows) {
    WindowOptions o;
    std::vector<std::string> help = lines_of(parse({"--help"}, o).text);
    auto keys = std::find(help.begin(), help.end(), "Keys:");
    ASSERT_NE(keys, help.end());
    ASSERT_EQ(help.end() - keys, static_cast<long>(std::size(viewer_key_rows)) + 2);
    for (const ViewerKeyRow& row : viewer_key_rows) {
        const std::string& line = *++keys;
        EXPECT_EQ(line.rfind(std::string("  ") + row.keys + "  ", 0), 0u) << line;
        EXPECT_EQ(trimmed(line.substr(2 + std::strlen(row.keys))), row.what) << line;
    }
    EXPECT_EQ(*++keys, viewer_keys_at_key_wait);

    std::ifstream readme(README_PATH);
    std::vector<std::string> rows;
    bool in_keys = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "### Keys") in_keys = true;
        if (in_keys && line.rfind("| ", 0) == 0 && line != "| key | what it does |") rows.push_back(line);
        if (in_keys && !rows.empty() && line.empty()) break;
    }
    ASSERT_EQ(rows.size(), std::size(viewer_key_rows));
    for (size_t i = 0; i < rows.size(); ++i) {
        const ViewerKeyRow& row = viewer_key_rows[i];
        size_t bar = rows[i].find(" | ");
        ASSERT_NE(bar, std::string::npos) << rows[i];
        EXPECT_EQ(rows[i].substr(2, bar - 2), row.keys) << rows[i];
        std::string what = rows[i].substr(bar + 3);
        EXPECT_EQ(what.substr(0, what.find(':')), row.what) << rows[i];
    }
}

// The table of the command line's mistakes and what each says: the option,
// the value and what the option takes; an argument that is no option is
// called what it is.
TEST(WindowOptions, AMistakeIsOneLineThatNamesTheOptionTheValueAndWhatIsAllowed) {
    const std::string ports = "210, 220, 230, 240, 250 or 260 (hexadecimal), or none";
    const std::string sizes = "WIDTHxHEIGHT, each side in 64..16384";
    TempFolder root("launcher-options");
    const std::string folder = root.path().string();
    const struct {
        std::vector<std::string> args;
        std::string line;  // after "launcher: "
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus (--help lists the options)"},
        {{"-x"}, "unknown option -x (--help lists the options)"},
        {{"--volume=50"}, "--volume=50: the value goes after a space: --volume 50"},
        {{"--size=640x480"}, "--size=640x480: the value goes after a space: --size 640x480"},
        {{"--mute=1"}, "unknown option --mute=1 (--help lists the options)"},
        {{"intro.dat"}, "stray argument intro.dat: the launcher takes options only (--help lists them)"},
        {{"-"}, "stray argument -: the launcher takes options only (--help lists them)"},
        {{"--mute", "two words"},
         "stray argument 'two words': the launcher takes options only (--help lists them)"},
        {{folder},
         "stray argument " + folder + ": the launcher takes options only; to run in that folder: --folder " +
             folder},
        {{"--folder"}, "--folder needs a value: a folder"},
        {{"--folder", "/no/such/folder"}, "--folder: /no/such/folder is not a folder"},
        {{"--folder", ""}, "--folder: '' is not a folder"},
        {{"--module"}, "--module needs a value: a file's name"},
        {{"--module", folder + "/none.mod"}, "--module: cannot read " + folder + "/none.mod: no such file"},
        {{"--module", folder}, "--module: cannot read " + folder + ": not a regular file"},
        {{"--module", ""}, "--module: cannot read : no file named"},
        {{"--card-port"}, "--card-port needs a value: " + ports},
        {{"--card-port", "200"}, "--card-port: 200 is not " + ports},
        {{"--card-port", "245"}, "--card-port: 245 is not " + ports},
        {{"--card-port", "2600"}, "--card-port: 2600 is not " + ports},
        {{"--card-port", "0x240"}, "--card-port: 0x240 is not " + ports},
        {{"--volume"}, "--volume needs a value: a whole number in 0..100"},
        {{"--volume", "150"}, "--volume: 150 is not in 0..100"},
        {{"--volume", "101"}, "--volume: 101 is not in 0..100"},
        {{"--volume", "99999999999"}, "--volume: 99999999999 is not in 0..100"},
        {{"--volume", "-1"}, "--volume: -1 is not a whole number in 0..100"},
        {{"--volume", "5%"}, "--volume: 5% is not a whole number in 0..100"},
        {{"--volume", "50.5"}, "--volume: 50.5 is not a whole number in 0..100"},
        {{"--volume", " 5"}, "--volume: ' 5' is not a whole number in 0..100"},
        {{"--size"}, "--size needs a value: " + sizes},
        {{"--size", "640"}, "--size: 640 is not " + sizes},
        {{"--size", "10x10"}, "--size: 10x10 is not " + sizes},
        {{"--size", "640x16385"}, "--size: 640x16385 is not " + sizes},
        {{"--size", "640x480x3"}, "--size: 640x480x3 is not " + sizes},
        {{"--size", "x480"}, "--size: x480 is not " + sizes},
    };
    for (const auto& c : cases) {
        WindowOptions o;
        OptionsOutcome r = parse(c.args, o);
        EXPECT_FALSE(r.run) << c.line;
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.text, "launcher: " + c.line + "\n");
    }
    // The bounds themselves are taken.
    WindowOptions o;
    EXPECT_TRUE(parse({"--volume", "0", "--volume", "100", "--size", "64x16384", "--card-port", "210"}, o).run);
    EXPECT_EQ(o.volume_percent, 100);
    EXPECT_EQ(o.width, 64);
    EXPECT_EQ(o.height, 16384);
}

}  // namespace
