// The launcher program's entry: launcher_main as the program's start.
#include "launcher_main.h"
#include "platform/dos_services.h"
#include "platform/program_entry.h"

PROGRAM_ENTRY(launcher_main)
