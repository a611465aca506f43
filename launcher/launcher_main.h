// The launcher's whole run: music on, intro, music off, closing message.
#pragma once
[[noreturn]] void launcher_main();
