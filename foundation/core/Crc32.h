// CCrc32: the reflected CRC-32 of ISO-HDLC / IEEE 802.3 (polynomial 0xEDB88320). The CRC of a
// buffer is ~Update(0xFFFFFFFF, data, length).
#pragma once

#include <cstddef>
#include <cstdint>

class CCrc32 {
 public:
  CCrc32();  // builds the shared tables on first use
  virtual ~CCrc32() = default;

  // The running value after feeding length bytes; no inversion inside. A document of hundreds
  // of megabytes is checked on every open and save, and a byte a step would cost seconds of
  // it: where the processor multiplies without carries, 64 bytes and more go by folding
  // (several GB/s), else, and for what is left, sixteen bytes a step through sixteen tables.
  static uint32_t Update(uint32_t crc, const void* data, long length);
  // The sixteen-table loop alone, for any processor.
  static uint32_t UpdateSliced(uint32_t crc, const void* data, long length);
  static uint32_t Of(const void* data, long length) { return ~Update(0xFFFFFFFFu, data, length); }
  // The plain loop, a table lookup per byte: the reference the fast one must agree with.
  static uint32_t UpdateBytewise(uint32_t crc, const void* data, long length);
};
