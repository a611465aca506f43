// The launcher's fixed names and texts.
#pragma once

inline constexpr char module_file_name[] = "NOT_A_.MOD";
inline constexpr char intro_file_name[] = "pilmo.dat";

// The launcher as DOS starts it: its file, and its entry (launcher_entry.cpp).
inline constexpr char launcher_file_name[] = "LAUNCHER.COM";
extern "C" void program_main();

// Each line ends with line feed, then carriage return; "$" ends the text for DOS.
inline constexpr char end_message[] =
    "ROM BASIC NOT FOUND.\n\r"
    "SYSTEM HALTED.\n\r"
    "DESTROY RESET TO CONTINUE\n\r"
    "\n\r"
    ":)))))\n\r"
    "$";
