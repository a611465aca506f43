// The picture on the canvas before a run: its start button.
#pragma once
#include "platform/host/devices/video_frame.h"

// What the canvas shows before a run: a button to start it, in the typer's
// font and the colours of the wireframe scene's text, and above it the
// version and the licences in small print. Where the device has touch, it
// names a tap beside a key.
VideoFrame start_picture(bool for_touch);
