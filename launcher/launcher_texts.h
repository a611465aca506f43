// The launcher's fixed names and texts.
#pragma once

inline constexpr char module_file_name[] = "NOT_A_.MOD";
inline constexpr char intro_file_name[] = "pilmo.dat";

// Each line ends with line feed, then carriage return; "$" ends the text for DOS.
inline constexpr char end_message[] =
    "ROM BASIC NOT FOUND.\n\r"
    "SYSTEM HALTED.\n\r"
    "DESTROY RESET TO CONTINUE\n\r"
    "\n\r"
    ":)))))\n\r"
    "$";
