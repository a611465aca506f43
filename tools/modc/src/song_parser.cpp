// Reads a song source line by line: the statements outside the blocks
// (title, layout, order, restart), the sample and pattern blocks handed to
// their readers, and the checks of the whole song at the end.
#include "song_parser.h"

#include <algorithm>
#include <map>
#include <set>

#include "pattern_parser.h"
#include "sample_parser.h"
#include "song_tokens.h"
#include "song_values.h"

namespace modc {

namespace {

class Parser {
public:
    Parser(std::string_view text, std::string file)
        : text_(text), log_(std::move(file)), sample_(log_), pattern_(log_) {}

    ParseResult run();

private:
    void line(const Tokens& t);
    void statement(const Tokens& t);
    void check_song();
    void check_patterns(bool earlier_errors);

    std::string_view text_;
    ErrorLog log_;
    Song song_;
    bool layout_seen_ = false;
    // Kept for check_song, which can judge the restart position and the order list only after the
    // whole text is read.
    int restart_line_ = 0;
    int order_line_ = 0;

    enum class Block { none, sample, pattern } block_ = Block::none;
    SampleBlock sample_;
    PatternBlock pattern_;
    std::map<int, SampleRecipe> samples_;
    std::map<int, Pattern> patterns_;
};

ParseResult Parser::run() {
    size_t pos = 0;
    int number = 0;
    Tokens tokens;
    while (pos <= text_.size()) {
        size_t eol = text_.find('\n', pos);
        if (eol == std::string_view::npos) eol = text_.size();
        std::string_view text = text_.substr(pos, eol - pos);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        log_.set_line(++number);
        pos = eol + 1;
        std::string tokenize_error;
        if (!tokenize(text, tokens, tokenize_error)) log_.add(tokenize_error);
        else if (!tokens.empty()) line(tokens);
    }
    if (block_ == Block::sample) sample_.report_no_end();
    if (block_ == Block::pattern) pattern_.report_no_end();
    check_song();
    return ParseResult{std::move(song_), log_.by_line()};
}

// A line: a statement, a line of the open block, or the block's `end`. A new
// block closes one left open.
void Parser::line(const Tokens& t) {
    const std::string head = lower(t[0].text);
    if (block_ != Block::none && (head == "sample" || head == "pattern")) {
        if (block_ == Block::sample) sample_.report_no_end();
        else pattern_.report_no_end();
        block_ = Block::none;
    }
    if (block_ != Block::none && head == "end" && !t[0].quoted) {
        if (t.size() > 1) log_.add("nothing may follow `end`");
        if (block_ == Block::sample) sample_.finish(samples_);
        else pattern_.finish(patterns_);
        block_ = Block::none;
        return;
    }
    switch (block_) {
    case Block::none: statement(t); break;
    case Block::sample: sample_.statement(t); break;
    case Block::pattern: pattern_.row(t); break;
    }
}

void Parser::statement(const Tokens& t) {
    const std::string head = lower(t[0].text);
    if (head == "title") {
        if (t.size() != 2) return log_.add("`title` takes one quoted string");
        if (t[1].text.size() > 20) return log_.add("the title is longer than 20 characters");
        song_.title = t[1].text;
    } else if (head == "layout") {
        if (t.size() != 2) return log_.add("`layout` takes one of M.K., FLT4, 6CHN, 8CHN, OCTA, 15");
        if (layout_seen_) return log_.add("the layout is given twice");
        const LayoutInfo* info = find_layout(t[1].text);
        if (!info) return log_.add("unknown layout '" + t[1].text + "' (M.K., FLT4, 6CHN, 8CHN, OCTA or 15)");
        if (!patterns_.empty()) return log_.add("the layout must come before the patterns");
        song_.layout = info->layout;
        layout_seen_ = true;
    } else if (head == "restart") {
        if (t.size() != 2) return log_.add("`restart` takes one position");
        if (auto v = int_arg(t, 1, 0, 127, "restart position", log_)) {
            song_.restart = *v;
            restart_line_ = log_.line();
        }
    } else if (head == "order") {
        if (t.size() < 2) return log_.add("`order` needs at least one pattern number");
        if (!order_line_) order_line_ = log_.line();
        for (size_t i = 1; i < t.size(); ++i)
            if (auto v = int_arg(t, i, 0, 254, "pattern number", log_)) song_.order.push_back(*v);
    } else if (head == "sample") {
        block_ = Block::sample;
        sample_.begin(t, layout_info(song_.layout).sample_slots);
    } else if (head == "pattern") {
        block_ = Block::pattern;
        pattern_.begin(t, layout_info(song_.layout));
    } else {
        log_.add("unknown statement '" + t[0].text + "'");
    }
}

// The order list, the restart position and the jumps against each other, and
// the patterns and samples the song names.
void Parser::check_song() {
    const bool earlier_errors = !log_.empty();
    if (song_.order.empty()) {
        log_.add(0, "the song has no `order` list");
    } else if (song_.order.size() > 128) {
        log_.add(order_line_,
                 "the order list has " + std::to_string(song_.order.size()) + " positions; at most 128 fit");
    }
    if (!song_.order.empty() && song_.restart >= static_cast<int>(song_.order.size()))
        log_.add(restart_line_, "restart position " + std::to_string(song_.restart) +
                                    " is past the last position " + std::to_string(song_.order.size() - 1));
    for (const PatternBlock::Jump& j : pattern_.jumps())
        if (!song_.order.empty() && j.target >= static_cast<int>(song_.order.size()))
            log_.add(j.line, "position jump to " + std::to_string(j.target) + ", but the song has " +
                                 std::to_string(song_.order.size()) + " positions");
    check_patterns(earlier_errors);
    const int channels = layout_info(song_.layout).channels;
    for (const auto& [n, p] : patterns_) {
        for (size_t i = 0; i < p.cells.size(); ++i) {
            const int s = p.cells[i].sample;
            if (s && !samples_.count(s))
                log_.add(p.row_lines[i / channels], "sample " + std::to_string(s) + " is not defined");
        }
    }
    for (auto& [n, s] : samples_) song_.samples.push_back(std::move(s));
    for (auto& [n, p] : patterns_) song_.patterns.push_back(std::move(p));
}

// The module holds patterns 0 up to the highest in the order list, all of
// them. A missing one is reported only where the lines read had no errors,
// since a pattern with an error is not filed.
void Parser::check_patterns(bool earlier_errors) {
    int highest = -1;
    for (int p : song_.order) highest = std::max(highest, p);
    std::set<int> reported;
    for (int p : song_.order) {
        if (!patterns_.count(p) && !reported.count(p) && !earlier_errors) {
            log_.add(order_line_, "pattern " + std::to_string(p) + " is in the order list but not defined");
            reported.insert(p);
        }
    }
    for (int p = 0; p <= highest; ++p) {
        if (!patterns_.count(p) && !reported.count(p) && !earlier_errors)
            log_.add(0, "pattern " + std::to_string(p) + " is missing: the module stores patterns 0 to " +
                            std::to_string(highest) + " without gaps");
    }
    for (const auto& [n, p] : patterns_) {
        if (n > highest && !song_.order.empty())
            log_.add(p.line,
                     "pattern " + std::to_string(n) + " is not in the order list, so the module cannot hold it");
    }
}

}  // namespace

// The parser only views the text, which has to stay alive during the call. The song comes back
// even when there are errors and may then be incomplete, so a caller must look at the errors
// before using it.
ParseResult parse_song(std::string_view text, const std::string& file_name) {
    return Parser(text, file_name).run();
}

}  // namespace modc
