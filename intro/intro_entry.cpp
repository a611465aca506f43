// The intro program's entry: intro_main as the program's start.
#include "intro_main.h"
#include "platform/dos_services.h"
#include "platform/program_entry.h"

PROGRAM_ENTRY(intro_main)
