#include "foundation/codec/CrusherCrc.h"

#include "foundation/core/Crc32.h"

// The same CRC as the program's other checks, so that one implementation, in its fastest form
// for the processor, serves every byte the codec passes.
uint32_t CrusherCrcUpdate(uint32_t crc, const void* data, size_t length) {
  const char* p = static_cast<const char*>(data);
  constexpr size_t kPiece = size_t{1} << 30;  // what one call takes (its length is a long)
  while (length > 0) {
    const size_t piece = length < kPiece ? length : kPiece;
    crc = CCrc32::Update(crc, p, static_cast<long>(piece));
    p += piece;
    length -= piece;
  }
  return crc;
}
