// The wording of a mistake on a face's command line.
#include "option_mistakes.h"

#include <filesystem>

std::string shown_value(const std::string& value) {
    bool plain = !value.empty() && value.find_first_of(" \t\n\r\f\v'") == std::string::npos;
    return plain ? value : "'" + value + "'";
}

std::string refused_value(const std::string& option, const std::string& value, const std::string& allowed) {
    return option + ": " + shown_value(value) + " is not " + allowed;
}

std::string missing_value(const std::string& option, const std::string& takes) {
    return option + " needs a value: " + takes;
}

std::string not_an_option(const std::string& arg, const std::string& program,
                          std::initializer_list<const char*> takes_values) {
    if (arg.size() > 1 && arg[0] == '-') {
        size_t equals = arg.find('=');
        for (const char* option : takes_values)
            if (equals != std::string::npos && arg.compare(0, equals, option) == 0)
                return arg + ": the value goes after a space: " + option + " " +
                       shown_value(arg.substr(equals + 1));
        return "unknown option " + shown_value(arg) + " (--help lists the options)";
    }
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec))
        return "stray argument " + shown_value(arg) + ": " + program +
               " takes options only; to run in that folder: --folder " + shown_value(arg);
    return "stray argument " + shown_value(arg) + ": " + program + " takes options only (--help lists them)";
}
