@ start.S -- the second processor's first instructions: exception vectors, the reset routine that
@ sets up the stack, the protection unit and the caches, and the few routines of the command loop
@ that must be exact instructions (the idle poll and the data-cache clean).
@ ARMv4T only: the ARM940T has no blx, clz, ldrd/strd or DSP multiplies.

    .syntax unified
    .arm
    .section .vectors, "ax"
    .global _start
_start:
    @ Every exception restarts the reset routine: the image has no handlers, and a fresh start is
    @ the one state it knows to be sound.
    .rept 8
    ldr     pc, s_ulResetAddr
    .endr

    @ 0x20: the reset routine starts right after the vectors and steps over its own words at
    @ 0x34..0x44, which sit at fixed places so that a loader or a debugger can read them.
    .global KOR_Arm940Reset
KOR_Arm940Reset:
    ldr     sp, s_ulStackTop

    @ Protection unit, data (op2 0) and instruction (op2 1) sides alike:
    @ region 0: all 4 GB, base 0, size field 31, enabled;
    @ region 1: the 8 KB at 0x100000 (ring, queue header, done flag, parameters), size field 12.
    mov     r0, #0x3F
    mcr     p15, 0, r0, c6, c0, 0
    mcr     p15, 0, r0, c6, c0, 1
    b       s_SetupRegion1
s_ulResetAddr:
    .word   KOR_Arm940Reset               @ 0x34: 0x20
s_ulStackTop:
    .word   0x000FFFFC                    @ 0x38: the stack grows down from below the shared block
    .word   0, 0                          @ 0x3C, 0x40: reserved
s_ulRegion1:
    .word   0x00100019                    @ 0x44: protection region 1
s_SetupRegion1:
    ldr     r0, s_ulRegion1
    mcr     p15, 0, r0, c6, c1, 0
    mcr     p15, 0, r0, c6, c1, 1

    @ Only region 0 is cached and buffered: region 1, which wins where the two overlap, goes to
    @ memory directly, so both processors always see each other's queue words.
    mov     r0, #1
    mcr     p15, 0, r0, c2, c0, 0         @ data cacheable
    mcr     p15, 0, r0, c2, c0, 1         @ instruction cacheable
    mcr     p15, 0, r0, c3, c0, 0         @ write buffer
    mov     r0, #0xF                      @ full access for regions 0 and 1
    mcr     p15, 0, r0, c5, c0, 0
    mcr     p15, 0, r0, c5, c0, 1

    @ The caches keep their lines across a hold in reset: a reloaded program must not run on the
    @ previous run's instructions or data.
    mov     r0, #0
    mcr     p15, 0, r0, c7, c5, 0         @ invalidate the instruction cache
    mcr     p15, 0, r0, c7, c6, 0         @ invalidate the data cache

    @ Protection unit (bit 0), data cache (bit 2), instruction cache (bit 12), asynchronous
    @ clocking (bits 30 and 31); the other bits are kept.
    mrc     p15, 0, r0, c1, c0, 0
    ldr     r1, =0xC0001005
    orr     r0, r0, r1
    mcr     p15, 0, r0, c1, c0, 0

    bl      KOR_Arm940CommandLoop
    b       KOR_Arm940Reset               @ the loop never returns
    .ltorg

    .text

@ u32 KOR_Arm940WaitCmd(volatile u32* pulHdr): waits until the sent count (+0x10) differs from the
@ processed count (+0x14), which only this processor writes; returns the processed count.
    .global KOR_Arm940WaitCmd
    .global KOR_Arm940IdlePoll
KOR_Arm940WaitCmd:
    ldr     r1, [r0, #0x14]
KOR_Arm940IdlePoll:
    ldr     r2, [r0, #0x10]
    cmp     r2, r1
    beq     KOR_Arm940IdlePoll
    mov     r0, r1
    bx      lr

@ void KOR_Arm940CleanDCache(void): writes every dirty data-cache line back and invalidates it,
@ then drains the write buffer. Run after each command and before its done flag, so that the main
@ processor, which reads memory uncached, sees the whole result; invalidating as well means the
@ next pass reads the source frames the main processor has drawn since, not stale lines.
    .global KOR_Arm940CleanDCache
KOR_Arm940CleanDCache:
    mov     r1, #0                        @ segment 0..3 in bits 5..4
1:  mov     r0, #0                        @ line 0..63 in bits 31..26
2:  orr     r2, r0, r1
    mcr     p15, 0, r2, c7, c14, 2        @ clean and invalidate one line
    adds    r0, r0, #0x04000000
    bne     2b                            @ the index wraps to 0 after line 63
    add     r1, r1, #0x10
    cmp     r1, #0x40
    bne     1b
    mov     r0, #0
    mcr     p15, 0, r0, c7, c10, 4        @ drain the write buffer
    bx      lr

    .ltorg
