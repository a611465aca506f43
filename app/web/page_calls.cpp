// The calls into the page's script, each a hook of this instance of the module.
#include "page_calls.h"

#include <emscripten.h>

// Module.page is the object of hooks the page's script gives each instance.
EM_JS(void, page_present, (const uint8_t* rgba, int width, int height),
      { Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, page_overlay, (const uint8_t* rgba, int width, int height),
      { Module.page.overlay(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height); });
EM_JS(void, page_frame_shown, (double number), { Module.page.frame_shown(number); });
EM_JS(int, page_next_key, (), { return Module.page.next_key(); });
EM_JS(void, page_set_key_wait, (int waiting), { Module.page.set_key_wait(waiting != 0); });
EM_JS(int, page_control, (), { return Module.page.control(); });
EM_JS(void, page_sound, (const float* left_right, int frames),
      { Module.page.sound(HEAPF32.subarray(left_right >> 2, (left_right >> 2) + 2 * frames)); });
EM_JS(int, page_sound_rate_hz, (), { return Module.page.sound_rate_hz(); });
EM_JS(int, page_sound_running, (), { return Module.page.sound_running() ? 1 : 0; });
EM_JS(double, page_sound_queued_seconds, (), { return Module.page.sound_queued_seconds(); });
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_JS(void, page_record, (int stream, const uint8_t* bytes, size_t size),
      { Module.page.record(stream, HEAPU8.subarray(bytes, bytes + size)); });
EM_JS(void, page_module_line, (const char* line), { Module.page.module_line(UTF8ToString(line)); });
// Asynchronous: the module's stack is set aside meanwhile (listed in ASYNCIFY_IMPORTS).
EM_JS(void, page_wait, (int ms), { return Asyncify.handleAsync(function() { return Module.page.wait(ms); }); });
