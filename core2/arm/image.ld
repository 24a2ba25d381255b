/* image.ld -- the second processor's program, linked for its address 0: vectors first, then code,
   read-only data and literals. Nothing may need zeroing or copying at start-up: the image is
   copied in as it stands and run, so writable data are refused. */
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY
{
    /* The stack lies below 0x100000, where the shared block starts; the image must end well before. */
    IMAGE (rx) : ORIGIN = 0x00000000, LENGTH = 0x00080000
}

SECTIONS
{
    .text 0x00000000 :
    {
        KEEP(*(.vectors))
        *(.text .text.*)
        *(.rodata .rodata.*)
        . = ALIGN(4);
        /* The image has the console's fixed length of 3,148 bytes: the code must fit in it and the
           rest is zero. */
        ASSERT(. <= 3148, "the second-core image is longer than its 3,148 bytes");
        FILL(0);
        . = 3148;
    } > IMAGE

    .data : { *(.data .data.* .bss .bss.* COMMON) } > IMAGE
    ASSERT(SIZEOF(.data) == 0, "the second-core image must not hold writable data")

    /DISCARD/ : { *(.ARM.exidx* .ARM.extab* .comment .note* .init_array* .fini_array*) }
}
