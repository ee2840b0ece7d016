#include "foundation/core/Crc32.h"

#include <cstring>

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

}  // namespace

CCrc32::CCrc32() {
  Tables();
}

uint32_t CCrc32::Update(uint32_t crc, const void* data, long length) {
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
