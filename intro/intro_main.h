// The intro's whole run: mode 13h, a black palette, six scenes, exit.
#pragma once
[[noreturn]] void intro_main();
