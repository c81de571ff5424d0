// Whole runs of opaque pixels at once: the inner steps of the 1:1 copy,
// mirrored copy and ROP blitters, the fill of an enlarged pixel's block and
// the doubled copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kelvo::draw {

// Short runs and blocks are written as two blocks of the largest power of two
// not above n (n <= 16), one from each end, overlapping in the middle: a few
// stores and no loop. `ends(size)` writes the blocks at 0 and n - size.
template <class Ends>
[[gnu::always_inline]] inline void OverlappingEnds(std::size_t n, Ends ends) {
  if (n >= 8) {
    ends(std::integral_constant<std::size_t, 8>{});
  } else if (n >= 4) {
    ends(std::integral_constant<std::size_t, 4>{});
  } else if (n >= 2) {
    ends(std::integral_constant<std::size_t, 2>{});
  } else if (n == 1) {
    ends(std::integral_constant<std::size_t, 1>{});
  }
}

// Runs are mostly short, where a library call costs more than the copy:
// blocks of fixed size, the last one overlapping what is already copied.
[[gnu::always_inline]] inline void CopyRunInline(std::uint8_t* to, const std::uint8_t* from,
                                                 std::size_t n) {
  const auto ends = [&](auto block) {
    std::memcpy(to, from, block);
    std::memcpy(to + n - block, from + n - block, block);
  };
  if (n >= 32) {
    if (n > 256) {
      std::memcpy(to, from, n);
      return;
    }
    for (std::size_t i = 0; i + 32 < n; i += 32) std::memcpy(to + i, from + i, 32);
    std::memcpy(to + n - 32, from + n - 32, 32);
  } else if (n >= 16) {
    ends(std::integral_constant<std::size_t, 16>{});
  } else {
    OverlappingEnds(n, ends);
  }
}

// A mirrored run: to[n - 1 - i] = from[i]. Eight pixels at a time are one
// byte-swapped word; the last block overlaps what is already copied.
[[gnu::always_inline]] inline void CopyRunReversed(std::uint8_t* to, const std::uint8_t* from,
                                                   std::size_t n) {
  const auto block = [&](std::size_t i) {
    std::uint64_t v;
    std::memcpy(&v, from + i, 8);
    v = __builtin_bswap64(v);
    std::memcpy(to + n - 8 - i, &v, 8);
  };
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) to[n - 1 - i] = from[i];
    return;
  }
  for (std::size_t i = 0; i + 8 < n; i += 8) block(i);
  block(n - 8);
}

// Blocks of an enlarged pixel are mostly a few columns wide, where a library
// call costs more than the stores.
[[gnu::always_inline]] inline void FillRun(std::uint8_t* to, std::uint8_t s, std::size_t n) {
  if (n > 16) {
    std::memset(to, s, n);
    return;
  }
  const std::uint64_t v = 0x0101010101010101u * s;
  OverlappingEnds(n, [&](auto size) {
    std::memcpy(to, &v, size);
    std::memcpy(to + n - size, &v, size);
  });
}

// Horizontal doubling: to[j] = from[j / 2] for j < columns. Each block of
// pixels is interleaved with itself; the last block overlaps what is
// already written, so a run of any length needs no loop tail.
[[gnu::always_inline]] inline void DoubleRun(std::uint8_t* to, const std::uint8_t* from,
                                             std::size_t columns) {
  const std::size_t n = columns / 2;
  std::size_t scalar = 0;
#ifdef __SSE2__
  const auto block16 = [&](std::size_t i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i), _mm_unpacklo_epi8(v, v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i + 16), _mm_unpackhi_epi8(v, v));
  };
  const auto block8 = [&](std::size_t i) {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * i), _mm_unpacklo_epi8(v, v));
  };
  const auto block4 = [&](std::size_t i) {
    std::int32_t word;
    std::memcpy(&word, from + i, 4);
    const __m128i v = _mm_cvtsi32_si128(word);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 2 * i), _mm_unpacklo_epi8(v, v));
  };
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) block16(i);
    block16(n - 16);
  } else if (n >= 8) {
    block8(0);
    block8(n - 8);
  } else if (n >= 4) {
    block4(0);
    block4(n - 4);
  } else {
    scalar = n;
  }
#else
  scalar = n;
#endif
  for (std::size_t i = 0; i < scalar; ++i) {
    const auto pair = static_cast<std::uint16_t>(from[i] * 0x101u);
    std::memcpy(to + 2 * i, &pair, 2);
  }
  if (columns & 1) to[columns - 1] = from[n];
}

// Halving: to[j] = from[2 j] for j < columns. Blocks are loaded from the
// byte before their first pixel, so the pixels wanted are the odd bytes and
// no load reaches past the last one; from[-1] must be readable (in a
// pattern row it is part of the run word or an earlier pixel).
[[gnu::always_inline]] inline void HalveRun(std::uint8_t* to, const std::uint8_t* from,
                                            std::size_t columns) {
  std::size_t scalar = columns;
#ifdef __SSE2__
  const auto oddBytes = [&](std::size_t j) {
    return _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * j - 1)), 8);
  };
  const auto block16 = [&](std::size_t j) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + j),
                     _mm_packus_epi16(oddBytes(j), oddBytes(j + 8)));
  };
  const auto block8 = [&](std::size_t j) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + j),
                     _mm_packus_epi16(oddBytes(j), _mm_setzero_si128()));
  };
  if (columns >= 16) {
    for (std::size_t j = 0; j + 16 < columns; j += 16) block16(j);
    block16(columns - 16);
    scalar = 0;
  } else if (columns >= 8) {
    block8(0);
    block8(columns - 8);
    scalar = 0;
  }
