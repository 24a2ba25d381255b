// kor_lowLevelCommon_writers.h -- what each back end gives the record writers that both share
// (kor_lowLevelCommon_writers.cpp): the form in which a video offset is stored in a record.
#pragma once
#include "kor_types.h"

// A video offset as an address inside a record: the desktop's compositor follows video offsets,
// the console's display controller physical addresses.
u32 KOR_LowLevelAPI_RecordAddress(u32 ulOffset);

// The link word of an OSD area header to the header at ulNextOffset; *pbLast tells whether the
// link ends the area's list.
u32 KOR_LowLevelAPI_OSDLink(u32 ulNextOffset, bool* pbLast);
