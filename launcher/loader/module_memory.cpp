// The loader's DOS memory blocks taken and given back.
#include "module_memory.h"

#include "platform/dos_services.h"

bool mem_alloc(uint16_t paragraphs, uint16_t* segment) { return dos_allocate(paragraphs, segment) == 0; }

void mem_free(uint16_t segment) { dos_free(segment); }
