// Start-up of a .COM image. DOS enters at offset 100h with CS = DS = ES = SS
// = the program segment prefix. Compiled code wants DS = ES = SS, the upper
// half of ESP zero and .bss zeroed; the image itself must own at least
// program_paragraphs of memory from its segment on (set per program).
    .code16
    .section .startup, "ax"
    .globl _start
_start:
    cld
    movw %cs, %ax
    movw %ax, %ds
    movw %ax, %es
    movw %ds:2, %dx             // the segment just past our memory block
    subw %ax, %dx
    cmpw $program_paragraphs, %dx
    jb out_of_memory
    cli
    movw %ax, %ss
    movl $stack_top, %esp
    sti
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    xorl %ebp, %ebp
    movw $__init_array_start, %si
1:  cmpw $__init_array_end, %si
    jae 2f
    calll *(%si)
    addw $4, %si
    jmp 1b
2:  calll program_main          // ends the program itself

out_of_memory:
    movw $0x4CFF, %ax
    int $0x21

    .section .note.GNU-stack, "", @progbits
