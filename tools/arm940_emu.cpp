// arm940_emu.cpp -- the emulated ARM940T over unicorn. unicorn's ARM946 model stands in for the
// ARM940T: the same protection-unit coprocessor (regions in c6, cacheable bits in c2, write buffer
// in c3, permissions in c5), which it enforces; it models no caches, so the image's cache
// operations are recorded and have no effect. The image must hold ARMv4T code only: the 946
// would also run ARMv5 instructions, which the build's own check rejects.
#include "arm940_emu.h"
#include "arm940_image.h"
#include <unicorn/unicorn.h>
#include <cstdio>
#include <cstring>
#include <new>

struct KOR_ARM940_EMU {
    uc_engine* pUc;
    u8* pBank;
    u8* pVideo;
    u32 ulIdlePC;
    bool bStopAtIdle;       // Run stops at the idle poll, Step does not
    bool bIdle;
    bool bFault;
    bool bCounting;         // unicorn counts every instruction (a limit has been asked for)
    u64 ulInstructions;
    uc_hook hBlock;   // counts instructions
    uc_hook hIdle;
    uc_hook hIntr;
    uc_hook hCp15[64];
    u32 nCp15Hooks;
    KOR_ARM940_CP15_WRITE writes[KOR_ARM940_CP15_RECORD];
    u32 nWrites;
    u64 ulWritesTotal;
    char strMessage[160];
};

static u32 Word940(const KOR_ARM940_EMU* pEmu, u32 ulAddr)
{
    u32 v;
    memcpy(&v, pEmu->pBank + ulAddr, 4);
    return v;
}

static void Fault940(KOR_ARM940_EMU* pEmu, const char* strWhat, u32 ulPC)
{
    if (!pEmu->bFault)
        snprintf(pEmu->strMessage, sizeof(pEmu->strMessage), "%s at 0x%08X", strWhat, ulPC);
    pEmu->bFault = true;
    uc_emu_stop(pEmu->pUc);
}

// Counts instructions a block at a time: ARM state, four bytes each.
static void OnBlock940(uc_engine* pUc, uint64_t ulAddr, uint32_t ulSize, void* pUser)
{
    (void)pUc;
    (void)ulAddr;
    KOR_ARM940_EMU* pEmu = (KOR_ARM940_EMU*)pUser;
    pEmu->ulInstructions += ulSize / 4;
}

// The idle poll: nothing is pending when the sent count equals the processed count.
static void OnIdle940(uc_engine* pUc, uint64_t ulAddr, uint32_t ulSize, void* pUser)
{
    (void)ulAddr;
    (void)ulSize;
    KOR_ARM940_EMU* pEmu = (KOR_ARM940_EMU*)pUser;
    if (!pEmu->bStopAtIdle)
        return;
    if (Word940(pEmu, ARM940_QUEUE_HDR_ADDR + 4 * ARM940_HDR_SENT) ==
        Word940(pEmu, ARM940_QUEUE_HDR_ADDR + 4 * ARM940_HDR_PROCESSED)) {
        pEmu->bIdle = true;
        uc_emu_stop(pUc);
    }
}

// The image has no exception handlers (its vectors restart it): an exception taken means something
// went wrong, so the run stops there instead.
static void OnIntr940(uc_engine* pUc, uint32_t ulIntNo, void* pUser)
{
    static const char* const s_strException[] = {"exception 0", "undefined instruction", "software interrupt",
                                                   "prefetch abort", "data abort", "interrupt",
                                                   "fast interrupt", "breakpoint"};
    KOR_ARM940_EMU* pEmu = (KOR_ARM940_EMU*)pUser;
    u32 pc = 0;
    uc_reg_read(pUc, UC_ARM_REG_PC, &pc);
    Fault940(pEmu, ulIntNo < 8 ? s_strException[ulIntNo] : "processor exception", pc);
}

