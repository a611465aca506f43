// Splitting a song's lines into tokens, and a statement's numeric arguments.
#include "song_tokens.h"

#include <cctype>

#include "song_values.h"

namespace modc {

bool tokenize(std::string_view line, Tokens& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "a string has no closing quote";
                return false;
            }
            out.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
            i = close + 1;
        } else {
            size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
            out.push_back({std::string(line.substr(i, j - i)), false});
            i = j;
        }
    }
    return true;
}

std::optional<int> int_arg(const Tokens& t, size_t i, long lo, long hi, const char* what, ErrorLog& log) {
    if (i >= t.size()) {
        log.add(std::string("`") + t[0].text + "` needs " + what);
        return std::nullopt;
    }
    const auto v = parse_int(t[i].text);
    if (!v || *v < lo || *v > hi) {
        log.add(std::string("bad ") + what + " '" + t[i].text + "' (" + std::to_string(lo) + " to " +
                std::to_string(hi) + ")");
        return std::nullopt;
    }
    return static_cast<int>(*v);
}

std::optional<double> double_arg(const Tokens& t, size_t i, const char* what, ErrorLog& log) {
    if (i >= t.size()) {
        log.add(std::string("`") + t[0].text + "` needs " + what);
        return std::nullopt;
    }
    const auto v = parse_double(t[i].text);
    if (!v) log.add(std::string("bad ") + what + " '" + t[i].text + "'");
    return v;
}

}  // namespace modc
