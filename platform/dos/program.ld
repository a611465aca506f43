/* A .COM image: one segment, loaded at offset 100h behind the program
   segment prefix, start-up code first. The ELF is turned into the image with
   objcopy; .bss lies past the image's end and is zeroed by the start-up. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

stack_top = 0xFFFC;
stack_reserve = 0x800;   /* the foreground's stack below stack_top */
image_limit = 65280;     /* what DOS loads into one segment after the prefix */

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.startup))
        *(.text .text.*)
    }
    .rodata : {
        *(.rodata .rodata.*)
        *(.data.rel.ro .data.rel.ro.*)
    }
    .data : {
        *(.data .data.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    __image_end = .;
    .ctors : { *(.ctors .ctors.*) }
    /* Tables of position-independent or dynamic code: none may be needed. */
    .dynamic_tables : {
        *(.got .got.plt .igot.plt .iplt .plt)
        *(.rel.* .rela.*)
    }
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    /* Programs end through DOS, so destructors never run. */
    /DISCARD/ : {
        *(.eh_frame .eh_frame_hdr .comment .note .note.*)
        *(.fini_array .fini_array.* .dtors .dtors.*)
        *(.debug .debug_*)
    }
}

ASSERT(SIZEOF(.dynamic_tables) == 0, "relocations or a GOT: some code was built position-independent")
ASSERT(SIZEOF(.ctors) == 0, "constructors in .ctors: only .init_array is run")
ASSERT(__image_end - 0x100 <= image_limit, "the image is larger than a .COM program may be")
ASSERT(__bss_end + stack_reserve <= stack_top, "code, data and stack do not fit in one 64 KB segment")
