#pragma once
#include "platform/host/devices/video_frame.h"

// What the canvas shows before a run: a button to start it, in the typer's
// font and the colours of the wireframe scene's text.
VideoFrame start_picture();