// Runs before each coprocessor-15 write of the image: the value is still in its register.
static void OnCp15940(uc_engine* pUc, uint64_t ulAddr, uint32_t ulSize, void* pUser)
{
    (void)ulSize;
    KOR_ARM940_EMU* pEmu = (KOR_ARM940_EMU*)pUser;
    u32 ulInsn = Word940(pEmu, (u32)ulAddr);
    u32 ulValue = 0;
    uc_reg_read(pUc, UC_ARM_REG_R0 + ((ulInsn >> 12) & 15), &ulValue);
    pEmu->ulWritesTotal++;
    if (pEmu->nWrites < KOR_ARM940_CP15_RECORD) {
        KOR_ARM940_CP15_WRITE* w = &pEmu->writes[pEmu->nWrites++];
        w->ulCRn = (ulInsn >> 16) & 15;
        w->ulCRm = ulInsn & 15;
        w->ulOp2 = (ulInsn >> 5) & 7;
        w->ulValue = ulValue;
        w->ulPC = (u32)ulAddr;
    }
}

// An unconditional mcr p15 with opcode 1 = 0 (the only form the ARM940T has).
static bool IsCp15Write940(u32 ulInsn)
{
    return (ulInsn & 0xFFF00F10) == 0xEE000F10;
}

KOR_ARM940_EMU* KOR_Arm940EmuCreate(u8* pBank, u8* pVideo)
{
    if (!pBank || !pVideo)
        return nullptr;
    KOR_ARM940_EMU* pEmu = new (std::nothrow) KOR_ARM940_EMU();
    if (!pEmu)
        return nullptr;
    pEmu->pBank = pBank;
    pEmu->pVideo = pVideo;
    bool bOk = uc_open(UC_ARCH_ARM, UC_MODE_ARM, &pEmu->pUc) == UC_ERR_OK;
    bOk = bOk && uc_ctl_set_cpu_model(pEmu->pUc, UC_CPU_ARM_946) == UC_ERR_OK;
    bOk = bOk && uc_mem_map_ptr(pEmu->pUc, 0, ARM940_BANK_SIZE, UC_PROT_ALL, pBank) == UC_ERR_OK;
    bOk = bOk && uc_mem_map_ptr(pEmu->pUc, ARM940_VIDEO_ADDR, KOR_VIDEO_MEM_SIZE,
                                UC_PROT_READ | UC_PROT_WRITE, pVideo) == UC_ERR_OK;
    bOk = bOk && uc_hook_add(pEmu->pUc, &pEmu->hBlock, UC_HOOK_BLOCK, (void*)OnBlock940, pEmu, 1, 0) == UC_ERR_OK;
    bOk = bOk && uc_hook_add(pEmu->pUc, &pEmu->hIntr, UC_HOOK_INTR, (void*)OnIntr940, pEmu, 1, 0) == UC_ERR_OK;
    if (!bOk) {
        KOR_Arm940EmuFree(pEmu);
        return nullptr;
    }
    KOR_Arm940EmuReset(pEmu);
    return pEmu;
}

void KOR_Arm940EmuFree(KOR_ARM940_EMU* pEmu)
{
    if (!pEmu)
        return;
    if (pEmu->pUc)
        uc_close(pEmu->pUc);
    delete pEmu;
}

int KOR_Arm940EmuLoad(KOR_ARM940_EMU* pEmu, const u8* pImage, u32 ulBytes, u32 ulIdlePC)
{
    if (!pEmu || !pImage || ulBytes == 0 || (ulBytes & 3) || ulBytes > ARM940_BANK_SIZE)
        return KOR_ERR_PARAM;
    // A loader of the simulated console copies the image into the bank itself and then releases
    // the processor: then the image is already in place.
    if (pImage != pEmu->pBank)
        memcpy(pEmu->pBank, pImage, ulBytes);
    // The code of the bank has changed under the translator: translate it afresh.
    uc_ctl_remove_cache(pEmu->pUc, 0, ARM940_BANK_SIZE);
    for (u32 i = 0; i < pEmu->nCp15Hooks; i++)
        uc_hook_del(pEmu->pUc, pEmu->hCp15[i]);
    pEmu->nCp15Hooks = 0;
    if (pEmu->hIdle) {
        uc_hook_del(pEmu->pUc, pEmu->hIdle);
        pEmu->hIdle = 0;
    }
    // Only the image's own coprocessor writes are watched, each at its address, so that the rest
    // of the code runs without a hook.
    for (u32 a = 0; a < ulBytes && pEmu->nCp15Hooks < 64; a += 4) {
        if (IsCp15Write940(Word940(pEmu, a)) &&
            uc_hook_add(pEmu->pUc, &pEmu->hCp15[pEmu->nCp15Hooks], UC_HOOK_CODE, (void*)OnCp15940, pEmu, a,
                        a) == UC_ERR_OK)
            pEmu->nCp15Hooks++;
    }
    pEmu->ulIdlePC = ulIdlePC;
    if (ulIdlePC)
        uc_hook_add(pEmu->pUc, &pEmu->hIdle, UC_HOOK_CODE, (void*)OnIdle940, pEmu, ulIdlePC, ulIdlePC);
    KOR_Arm940EmuReset(pEmu);
    pEmu->ulInstructions = 0;
    return KOR_OK;
}

