#include "foundation/core/Crc32.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define CRC32_FOLDING 1
#endif

namespace {

// entry[0] is the byte-at-a-time table; entry[k][n] is the CRC of byte n followed by k zero
// bytes, so that sixteen bytes are folded in with sixteen independent lookups.
constexpr int kSlices = 16;
struct CrcTables {
  uint32_t entry[kSlices][256];
  CrcTables() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entry[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n)
      for (int k = 1; k < kSlices; ++k) entry[k][n] = entry[0][entry[k - 1][n] & 0xFF] ^ (entry[k - 1][n] >> 8);
  }
};

// Built once, on first use, safely even when several threads start at the same time.
const CrcTables& Tables() {
  static const CrcTables tables;
  return tables;
}

// Little-endian words whatever the machine: the reflected CRC takes the first byte lowest.
uint32_t Word(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

#ifdef CRC32_FOLDING

// Carry-less multiplication folds sixteen bytes a step into four running 128-bit remainders,
// then the four into one and that into the 32-bit CRC by a Barrett reduction: the folding
// CRC of Intel's paper on CRCs with PCLMULQDQ, in the bit-reflected domain of this polynomial.
// Its constants are x^n mod P for the distances folded over (n: 4*128 +/- 32 for the four-way
// fold, 128 +/- 32 for the one-way fold, 64 for the 64-bit step), then P itself and
// floor(x^64 / P) for the reduction, all bit-reflected.
alignas(16) const uint64_t kFold4[2] = {0x154442bd4ull, 0x1c6e41596ull};
alignas(16) const uint64_t kFold1[2] = {0x1751997d0ull, 0x0ccaa009eull};
alignas(16) const uint64_t kFold64[2] = {0x163cd6124ull, 0};
alignas(16) const uint64_t kBarrett[2] = {0x1db710641ull, 0x1f7011641ull};

#define CRC32_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

CRC32_FOLD_TARGET inline __m128i Load16(const unsigned char* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// One remainder moved on by the distance whose constants k holds, plus the next bytes.
CRC32_FOLD_TARGET inline __m128i FoldOn(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// The running value after length bytes; length is a multiple of 16, at least 64.
CRC32_FOLD_TARGET uint32_t Fold(uint32_t crc, const unsigned char* p, long length) {
  __m128i x1 = _mm_xor_si128(Load16(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = Load16(p + 16), x3 = Load16(p + 32), x4 = Load16(p + 48);
  p += 64;
  length -= 64;
  __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold4));
  for (; length >= 64; p += 64, length -= 64) {
    x1 = FoldOn(x1, k, Load16(p));
    x2 = FoldOn(x2, k, Load16(p + 16));
    x3 = FoldOn(x3, k, Load16(p + 32));
    x4 = FoldOn(x4, k, Load16(p + 48));
  }
  k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold1));
  x1 = FoldOn(x1, k, x2);
  x1 = FoldOn(x1, k, x3);
  x1 = FoldOn(x1, k, x4);
  for (; length >= 16; p += 16, length -= 16) x1 = FoldOn(x1, k, Load16(p));

  // 128 bits to 64, then the Barrett reduction to 32.
  const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
  k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFold64));
  x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k, 0x00), _mm_srli_si128(x, 4));
  k = _mm_load_si128(reinterpret_cast<const __m128i*>(kBarrett));
  __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k, 0x10), low32);
  t = _mm_clmulepi64_si128(t, k, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

// Whether this processor multiplies without carries; asked once.
bool CanFold() {
  static const bool can = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  }();
  return can;
}

#endif

}  // namespace

CCrc32::CCrc32() {
  Tables();
}

uint32_t CCrc32::Update(uint32_t crc, const void* data, long length) {
  if (length < 1 || !data) return crc;
  const unsigned char* p = static_cast<const unsigned char*>(data);
#ifdef CRC32_FOLDING
  if (length >= 64 && CanFold()) {
    const long folded = length & ~15L;
    crc = Fold(crc, p, folded);
    p += folded;
    length -= folded;
  }
#endif
  return UpdateSliced(crc, p, length);
}

uint32_t CCrc32::UpdateSliced(uint32_t crc, const void* data, long length) {
  if (length < 1 || !data) return crc;
  const auto& t = Tables().entry;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (; length >= kSlices; p += kSlices, length -= kSlices) {
    const uint32_t w0 = Word(p) ^ crc, w1 = Word(p + 4), w2 = Word(p + 8), w3 = Word(p + 12);
    crc = t[15][w0 & 0xFF] ^ t[14][(w0 >> 8) & 0xFF] ^ t[13][(w0 >> 16) & 0xFF] ^ t[12][w0 >> 24] ^
          t[11][w1 & 0xFF] ^ t[10][(w1 >> 8) & 0xFF] ^ t[9][(w1 >> 16) & 0xFF] ^ t[8][w1 >> 24] ^
          t[7][w2 & 0xFF] ^ t[6][(w2 >> 8) & 0xFF] ^ t[5][(w2 >> 16) & 0xFF] ^ t[4][w2 >> 24] ^
          t[3][w3 & 0xFF] ^ t[2][(w3 >> 8) & 0xFF] ^ t[1][(w3 >> 16) & 0xFF] ^ t[0][w3 >> 24];
  }
  for (; length > 0; ++p, --length) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return crc;
}

uint32_t CCrc32::UpdateBytewise(uint32_t crc, const void* data, long length) {
  if (length < 1 || !data) return crc;
  const uint32_t* t = Tables().entry[0];
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (long i = 0; i < length; ++i) crc = t[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}
