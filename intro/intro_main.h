#pragma once
// The intro's whole run: mode 13h, a black palette, six scenes, exit.
[[noreturn]] void intro_main();