#endif
  for (std::size_t j = 0; j < scalar; ++j) to[j] = from[2 * j];
}

// Mirrored doubling: to[j] = from[(columns - 1 - j) / 2]. Eight pixels at a
// time are one byte-swapped word, then interleaved with themselves.
[[gnu::always_inline]] inline void DoubleRunReversed(std::uint8_t* to, const std::uint8_t* from,
                                                     std::size_t columns) {
  const std::size_t n = columns / 2;
  if (columns & 1) *to++ = from[n];
  std::size_t scalar = n;
#ifdef __SSE2__
  const auto block8 = [&](std::size_t k) {
    std::uint64_t word;
    std::memcpy(&word, from + n - 8 - k, 8);
    const __m128i v = _mm_cvtsi64_si128(static_cast<long long>(__builtin_bswap64(word)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 2 * k), _mm_unpacklo_epi8(v, v));
  };
  if (n >= 8) {
    for (std::size_t k = 0; k + 8 < n; k += 8) block8(k);
    block8(n - 8);
    scalar = 0;
  }
#endif
  for (std::size_t k = 0; k < scalar; ++k) {
    const auto pair = static_cast<std::uint16_t>(from[n - 1 - k] * 0x101u);
    std::memcpy(to + 2 * k, &pair, 2);
  }
}

#ifdef __SSE2__
// The first kCount pixels of source and destination bytes: the table
// indices (source byte high, destination byte low) are made by interleaving
// the bytes, and each 32-bit word of them holds two, so no pixel waits on
// another's shift.
template <int kCount>
inline void RopLookups(std::uint8_t* to, __m128i source, __m128i destination,
                       const std::uint8_t* table) {
  const __m128i low = _mm_unpacklo_epi8(destination, source);
  const __m128i high = _mm_unpackhi_epi8(destination, source);
  const auto word = [&](int w) {
    const __m128i half = w < 4 ? low : high;
    switch (w & 3) {
      case 0:
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(half));
      case 1:
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(half, 4)));
      case 2:
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(half, 8)));
      default:
        return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(half, 12)));
    }
  };
#pragma GCC unroll 8
  for (int w = 0; w < kCount / 2; ++w) {
    const std::uint32_t pair = word(w);
    to[2 * w] = table[pair & 0xFFFF];
    to[2 * w + 1] = table[pair >> 16];
  }
}

template <int kCount>
inline __m128i LoadPixels(const std::uint8_t* p) {
  if constexpr (kCount == 16) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  } else if constexpr (kCount == 8) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  } else {
    static_assert(kCount == 4);
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
  }
}

template <int kCount>
inline void RopBlock(std::uint8_t* to, const std::uint8_t* from, const std::uint8_t* table) {
  RopLookups<kCount>(to, LoadPixels<kCount>(from), LoadPixels<kCount>(to), table);
}
#endif

[[gnu::always_inline]] inline void RopRun(std::uint8_t* to, const std::uint8_t* from, std::size_t n,
                                          const std::uint8_t* table) {
#ifdef __SSE2__
  for (; n >= 16; n -= 16, to += 16, from += 16) RopBlock<16>(to, from, table);
  if (n >= 8) {
    RopBlock<8>(to, from, table);
    n -= 8, to += 8, from += 8;
  }
  if (n >= 4) {
    RopBlock<4>(to, from, table);
    n -= 4, to += 4, from += 4;
  }
#endif
  for (std::size_t i = 0; i < n; ++i) to[i] = table[from[i] * 256u + to[i]];
}

// With byte-masked loads and stores a run of any length is whole blocks and
// one masked block, so varying run lengths cost no mispredicted branches.
void CopyRunMasked(std::uint8_t* to, const std::uint8_t* from, std::size_t n);

// The 1:1 copy of whole rows (nothing clipped at either side) with the
// masked loads and stores: rows `srcStep` and `dstStep` apart, each its runs
// walked from its first word until they reach `width`. Here the stores are
// inline in the walk; a call per run costs as much as a short run's copy.
// Patterns of at most 16 or 32 columns copy with blocks of that width.
void CopyRowsMasked(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                    std::ptrdiff_t dstStep, std::int32_t rows, std::int32_t width);

// True when this processor has the masked loads and stores.
bool HasMaskedCopy();
// HasMaskedCopy asked once, as the library's globals are set up: the 1:1
// copies choose by it. A draw made before then (from another global's set-up)
// finds it false and takes the portable copy, which draws the same pixels.
extern const bool MaskedCopyChosen;
inline bool UsesMaskedCopy() { return MaskedCopyChosen; }

}  // namespace kelvo::draw