void KOR_Arm940EmuReset(KOR_ARM940_EMU* pEmu)
{
    if (!pEmu)
        return;
    u32 zero = 0;
    for (int r = UC_ARM_REG_R0; r <= UC_ARM_REG_R12; r++)
        uc_reg_write(pEmu->pUc, r, &zero);
    uc_reg_write(pEmu->pUc, UC_ARM_REG_SP, &zero);
    uc_reg_write(pEmu->pUc, UC_ARM_REG_LR, &zero);
    // Supervisor mode, interrupts and fast interrupts masked, ARM state.
    u32 cpsr = 0xD3;
    uc_reg_write(pEmu->pUc, UC_ARM_REG_CPSR, &cpsr);
    // Protection unit and caches off: the control register's reset value.
    u32 ctrl = 0x78;
    uc_arm_cp_reg cp = {15, 0, 0, 1, 0, 0, 0, ctrl};
    uc_reg_write(pEmu->pUc, UC_ARM_REG_CP_REG, &cp);
    uc_reg_write(pEmu->pUc, UC_ARM_REG_PC, &zero);
    pEmu->nWrites = 0;
    pEmu->ulWritesTotal = 0;
    pEmu->bFault = false;
    pEmu->strMessage[0] = 0;
}

static int Go940(KOR_ARM940_EMU* pEmu, u64 ulCount)
{
    pEmu->bIdle = false;
    u32 pc = 0;
    uc_reg_read(pEmu->pUc, UC_ARM_REG_PC, &pc);
    uc_err err = uc_emu_start(pEmu->pUc, pc, 0xFFFFFFFFull, 0, (size_t)ulCount);
    if (err != UC_ERR_OK) {
        uc_reg_read(pEmu->pUc, UC_ARM_REG_PC, &pc);
        Fault940(pEmu, uc_strerror(err), pc);
    }
    if (pEmu->bFault)
        return KOR_ARM940_FAULT;
    return pEmu->bIdle ? KOR_ARM940_IDLE : KOR_ARM940_BUDGET;
}

// unicorn stops at an exact instruction count, but a stop asked for from a block hook does not take
// in a loop that branches to itself; so every limit is unicorn's own count. Going back from
// counting to free runs makes unicorn drop and clear all its translated code, which costs seconds:
// once a limit has been asked for, every later run of this emulator counts as well.
static int Limited940(KOR_ARM940_EMU* pEmu, u64 ulLimit, bool bStopAtIdle)
{
    pEmu->bStopAtIdle = bStopAtIdle;
    if (ulLimit)
        pEmu->bCounting = true;
    u64 ulStart = pEmu->ulInstructions;
    int nResult = Go940(pEmu, ulLimit ? ulLimit : pEmu->bCounting ? (u64)1 << 62 : 0);
    // The block counter counts whole blocks, and a limit may end inside one.
    if (nResult == KOR_ARM940_BUDGET && ulLimit)
        pEmu->ulInstructions = ulStart + ulLimit;
    return nResult;
}

int KOR_Arm940EmuRun(KOR_ARM940_EMU* pEmu, u64 ulMaxInstructions)
{
    if (!pEmu)
        return KOR_ARM940_FAULT;
    return Limited940(pEmu, ulMaxInstructions, true);
}

