// CCrc32: the reflected CRC-32 of ISO-HDLC / IEEE 802.3 (polynomial 0xEDB88320). The CRC of a
// buffer is ~Update(0xFFFFFFFF, data, length).
#pragma once

#include <cstddef>
#include <cstdint>

class CCrc32 {
 public:
  CCrc32();  // builds the shared tables on first use
  virtual ~CCrc32() = default;

  // The running value after feeding length bytes; no inversion inside. Sixteen bytes a step
  // through sixteen tables: a document of hundreds of megabytes is checked on every open and
  // save, and a byte a step would cost seconds of it.
  static uint32_t Update(uint32_t crc, const void* data, long length);
  static uint32_t Of(const void* data, long length) { return ~Update(0xFFFFFFFFu, data, length); }
  // The plain loop, a table lookup per byte: the reference the fast one must agree with.
  static uint32_t UpdateBytewise(uint32_t crc, const void* data, long length);
};
