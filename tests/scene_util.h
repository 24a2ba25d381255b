// scene_util.h -- helpers of the tests of the last scenes and the further drawing routines:
// surfaces of any pixel type with guard bands around them. The library environment and the
// pictures of the real part on screen come from the helpers of the earlier scenes' tests.
// Header only.
#pragma once
#include "scenes2_util.h"
#include <algorithm>

// A buffer of n elements between two guard bands of a sentinel: a drawing routine that writes
// outside its surface changes a guard.
template <typename PIX>
class KOR_Guarded {
public:
    static constexpr int GUARD = 4096;
    KOR_Guarded(size_t n, PIX fill, PIX sentinel = (PIX)0x5A5A5A5A5A5A5A5Aull)
        : m_n(n), m_sentinel(sentinel), m_buf(n + 2 * GUARD, sentinel)
    {
        std::fill(m_buf.begin() + GUARD, m_buf.begin() + GUARD + n, fill);
    }
    PIX* data() { return m_buf.data() + GUARD; }
    PIX& operator[](size_t i) { return m_buf[GUARD + i]; }
    const PIX& operator[](size_t i) const { return m_buf[GUARD + i]; }
    size_t size() const { return m_n; }
    // True when every element still holds v.
    bool allEqual(PIX v) const
    {
        for (size_t i = 0; i < m_n; i++)
            if (m_buf[GUARD + i] != v)
                return false;
        return true;
    }
    // True when both guard bands are untouched.
    bool guardsIntact() const
    {
        for (int i = 0; i < GUARD; i++)
            if (m_buf[i] != m_sentinel || m_buf[GUARD + m_n + i] != m_sentinel)
                return false;
        return true;
    }

private:
    size_t m_n;
    PIX m_sentinel;
    std::vector<PIX> m_buf;
};

typedef KOR_Guarded<u32> KOR_GuardedFrame;
static inline KOR_GuardedFrame KOR_NewFrame(u32 fill = 0) { return KOR_GuardedFrame(160 * 120, fill); }

// A frame's picture as the scene draws it, for comparing with the screen.
template <typename DRAW>
static inline std::vector<u32> KOR_ScenePicture(DRAW draw)
{
    std::vector<u32> pic(160 * 120, 0);
    draw(pic.data());
    return pic;
}

// The names under which the sequencer's tests know the shared helpers.
typedef S2_LibraryEnv KOR_SceneLibraryEnv;

// Pictures of the real part on screen; the second processor's thread is started for each
// picture, and a failed start shows as an empty picture.
class KOR_RealFrames {
public:
    bool started() const { return true; }
    std::vector<u8> shownAt(u32 t) { return S2_ShownAt(t); }
};