int KOR_Arm940EmuStep(KOR_ARM940_EMU* pEmu, u64 ulCount)
{
    if (!pEmu)
        return KOR_ARM940_FAULT;
    if (ulCount == 0)
        return KOR_ARM940_BUDGET;
    return Limited940(pEmu, ulCount, false);
}

u64 KOR_Arm940EmuInstructions(const KOR_ARM940_EMU* pEmu)
{
    return pEmu ? pEmu->ulInstructions : 0;
}

u32 KOR_Arm940EmuGetReg(const KOR_ARM940_EMU* pEmu, u32 nReg)
{
    if (!pEmu || nReg > 15)
        return 0;
    static const int s_nReg[16] = {UC_ARM_REG_R0, UC_ARM_REG_R1, UC_ARM_REG_R2,  UC_ARM_REG_R3,
                                   UC_ARM_REG_R4, UC_ARM_REG_R5, UC_ARM_REG_R6,  UC_ARM_REG_R7,
                                   UC_ARM_REG_R8, UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                                   UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR, UC_ARM_REG_PC};
    u32 v = 0;
    uc_reg_read(pEmu->pUc, s_nReg[nReg], &v);
    return v;
}

u32 KOR_Arm940EmuGetPC(const KOR_ARM940_EMU* pEmu)
{
    return KOR_Arm940EmuGetReg(pEmu, 15);
}

const KOR_ARM940_CP15_WRITE* KOR_Arm940EmuCp15Writes(const KOR_ARM940_EMU* pEmu, u32* pnCount, u64* pulTotal)
{
    if (pnCount)
        *pnCount = pEmu ? pEmu->nWrites : 0;
    if (pulTotal)
        *pulTotal = pEmu ? pEmu->ulWritesTotal : 0;
    return pEmu ? pEmu->writes : nullptr;
}

void KOR_Arm940EmuClearCp15Writes(KOR_ARM940_EMU* pEmu)
{
    if (pEmu) {
        pEmu->nWrites = 0;
        pEmu->ulWritesTotal = 0;
    }
}

struct KOR_ARM940_STATE {
    uc_context* pContext;
    u64 ulInstructions;
    u32 nWrites;
    u64 ulWritesTotal;
};

KOR_ARM940_STATE* KOR_Arm940EmuSaveState(const KOR_ARM940_EMU* pEmu)
{
    if (!pEmu)
        return nullptr;
    KOR_ARM940_STATE* pState = new (std::nothrow) KOR_ARM940_STATE();
    if (!pState)
        return nullptr;
    if (uc_context_alloc(pEmu->pUc, &pState->pContext) != UC_ERR_OK ||
        uc_context_save(pEmu->pUc, pState->pContext) != UC_ERR_OK) {
        KOR_Arm940EmuFreeState(pState);
        return nullptr;
    }
    pState->ulInstructions = pEmu->ulInstructions;
    pState->nWrites = pEmu->nWrites;
    pState->ulWritesTotal = pEmu->ulWritesTotal;
    return pState;
}

int KOR_Arm940EmuRestoreState(KOR_ARM940_EMU* pEmu, const KOR_ARM940_STATE* pState)
{
    if (!pEmu || !pState || uc_context_restore(pEmu->pUc, pState->pContext) != UC_ERR_OK)
        return KOR_ERR_PARAM;
    pEmu->ulInstructions = pState->ulInstructions;
    pEmu->nWrites = pState->nWrites;
    pEmu->ulWritesTotal = pState->ulWritesTotal;
    pEmu->bFault = false;
    pEmu->strMessage[0] = 0;
    return KOR_OK;
}

void KOR_Arm940EmuFreeState(KOR_ARM940_STATE* pState)
{
    if (!pState)
        return;
    if (pState->pContext)
        uc_context_free(pState->pContext);
    delete pState;
}

const char* KOR_Arm940EmuMessage(const KOR_ARM940_EMU* pEmu)
{
    return pEmu ? pEmu->strMessage : "no emulator";
}
