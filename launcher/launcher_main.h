#pragma once
// The launcher's whole run: music on, intro, music off, closing message.
[[noreturn]] void launcher_main();
